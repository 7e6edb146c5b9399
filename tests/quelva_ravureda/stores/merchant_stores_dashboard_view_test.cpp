#include "quelva/core/http_client.h"
#include "quelva_ravureda/src/stores/views/merchant_stores_dashboard_view.h"

#include "quelva/core/json_raw.h"
#include "quelva/realtime/platform_request_sender.h"
#include "quelva/realtime/realtime.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/route_groups.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/router/router_view.h"
#include "quelva_ravureda/src/stores/views/store_shell_context.h"
#include "quelva_ravureda/src/stores/views/widgets/navigation_sidebar.h"
#include "quelva_ravureda/src/stores/views/widgets/store_error_state.h"
#include "quelva_ravureda/src/stores/views/widgets/store_header.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/shown_picture.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "tests/quelva_ravureda/router/test_router_session.h"
#include "tests/quelva_ravureda/stores/stores_test_support.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/screenshots.h"
#include "transmit_client/transmit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using namespace std::chrono_literals;
using namespace stores_testing;
using test_support::waitUntil;

class StoreShellTest : public StoresHolderTest {
 protected:
  void SetUp() override {
    StoresHolderTest::SetUp();
    transmit::TransmitOptions options;
    options.baseUrl = hostUrl();
    options.uidGenerator = [] { return QStringLiteral("r0storeshelltest00000001"); };
    quelva::useHttpClients(options, *http, streams);
    options.cleanupPause = 1ms;
    options.connectPause = 1ms;
    options.subscribePollInterval = 5ms;
    realtime = std::make_unique<quelva::Realtime>(std::make_unique<transmit::Transmit>(options));
    realtime->init();
    ASSERT_TRUE(waitUntil([&] { return realtime->transmit().status() == transmit::TransmitStatus::Connected; }));
    session.signIn(kSampleMerchantId);
    context = std::make_unique<StoreShellContext>(StoreShellContext{*bloc, router});
    context->userId = [this] { return userId.value_or(QString()); };
    context->realtime = realtime.get();
    context->storeSaver = saver.get();
    registerStoreShell(pages, *context);
  }
  void TearDown() override {
    view.reset();
    screen.reset();
    context.reset();
    realtime.reset();
    StoresHolderTest::TearDown();
  }

  void open(const QString& location, int width, AppLocale locale = AppLocale::en) {
    view.reset();  // a child of the window
    screen.reset();
    screen = std::make_unique<common_views_test::CommonViewsWindow>(locale, QSize(width, 760));
    view = std::make_unique<RouterView>(router, pages);
    view->setAnimationsEnabled(false);
    auto* layout = new QVBoxLayout(&screen->window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view.get());
    test_support::runTask(router.navigate(Router::Mode::Go, location));
    ASSERT_TRUE(waitUntil([&] { return shell() != nullptr; }));
  }
  [[nodiscard]] MerchantStoresDashboardView* shell() const {
    return view ? qobject_cast<MerchantStoresDashboardView*>(view->currentDashboard()) : nullptr;
  }
  [[nodiscard]] QString path() const { return router.currentMatch().location.path; }
  [[nodiscard]] bool showsStore() const { return shell() && shell()->shownContent() == u"store"; }

  quelva::HttpClient streams;
  std::unique_ptr<quelva::Realtime> realtime;
  router_testing::TestSession session;
  RouteGroups groups;
  Router router{session, groups};
  PageRegistry pages;
  std::unique_ptr<StoreShellContext> context;
  std::unique_ptr<common_views_test::CommonViewsWindow> screen;
  std::unique_ptr<RouterView> view;
};

TEST_F(StoreShellTest, OpensTheRoutesStoreFollowsItsChannelAndShowsItsNewName) {
  open(QStringLiteral("/stores/") + kAtlas, 480);
  EXPECT_EQ(shell()->shownContent(), u"loading");
  ASSERT_TRUE(waitUntil([&] { return showsStore(); }));
  EXPECT_EQ(state().store->id, kAtlas);
  ASSERT_TRUE(waitUntil([&] { return shell()->isSubscribed(); }));
  EXPECT_TRUE(server().subscriptions(realtime->transmit().uid()).contains(QStringLiteral("stores/") + kAtlas));

  server().push(QStringLiteral("stores/") + kAtlas,
                nlohmann::ordered_json{{"event", "updated"}, {"data", {{"name", "Atlas Neo"}}}});
  const auto headerName = [&] {
    StoreHeader* header = shell()->header();
    if (!header || !header->switcher()) return QString();
    auto* name = header->switcher()->findChild<DataLabel*>(QStringLiteral("storeSwitcherName"));
    return name ? name->dataText() : QString();
  };
  ASSERT_TRUE(waitUntil([&] { return headerName() == u"Atlas Neo"; })) << headerName().toStdString();

  // Messages that are not store events change nothing.
  server().push(QStringLiteral("stores/") + kAtlas, nlohmann::ordered_json{{"event", "renamed"}, {"data", {}}});
  server().push(QStringLiteral("stores/") + kAtlas, nlohmann::ordered_json::array({1, 2}));
  test_support::drainEvents();
  EXPECT_EQ(state().store->name, u"Atlas Neo");

  // Leaving the store ends its subscription.
  test_support::runTask(router.navigate(Router::Mode::Go, QStringLiteral("/stores")));
  ASSERT_TRUE(waitUntil([&] {
    return !server().subscriptions(realtime->transmit().uid()).contains(QStringLiteral("stores/") + kAtlas);
  }));
}

// The shell showed its loading logo for ever once its store was gone.
TEST_F(StoreShellTest, TheOpenStoreDeletedWithNoOtherStoreLeadsToTheStoresListWithAMessage) {
  open(QStringLiteral("/stores/") + kAtlas, 1000);
  ASSERT_TRUE(waitUntil([&] { return showsStore() && shell()->isSubscribed(); }));
  server().push(QStringLiteral("stores/") + kAtlas, nlohmann::ordered_json{{"event", "deleted"}, {"data", {}}});
  ASSERT_TRUE(waitUntil([&] { return path() == u"/stores"; })) << path().toStdString();
  SnackBarView* snack = SnackBarQueue::instance().current();
  ASSERT_NE(snack, nullptr);
  QStringList shown;
  for (QLabel* label : snack->findChildren<QLabel*>()) shown.append(label->text());
  if (auto* label = qobject_cast<QLabel*>(snack->content())) shown.append(label->text());
  EXPECT_TRUE(shown.contains(QStringLiteral("This store was deleted. Choose another store or create a new one.")))
      << shown.join(u'|').toStdString();
}

// The session's end empties the holder under the open shell: no store was
// deleted, so the shell says nothing and leaves the route to the sign-out.
TEST_F(StoreShellTest, TheHolderResetUnderTheOpenStoreIsNoDeletion) {
  open(QStringLiteral("/stores/") + kAtlas, 1000);
  ASSERT_TRUE(waitUntil([&] { return showsStore(); }));
  SnackBarQueue::instance().clear();
  send(stores_event::Reset{});
  test_support::drainEvents();
  EXPECT_EQ(SnackBarQueue::instance().current(), nullptr);
  EXPECT_EQ(path(), QStringLiteral("/stores/") + kAtlas);
}

TEST_F(StoreShellTest, AStoreAlreadyCurrentAndFoundIsNotAskedForAgain) {
  send(stores_event::Find{kAtlas});
  const qsizetype before = server().requests("GET", QStringLiteral("/v1/shipping_methods")).size();
  open(QStringLiteral("/stores/") + kAtlas, 1000);
  ASSERT_TRUE(waitUntil([&] { return showsStore(); }));
  test_support::drainEvents();
  settle();
  EXPECT_EQ(server().requests("GET", QStringLiteral("/v1/shipping_methods")).size(), before);
}

// The holder goes on after finding the route's store (a list reload, a
// summary): the shell keeps showing the store instead of a loading logo.
TEST_F(StoreShellTest, TheStoreStaysShownWhenTheHolderReloadsTheList) {
  open(QStringLiteral("/stores/") + kAtlas, 1000);
  ASSERT_TRUE(waitUntil([&] { return showsStore(); }));
  send(stores_event::Reload{});
  ASSERT_EQ(state().status, ReravuzaStoresStatus::loaded);
  test_support::drainEvents();
  EXPECT_TRUE(showsStore()) << shell()->shownContent().toStdString();
}

TEST_F(StoreShellTest, AConfirmerGoesToTheOrdersAndAStrangerToTheStoresList) {
  userId = kConfirmer;
  open(QStringLiteral("/stores/") + kAtlas + QStringLiteral("/products"), 1000);
  ASSERT_TRUE(waitUntil([&] { return path() == QStringLiteral("/stores/") + kAtlas + QStringLiteral("/orders"); }))
      << path().toStdString();

  userId = QStringLiteral("usr_nobody");
  send(stores_event::Reset{});
  open(QStringLiteral("/stores/") + kSahel, 1000);
  ASSERT_TRUE(waitUntil([&] { return path() == u"/stores"; })) << path().toStdString();
}

TEST_F(StoreShellTest, AFailedOpeningShowsTheErrorViewWhoseRetryFindsAgain) {
  server().overrideRoute("GET", QStringLiteral("/v1/stores/:id"),
                         fake_platform::Override::reply(500, quelva::Json::object().raw(), 1));
  open(QStringLiteral("/stores/") + kSahel, 1000);
  ASSERT_TRUE(waitUntil([&] { return shell()->shownContent() == u"error"; }));
  auto* message = shell()->findChild<QLabel*>(QStringLiteral("storeErrorMessage"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), u"Failed to load store. Please try again.");
  auto* retry = shell()->findChild<QPushButton*>(QStringLiteral("storeRetry"));
  ASSERT_NE(retry, nullptr);
  pressOnScreen(retry);
  ASSERT_TRUE(waitUntil([&] { return showsStore(); }));
}

// A refresh that fails leaves the status loadError; the shell must offer the
// retry rather than a loading logo that never ends.
TEST_F(StoreShellTest, AFailedRefreshShowsTheErrorViewNotAnEndlessLogo) {
  open(QStringLiteral("/stores/") + kSahel, 1000);
  ASSERT_TRUE(waitUntil([&] { return showsStore(); }));
  server().overrideRoute("GET", QStringLiteral("/v1/stores/:id"),
                         fake_platform::Override::reply(500, quelva::Json::object().raw(), 1));
  send(stores_event::RefreshCurrentStore{});
  ASSERT_TRUE(waitUntil([&] { return shell()->shownContent() == u"error"; }));
  pressOnScreen(shell()->findChild<QPushButton*>(QStringLiteral("storeRetry")));
  ASSERT_TRUE(waitUntil([&] { return showsStore(); }));
}

// The per-store pages act on the current store: another store made current
// under this route is replaced by the route's store again.
TEST_F(StoreShellTest, AnotherCurrentStoreUnderTheRouteIsReplacedByTheRoutesStore) {
  send(stores_event::Load{});
  open(QStringLiteral("/stores/") + kAtlas, 1000);
  ASSERT_TRUE(waitUntil([&] { return showsStore(); }));
  send(stores_event::Set{*state().listed(kSahel)});
  ASSERT_TRUE(waitUntil([&] { return state().isCurrent(kAtlas) && showsStore(); }));
}

struct LayoutCase {
  const char* name;
  int width;
  bool bottomBar;
  int sidebarWidth;  // 0: none
  NavigationSidebarItemMode mode;
};

class StoreShellLayout : public StoreShellTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(StoreShellLayout, PlacesTheNavigationByWindowWidth) {
  const LayoutCase& c = GetParam();
  open(QStringLiteral("/stores/") + kAtlas, c.width);
  ASSERT_TRUE(waitUntil([&] { return showsStore(); }));
  test_support::drainEvents();
  EXPECT_EQ(shell()->bottomBar() != nullptr, c.bottomBar);
  if (c.sidebarWidth == 0) {
    EXPECT_EQ(shell()->sidebar(), nullptr);
  } else {
    ASSERT_NE(shell()->sidebar(), nullptr);
    EXPECT_EQ(shell()->sidebar()->parentWidget()->width(), c.sidebarWidth);
    EXPECT_EQ(shell()->sidebar()->items().front()->options().mode, c.mode);
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, StoreShellLayout,
                         ::testing::Values(LayoutCase{"narrow499", 499, true, 0, NavigationSidebarItemMode::full},
                                           LayoutCase{"medium500", 500, false, 68,
                                                      NavigationSidebarItemMode::squareWithTitle},
                                           LayoutCase{"wide960", 960, false, 250, NavigationSidebarItemMode::full}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreShellTest, TheWideSidebarCollapsesAndTheMediumOneLeadsToTheStores) {
  open(QStringLiteral("/stores/") + kAtlas, 1000);
  ASSERT_TRUE(waitUntil([&] { return showsStore(); }));
  auto* collapse = shell()->sidebar()->findChild<QToolButton*>(QStringLiteral("sidebarCollapse"));
  ASSERT_NE(collapse, nullptr);
  pressOnScreen(collapse);
  ASSERT_TRUE(waitUntil([&] { return shell()->isCollapsed() && shell()->sidebar(); }));
  test_support::drainEvents();
  EXPECT_EQ(shell()->sidebar()->parentWidget()->width(), 68);
  pressOnScreen(shell()->sidebar()->findChild<NavigationSidebarItem*>(QStringLiteral("sidebarHeader")));
  ASSERT_TRUE(waitUntil([&] { return !shell()->isCollapsed(); }));

  screen->window.resize(700, 760);
  test_support::drainEvents();
  pressOnScreen(shell()->sidebar()->findChild<NavigationSidebarItem*>(QStringLiteral("sidebarHeader")));
  ASSERT_TRUE(waitUntil([&] { return path() == u"/stores"; }));
}

// The "new" badge beside an entry of the wide sidebar shows its whole word
// in every language ("NOUVEAU" is wider than the usual square).
TEST_F(StoreShellTest, TheSidebarsNewBadgeShowsItsWholeWord) {
  for (const AppLocale locale : {AppLocale::fr, AppLocale::ar, AppLocale::en}) {
    open(QStringLiteral("/stores/") + kAtlas, 1400, locale);
    ASSERT_TRUE(waitUntil([&] { return showsStore() && shell()->sidebar(); }));
    QLabel* badge = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      badge = shell()->sidebar()->findChild<QLabel*>(QStringLiteral("newBadge"));
      return badge && badge->isVisible() && badge->width() > 0;
    })) << int(locale);
    EXPECT_GE(badge->width(), badge->sizeHint().width()) << int(locale) << " " << badge->text().toStdString();
  }
}

// A language switch builds the wide sidebar again with its store switcher
// once, in the new language: neither the bar on its way out nor the new one
// builds a switcher a second time for the same change.
TEST_F(StoreShellTest, ALanguageSwitchBuildsTheSidebarsStoreSwitcherOnce) {
  open(QStringLiteral("/stores/") + kAtlas, 1400);
  ASSERT_TRUE(waitUntil([&] { return showsStore() && shell()->sidebar(); }));
  test_support::drainEvents();
  // Deleted later, a switcher's earlier parts still count until then.
  const auto switchers = [&] {
    return shell()->sidebar()->findChildren<QAbstractButton*>(QStringLiteral("storeSwitcherAnchor")).size();
  };
  ASSERT_EQ(switchers(), 1);
  for (const AppLocale locale : {AppLocale::fr, AppLocale::ar}) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(switchers(), 1) << int(locale);
    test_support::drainEvents();
    auto* copy = shell()->sidebar()->findChild<QPushButton*>(QStringLiteral("copyStoreLink"));
    ASSERT_NE(copy, nullptr) << int(locale);
    EXPECT_EQ(copy->text(),
              LocaleSettings::instance().currentTranslations().app().stores().views().storeSwitcher().copyLink());
  }
}

// A store named with markup, an override mark and far too many letters: the
// switcher shows the name as text, inside its box, and the address after it
// keeps its order.
TEST_F(StoreShellTest, AHostileStoreNameShowsAsTextInsideTheSwitcher) {
  const QString hostile = QStringLiteral("<h1 style='color:red'>x</h1><img src='/usr/share/pixmaps/debian-logo.png'>\u202E") +
                          QStringLiteral("متجر ").repeated(40);
  auto atlas = server().record(QStringLiteral("stores"), kAtlas);
  atlas["name"] = hostile.toStdString();
  server().putRecord(QStringLiteral("stores"), atlas);
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    SCOPED_TRACE(languageCode(locale).toStdString());
    open(QStringLiteral("/stores/") + kAtlas, 480, locale);
    ASSERT_TRUE(waitUntil([&] { return showsStore() && shell()->header() && shell()->header()->switcher(); }));
    StoreSwitcher* switcher = shell()->header()->switcher();
    DataLabel* name = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      name = switcher->findChild<DataLabel*>(QStringLiteral("storeSwitcherName"));
      return name != nullptr && name->isVisible() && name->width() > 0;
    }));
    test_support::drainEvents();
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(name->dataText(), hostile);
    EXPECT_TRUE(name->isElided());
    EXPECT_TRUE(name->text().startsWith(QStringLiteral("\u2068<h1"))) << name->text().toStdString();
    EXPECT_TRUE(name->text().endsWith(QChar(0x2069)));
    const QRect inSwitcher(name->mapTo(switcher, QPoint(0, 0)), name->size());
    EXPECT_TRUE(switcher->rect().contains(inSwitcher)) << inSwitcher.x() << "," << inSwitcher.width();
    EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->contentsRect().width());
    const QImage shot = shell()->header()->grab().toImage();
    // No red heading: the markup is not drawn as markup.
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
      }
    EXPECT_EQ(red, 0);
    test_support::keepScreenshot(shot, QStringLiteral("store_header_hostile_") + languageCode(locale));

    // The open switcher shows the name again, cut inside its panel.
    auto* anchor = switcher->findChild<QAbstractButton*>(QStringLiteral("storeSwitcherAnchor"));
    ASSERT_NE(anchor, nullptr);
    pressOnScreen(anchor);
    DataLabel* inMenu = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      inMenu = screen->window.findChild<DataLabel*>(QStringLiteral("storeSwitcherMenuName"));
      return inMenu != nullptr && inMenu->isVisible() && inMenu->width() > 0;
    }));
    test_support::drainEvents();
    QWidget* panel = screen->window.findChild<QWidget*>(QStringLiteral("storeSwitcherMenu"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(inMenu->dataText(), hostile);
    const QRect inPanel(inMenu->mapTo(panel, QPoint(0, 0)), inMenu->size());
    EXPECT_TRUE(panel->rect().contains(inPanel)) << inPanel.x() << "," << inPanel.width() << " of " << panel->width();
    EXPECT_LE(inMenu->fontMetrics().horizontalAdvance(inMenu->text()), inMenu->contentsRect().width());
    test_support::keepScreenshot(screen->window.grab().toImage(), QStringLiteral("store_switcher_hostile_") + languageCode(locale));
  }
}

// The open switcher's rows of the other stores, in each language at a narrow
// and a wide window: each row inside the menu's card, and its store's name
// and address whole or cut with an ellipsis, between the store's picture and
// the open button, never over either nor past the card's edge; the buttons
// above them whole. The other store's name is the stored one, then one far
// too long for any row.
TEST_F(StoreShellTest, TheSwitchersOtherStoresShowTheirNamesBesideTheirPicturesInsideTheMenu) {
  const QString longName = QStringLiteral("متجر الأناقة والموضة العصرية للملابس التقليدية الجزائرية");
  for (const bool renamed : {false, true}) {
    // The merchant's stores listed first, as at a start, so that the
    // switcher offers the other one.
    if (renamed) {
      auto sahel = server().record(QStringLiteral("stores"), kSahel);
      sahel["name"] = longName.toStdString();
      server().putRecord(QStringLiteral("stores"), sahel);
      send(stores_event::Reload{});
    } else {
      send(stores_event::Load{});
    }
    settle();
    ASSERT_TRUE(waitUntil([&] { return bloc->state().listed(kSahel) != nullptr; }));
    for (const AppLocale locale : {AppLocale::ar, AppLocale::en, AppLocale::fr}) {
      for (const int width : {420, 1400}) {
        SCOPED_TRACE((languageCode(locale) + QStringLiteral(" %1 %2").arg(width).arg(renamed)).toStdString());
        open(QStringLiteral("/stores/") + kAtlas, width, locale);
        ASSERT_TRUE(waitUntil([&] { return showsStore(); }));
        test_support::drainEvents();
        auto* anchor = shell()->findChild<QAbstractButton*>(QStringLiteral("storeSwitcherAnchor"));
        ASSERT_NE(anchor, nullptr);
        pressOnScreen(anchor);
        QPushButton* row = nullptr;
        ASSERT_TRUE(waitUntil([&] {
          row = screen->window.findChild<QPushButton*>(QStringLiteral("switchStore_") + kSahel);
          return row != nullptr && row->isVisible() && row->width() > 0;
        }));
        test_support::drainEvents();
        QWidget* card = screen->window.findChild<QWidget*>(QStringLiteral("menuCard"));
        ASSERT_NE(card, nullptr);
        const auto in = [](QWidget* widget, QWidget* ancestor) {
          return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
        };
        EXPECT_TRUE(screen->window.rect().contains(in(card, &screen->window)));
        EXPECT_TRUE(card->rect().contains(in(row, card))) << in(row, card).x() << "," << in(row, card).width()
                                                          << " of " << card->width();
        const QList<DataLabel*> texts = row->findChildren<DataLabel*>();
        ASSERT_EQ(texts.size(), 2);
        QWidget* picture = row->layout()->itemAt(0)->widget();
        auto* openOther = row->findChild<QToolButton*>();
        ASSERT_TRUE(picture && openOther);
        for (DataLabel* text : texts) {
          SCOPED_TRACE(text->dataText().toStdString());
          const QRect box = in(text, row);
          EXPECT_TRUE(row->rect().contains(box)) << box.x() << "," << box.width() << " of " << row->width();
          EXPECT_FALSE(box.intersects(in(picture, row)));
          EXPECT_FALSE(box.intersects(in(openOther, row)));
          EXPECT_LE(text->fontMetrics().horizontalAdvance(text->text()), text->contentsRect().width());
          if (!text->isElided()) {
            EXPECT_TRUE(text->text().contains(text->dataText()));
          }
        }
        if (!renamed && width == 1400) {
          EXPECT_FALSE(texts.front()->isElided());
        }
        // The current store's buttons above show their whole labels.
        for (const char* name : {"openStore", "copyStoreLink"}) {
          auto* button = card->findChild<QPushButton*>(QString::fromLatin1(name));
          ASSERT_TRUE(button) << name;
          EXPECT_GE(button->width(), button->sizeHint().width()) << name << " " << button->text().toStdString();
        }
        test_support::keepScreenshot(screen->window.grab().toImage(),
                                     QStringLiteral("hands151-store-switcher-%1-%2%3")
                                         .arg(languageCode(locale))
                                         .arg(width)
                                         .arg(renamed ? QStringLiteral("-long-name") : QString()));
      }
    }
  }
}

TEST_F(StoreShellTest, Screenshots) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    for (const int width : {480, 1000, 1400}) {
      open(QStringLiteral("/stores/") + kAtlas, width, locale);
      ASSERT_TRUE(waitUntil([&] { return showsStore(); }));
      test_support::drainEvents();
      test_support::keepScreenshot(screen->window.grab().toImage(),
                                   QStringLiteral("store_shell_%1_%2").arg(languageCode(locale)).arg(width));
      view.reset();
      screen.reset();
      test_support::runTask(router.navigate(Router::Mode::Go, QStringLiteral("/stores")));
    }
  }
}

// The first and last columns of a sidebar row's label ink: where it differs
// from the white ground, beyond the 48 px of the glyph at the row's start.
// The row stands in a window of the application set to `locale`, as the
// program sets it, and takes its direction from there.
std::pair<int, int> sidebarLabelInk(const QString& label, AppLocale locale, int width) {
  common_views_test::CommonViewsWindow screen(locale, QSize(width, 44));
  NavigationSidebarItem::Options options;
  options.label = label;
  auto* item = new NavigationSidebarItem(options);
  auto* layout = new QVBoxLayout(&screen.window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(item);
  EXPECT_TRUE(waitUntil([&] { return item->isVisible() && item->width() == width; }));
  QImage shot(item->size(), QImage::Format_ARGB32_Premultiplied);
  shot.fill(Qt::white);
  renderAsShown(*item, shot);
  const bool rtl = item->layoutDirection() == Qt::RightToLeft;
  EXPECT_EQ(rtl, locale == AppLocale::ar);
  int first = shot.width();
  int last = -1;
  for (int x = 0; x < shot.width(); ++x) {
    if (rtl ? x >= shot.width() - 48 : x < 48) continue;
    for (int y = 0; y < shot.height(); ++y)
      if (qGray(shot.pixel(x, y)) < 200) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  }
  return {first, last};
}

// A long label has the whole row up to the end when no badge stands there
// ("Pages de destination" was cut in French), in both directions.
TEST(NavigationSidebarItemTest, ALabelWithoutBadgeUsesTheRowUpToItsEnd) {
  for (const AppLocale locale : {AppLocale::en, AppLocale::ar}) {
    const QString label = QStringLiteral("Pages de destination");
    const auto [first, last] = sidebarLabelInk(label, locale, 234);
    ASSERT_GE(last, 0);
    const int advance = QFontMetrics(storeViewFont(14, 600)).horizontalAdvance(label);
    EXPECT_GE(last - first + 1, advance - 6) << languageCode(locale).toStdString() << " ink " << first << ".." << last;
  }
}

// A short label in a wide row (the narrow window's "More" sheet) sits beside
// its glyph in both directions: in Arabic it was drawn at the far left.
TEST(NavigationSidebarItemTest, AShortLabelSitsBesideItsGlyph) {
  for (const AppLocale locale : {AppLocale::en, AppLocale::ar}) {
    const int width = 400;
    const QString label = locale == AppLocale::ar ? QStringLiteral("التحليلات") : QStringLiteral("Analytics");
    const auto [first, last] = sidebarLabelInk(label, locale, width);
    ASSERT_GE(last, 0);
    if (locale == AppLocale::ar) {
      EXPECT_GT(last, width - 48 - 16) << "ink " << first << ".." << last;
    } else {
      EXPECT_LT(first, 48 + 16) << "ink " << first << ".." << last;
    }
  }
}

}  // namespace
}  // namespace ravureda
