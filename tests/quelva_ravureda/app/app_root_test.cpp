#include "quelva_ravureda/src/app/app_root.h"

#include "quelva_ravureda/services/app_links_service.h"
#include "quelva_ravureda/src/app/local_auth_service.h"
#include "quelva_ravureda/src/app/local_unlock.h"
#include "quelva_ravureda/src/app/lock_panel_widget.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/widgets/blur_feature.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_language_dialog.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_setup_preferences.h"
#include "quelva_ravureda/src/widgets/first_start/first_time_setup_wrapper.h"
#include "quelva_ravureda/src/settings/settings_preferences.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/router_view.h"
#include "quelva_ravureda/src/settings/settings_bloc.h"
#include "quelva_ravureda/src/settings/settings_event.h"
#include "quelva_ravureda/src/settings/settings_preferences.h"
#include "quelva_ravureda/src/settings/settings_state.h"
#include "quelva_ravureda/src/widgets/app_notification_overlay.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "tests/quelva_ravureda/router/test_router_fixture.h"
#include "tests/quelva_ravureda/settings/test_locale_target.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>


namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using namespace std::chrono_literals;

// Lets the test decide when an authentication request answers.
class HeldLocalAuth final : public LocalAuthService {
 public:
  QCoro::Task<bool> canCheckBiometrics() override { co_return true; }
  QCoro::Task<bool> isDeviceSupported() override { co_return true; }
  QCoro::Task<bool> authenticate(QString, LocalAuthOptions) override {
    ++requests;
    co_await qCoro(&gate, &router_testing::Gate::opened);
    co_return answer;
  }
  router_testing::Gate gate;
  bool answer = false;
  int requests = 0;
};

struct RootFixture : router_testing::RouterFixture {
  QTemporaryDir dir;
  PreferencesStore store{dir.filePath(QStringLiteral("prefs.ini"))};
  settings_testing::NoLocaleSwitch locales;
  SettingsBloc settings{QStringLiteral("ar"), store, locales};
  ThemeController themes{UiScale::instance()};
  PageRegistry pages;
  AppLinksService links;
  HeldLocalAuth auth;
  LocalUnlock unlock{auth};
  std::unique_ptr<AppRoot> root;
  // Left false, the language was chosen at an earlier start.
  bool firstStart = false;

  void build() {
    if (!firstStart) store.set(first_time_setup_preferences::kHasSeenLanguageSelection, true);
    root = std::make_unique<AppRoot>(AppRootParts{settings, themes, router, pages, links,
                                                  {QStringLiteral("quelva"), QStringLiteral("app.quelva.test")},
                                                  unlock, store});
    root->resize(800, 600);
    router.go(QStringLiteral("/"));
  }
  // Through the first-start check and its page transition.
  void settleFirstStart() {
    ASSERT_TRUE(test_support::waitUntil([&] { return !root->firstTimeSetup()->isLoading(); }));
    clock.advance(350ms);
  }
  bool settlesOn(const QString& location) {
    return test_support::waitUntil([&] { return router.currentMatch().uri() == location; }, 3s);
  }
};

TEST(AppRootTest, LinksArrivingWhileRunningAreFollowedWhenTheyAreOurs) {
  RootFixture f;
  f.signInAsOwner();
  f.build();
  ASSERT_TRUE(f.settlesOn(QStringLiteral("/stores")));

  f.links.deliver(QUrl(QStringLiteral("quelva://app.quelva.test/stores/s1/orders?status=new")));
  EXPECT_TRUE(f.settlesOn(QStringLiteral("/stores/s1/orders?status=new")));

  f.links.deliver(QUrl(QStringLiteral("quelva://elsewhere.test/profile")));
  f.links.deliver(QUrl(QStringLiteral("https://app.quelva.test/profile")));
  test_support::drainEvents();
  EXPECT_EQ(f.router.currentMatch().uri(), QStringLiteral("/stores/s1/orders?status=new"));
}

// A link that a later start hands over, while a page holds work it would
// lose, goes through that page's leave question like any navigation.
TEST(AppRootTest, ALinkArrivingOverAPageWithUnsavedWorkAsksItsLeaveQuestion) {
  RootFixture f;
  f.signInAsOwner();
  f.build();
  f.root->show();
  ASSERT_TRUE(f.settlesOn(QStringLiteral("/stores")));
  f.links.deliver(QUrl(QStringLiteral("quelva://app.quelva.test/stores/s1/orders")));
  ASSERT_TRUE(f.settlesOn(QStringLiteral("/stores/s1/orders")));
  new router_testing::DraftPage(f.root.get());
  const auto button = [&](const char* name) { return f.root->findChild<QPushButton*>(QString::fromLatin1(name)); };

  f.links.deliver(QUrl(QStringLiteral("quelva://app.quelva.test/stores/s1/products")));
  ASSERT_TRUE(test_support::waitUntil([&] { return button("confirmDialogCancel") != nullptr; }));
  pressOnScreen(button("confirmDialogCancel"));
  ASSERT_TRUE(test_support::waitUntil([&] { return !f.router.isAskingLeaveGuard(); }));
  test_support::drainEvents();
  EXPECT_EQ(f.router.currentMatch().uri(), QStringLiteral("/stores/s1/orders"));

  f.links.deliver(QUrl(QStringLiteral("quelva://app.quelva.test/stores/s1/products")));
  ASSERT_TRUE(test_support::waitUntil([&] { return button("confirmDialogConfirm") != nullptr; }));
  pressOnScreen(button("confirmDialogConfirm"));
  EXPECT_TRUE(f.settlesOn(QStringLiteral("/stores/s1/products")));
}

TEST(AppRootTest, TheLaunchLinkIsFollowedAfterTheFirstFrame) {
  RootFixture f;
  f.links.setInitialLink(QUrl(QStringLiteral("quelva://app.quelva.test/stores/s1/orders")));
  f.build();
  ASSERT_TRUE(test_support::waitUntil([&] { return f.router.currentMatch().uri().startsWith(QStringLiteral("/auth")); }));
  test_support::drainEvents();
  // Not shown yet: the first location stands.
  EXPECT_EQ(f.router.currentMatch().uri(), QStringLiteral("/auth?form=signin&redirect=%2F"));

  f.root->show();
  // Signed out: the guard sends the link's location on to the sign-in form.
  EXPECT_TRUE(f.settlesOn(QStringLiteral("/auth?form=signin&redirect=%2Fstores%2Fs1%2Forders")));
}

TEST(AppRootTest, TheLockPanelShowsOnlyWhileLocked) {
  RootFixture f;
  f.build();
  f.root->show();
  f.settleFirstStart();
  BlurFeature* blur = f.root->unlockBlur();
  EXPECT_FALSE(blur->isBlurEnabled());
  EXPECT_FALSE(f.root->lockPanel()->isVisible());
  EXPECT_TRUE(f.root->routerView()->isEnabled());

  // click(): the hidden panel's own button is the one way into the local check; its wiring is what is tested.
  f.root->lockPanel()->confirmButton()->click();
  ASSERT_TRUE(test_support::waitUntil([&] { return f.auth.requests == 1; }));
  EXPECT_TRUE(blur->isBlurEnabled());
  EXPECT_TRUE(f.root->lockPanel()->isVisible());
  EXPECT_FALSE(f.root->routerView()->isEnabled());
  EXPECT_TRUE(blur->hasBlurredPicture());
  EXPECT_EQ(f.root->lockPanel()->confirmButton()->text(), QStringLiteral("تأكيد"));
  EXPECT_TRUE(f.root->lockPanel()->message()->text().startsWith(
      QStringLiteral("نستخدم المصادقة المحلية لإخفاء البيانات الحساسة")));

  f.auth.answer = true;
  f.auth.gate.open();
  ASSERT_TRUE(test_support::waitUntil([&] { return f.unlock.isUnlocked(); }));
  EXPECT_FALSE(blur->isBlurEnabled());
  EXPECT_FALSE(f.root->lockPanel()->isVisible());
  EXPECT_TRUE(f.root->routerView()->isEnabled());
  EXPECT_FALSE(blur->hasBlurredPicture());
}
}  // namespace
}  // namespace ravureda

namespace ravureda {
namespace {

TEST(AppRootTest, AppNotificationsShowOverTheMainAreaAndLeaveOnTheirClock) {
  RootFixture f;
  f.build();
  f.root->show();
  f.settleFirstStart();
  auto* overlay = f.root->findChild<AppNotificationOverlay*>();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->isAncestorOf(f.root->routerView()));

  AppNotificationManager::instance().show(QStringLiteral("Saved"), 2s);
  ASSERT_TRUE(overlay->current().has_value());
  EXPECT_EQ(overlay->current()->message, QStringLiteral("Saved"));
  EXPECT_TRUE(overlay->bar()->isVisible());
  f.clock.advance(2s);
  EXPECT_FALSE(overlay->current().has_value());
}

TEST(AppRootTest, TheFirstStartAsksForTheLanguageOnceAndSwitchesToIt) {
  RootFixture f;
  f.firstStart = true;
  f.build();
  f.root->show();
  // The first frame shows the language page itself, without a loading page
  // or a transition before it.
  FirstTimeSetupWrapper* setup = f.root->firstTimeSetup();
  EXPECT_FALSE(setup->isLoading());
  EXPECT_FALSE(setup->isSwitching());
  f.settleFirstStart();
  ASSERT_NE(setup->languagePage(), nullptr);
  // Whole once its entrance has ended.
  EXPECT_FALSE(f.root->showsPageWhole());
  f.clock.advance(740ms);
  EXPECT_TRUE(f.root->showsPageWhole());
  EXPECT_TRUE(setup->languagePage()->isVisible());
  EXPECT_FALSE(setup->content()->isVisible());
  // Arabic at first start: right to left.
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);

  pressOnScreen(setup->languagePage()->languageCard(QStringLiteral("en")));
  test_support::drainEvents();
  // The page fades out to the page colour and the content in.
  f.clock.advance(174ms);
  EXPECT_FALSE(setup->content()->isVisible());
  f.clock.advance(176ms);
  EXPECT_TRUE(setup->content()->isVisible());
  ASSERT_TRUE(test_support::waitUntil([&] { return f.settings.state().localeCode() == u"en"; }));
  EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(f.store.get(first_time_setup_preferences::kHasSeenLanguageSelection), true);
  EXPECT_EQ(f.store.get(settings_preferences::kLocale), QStringLiteral("en"));
  test_support::drainEvents();
  EXPECT_EQ(setup->languagePage(), nullptr);

  // The next start goes straight to the content.
  f.root.reset();
  f.build();
  f.root->show();
  setup = f.root->firstTimeSetup();
  EXPECT_FALSE(setup->isLoading());
  EXPECT_FALSE(setup->isSwitching());
  EXPECT_TRUE(setup->content()->isVisible());
  EXPECT_EQ(setup->languagePage(), nullptr);
  EXPECT_TRUE(setup->hasSeenLanguageSelection());
}

// A stored language the program has no texts for ("de" from another build)
// is shown as the texts fall back, in English: left to right, English dates.
TEST(AppRootTest, ALanguageWithoutTextsTakesTheDirectionOfTheTextsShown) {
  RootFixture f;
  f.build();
  f.root->show();
  const std::pair<QString, Qt::LayoutDirection> cases[] = {
      {QStringLiteral("de"), Qt::LeftToRight}, {QStringLiteral("ar"), Qt::RightToLeft},
      {QStringLiteral("zz"), Qt::LeftToRight}, {QStringLiteral("he"), Qt::LeftToRight}};
  for (const auto& [code, direction] : cases) {
    f.settings.add(settings_event::SetLocale{code});
    ASSERT_TRUE(test_support::waitUntil([&] { return f.settings.state().localeCode() == code; })) << code.toStdString();
    test_support::drainEvents();
    EXPECT_EQ(QGuiApplication::layoutDirection(), direction) << code.toStdString();
    EXPECT_EQ(f.root->layoutDirection(), direction) << code.toStdString();
    EXPECT_EQ(QLocale().language(), direction == Qt::RightToLeft ? QLocale::Arabic : QLocale::English)
        << code.toStdString();
  }
}

// Behind the first-start language page no routed page is built; the page
// of the location current when the content comes in is built then, once.
TEST(AppRootTest, TheRoutedPageBehindTheLanguagePageIsBuiltWhenTheContentComesIn) {
  RootFixture f;
  f.firstStart = true;
  QStringList built;
  f.pages.registerPage(QStringLiteral("AuthView"), [&built](const PageRequest& request) -> QWidget* {
    built.append(request.match.uri());
    return new QWidget;
  });
  f.build();
  f.root->show();
  f.settleFirstStart();
  f.clock.advance(740ms);
  FirstTimeSetupWrapper* setup = f.root->firstTimeSetup();
  ASSERT_NE(setup->languagePage(), nullptr);
  ASSERT_TRUE(f.settlesOn(QStringLiteral("/auth?form=signin&redirect=%2F")));
  // A location that changes meanwhile is followed, still without a page.
  f.router.go(QStringLiteral("/auth?form=signup"));
  ASSERT_TRUE(f.settlesOn(QStringLiteral("/auth?form=signup")));
  test_support::drainEvents();
  EXPECT_TRUE(built.isEmpty());
  EXPECT_EQ(f.root->routerView()->currentPage(), nullptr);

  pressOnScreen(setup->languagePage()->languageCard(QStringLiteral("en")));
  test_support::drainEvents();
  f.clock.advance(350ms);
  test_support::drainEvents();
  ASSERT_TRUE(setup->content()->isVisible());
  EXPECT_EQ(built, QStringList{QStringLiteral("/auth?form=signup")});
  QWidget* page = f.root->routerView()->currentPage();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->isVisible());

  // From then on the view follows the router at once, shown or not.
  f.router.go(QStringLiteral("/auth"));
  ASSERT_TRUE(f.settlesOn(QStringLiteral("/auth")));
  test_support::drainEvents();
  EXPECT_EQ(built.size(), 2);
  EXPECT_EQ(built.last(), QStringLiteral("/auth"));
}

// A menu taller than the screen runs in columns. With the application's
// root in place, every menu shown right to left starts in its rightmost
// column and reads each column top to bottom, however it opens: a menu of
// its own, a submenu of another with a separator and an entry under its
// list (the wilayas of the orders' filters); shown again it keeps its
// order; a left-to-right menu keeps Qt's.
TEST(AppRootTest, EveryMenuShownRightToLeftRunsItsColumnsFromTheRight) {
  RootFixture f;
  f.signInAsOwner();
  f.build();
  f.root->show();
  const auto entries = [](QMenu& menu, bool withTail) {
    QList<QAction*> out;
    for (int i = 1; i <= 58; ++i) out.append(menu.addAction(QStringLiteral("%1 entry").arg(i, 2, 10, QLatin1Char('0'))));
    if (withTail) {
      menu.addSeparator();
      out.append(menu.addAction(QStringLiteral("Pin")));
    }
    return out;
  };
  // Each entry stands under the one before it, or at the top of the next
  // column in the menu's direction.
  const auto readsInOrder = [](QMenu& menu, const QList<QAction*>& list, Qt::LayoutDirection direction) {
    ASSERT_NE(menu.actionGeometry(list.first()).x(), menu.actionGeometry(list.last()).x())
        << "the menu no longer needs columns";
    const int top = menu.actionGeometry(list.first()).y();
    for (qsizetype i = 1; i < list.size(); ++i) {
      const QRect before = menu.actionGeometry(list[i - 1]);
      const QRect next = menu.actionGeometry(list[i]);
      if (next.x() == before.x()) {
        EXPECT_GT(next.y(), before.y()) << qPrintable(list[i]->text());
      } else {
        EXPECT_EQ(next.x() < before.x(), direction == Qt::RightToLeft) << qPrintable(list[i]->text());
        EXPECT_EQ(next.y(), top) << qPrintable(list[i]->text());
      }
    }
  };
  for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
    SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
    QMenu alone(f.root.get());
    alone.setLayoutDirection(direction);
    const QList<QAction*> own = entries(alone, false);
    for (int shown = 0; shown < 2; ++shown) {
      alone.popup(f.root->mapToGlobal(QPoint(400, 10)));
      ASSERT_TRUE(test_support::waitUntil([&] { return alone.isVisible(); }));
      readsInOrder(alone, own, direction);
      alone.close();
    }
    QMenu parent(f.root.get());
    parent.setLayoutDirection(direction);
    auto* sub = new QMenu(QStringLiteral("wilayas"), &parent);
    sub->setLayoutDirection(direction);
    const QList<QAction*> inner = entries(*sub, true);
    QAction* opener = parent.addMenu(sub);
    parent.popup(f.root->mapToGlobal(QPoint(400, 10)));
    ASSERT_TRUE(test_support::waitUntil([&] { return parent.isVisible(); }));
    parent.setActiveAction(opener);
    sub->popup(parent.mapToGlobal(parent.actionGeometry(opener).topLeft()));
    ASSERT_TRUE(test_support::waitUntil([&] { return sub->isVisible(); }));
    readsInOrder(*sub, inner, direction);
    parent.close();
  }
}


// A submenu opened from an entry of a right-to-left menu that runs in
// columns stands beside the whole parent menu at its entry's height, never
// over a column of it, whichever column the entry stands in: at the left
// (the side it reads towards) while the screen has room there, else at the
// right.
TEST(AppRootTest, ASubmenuOfAColumnedRightToLeftMenuStandsBesideItsParent) {
  RootFixture f;
  f.signInAsOwner();
  f.build();
  f.root->show();
  const QRect screen = f.root->screen()->availableGeometry();
  struct Case {
    const char* name;
    QPoint at;
    bool atTheLeft;
  };
  for (const Case& c : {Case{"room at the left", QPoint(screen.center().x(), screen.top()), true},
                        Case{"no room at the left", screen.topLeft(), false}}) {
    SCOPED_TRACE(c.name);
    QMenu parent(f.root.get());
    parent.setLayoutDirection(Qt::RightToLeft);
    QList<QAction*> openers;
    for (int i = 1; i <= 58; ++i) {
      auto* sub = new QMenu(QStringLiteral("%1 entry").arg(i, 2, 10, QLatin1Char('0')), &parent);
      sub->setLayoutDirection(Qt::RightToLeft);
      for (int j = 1; j <= 3; ++j) sub->addAction(QStringLiteral("commune %1").arg(j));
      openers.append(parent.addMenu(sub));
    }
    parent.popup(c.at);
    ASSERT_TRUE(test_support::waitUntil([&] { return parent.isVisible(); }));
    const auto entryOnScreen = [&](QAction* opener) {
      const QRect place = parent.actionGeometry(opener);
      return QRect(parent.mapToGlobal(place.topLeft()), place.size());
    };
    // The top entry of each column, and one amid a column.
    std::map<int, QAction*> tops;
    QRect columns;
    for (QAction* opener : openers) {
      const QRect entry = entryOnScreen(opener);
      columns |= entry;
      if (!tops.contains(entry.x()) || entry.y() < entryOnScreen(tops[entry.x()]).y()) tops[entry.x()] = opener;
    }
    ASSERT_GE(tops.size(), 3u) << "no inner column";
    QList<QAction*> tried{openers.at(openers.size() / 2)};
    for (const auto& [x, opener] : tops) tried.append(opener);
    for (QAction* opener : tried) {
      SCOPED_TRACE(opener->text().toStdString());
      QTest::mouseClick(&parent, Qt::LeftButton, {}, parent.actionGeometry(opener).center());
      QMenu* sub = opener->menu();
      ASSERT_TRUE(test_support::waitUntil([&] { return sub->isVisible(); }));
      const QRect placed = sub->geometry();
      EXPECT_FALSE(placed.intersects(columns)) << "the submenu at " << placed.x() << ".." << placed.right()
                                               << " covers the columns at " << columns.x() << ".." << columns.right();
      EXPECT_EQ(placed.right() < columns.left(), c.atTheLeft);
      EXPECT_LE(std::abs(sub->mapToGlobal(sub->actionGeometry(sub->actions().first()).topLeft()).y() -
                         entryOnScreen(opener).y()),
                2);
      sub->hide();
    }
    parent.close();
  }
}

}  // namespace
}  // namespace ravureda
