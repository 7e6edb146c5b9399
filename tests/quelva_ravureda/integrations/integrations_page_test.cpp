// The integrations page over the stores holder and the test double: the
// ten sections in order with their two-digit badges, grids whose columns
// follow the window's width (a short last row keeps its empty cells), the
// loading logo until a store is open, and cards built again for a changed
// store while the page keeps its scroll position; then the pages and
// dialogs its cards open: the webhooks settings page and the catalogue feed
// dialog.

#include "quelva_ravureda/src/integrations/integrations_page.h"

#include "quelva/actions/actions.h"
#include "quelva/core/quelva.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/integrations/webhooks_integration.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/integrations/integration_card_pattern.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/integration_sections.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_card.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_controller.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_view.h"
#include "quelva_ravureda/src/integrations/widgets/catalog_csv_dialog.h"
#include "quelva_ravureda/src/integrations/widgets/ecomanager_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/zimou_integration_card.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/i18n/visible_texts.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/support/async_helpers.h"
#include "tests/support/ink_span.h"
#include "tests/support/screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QUrl>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace ravureda {
namespace {

using integrations_testing::kAtlas;
using integrations_testing::kSahel;
using test_support::waitUntil;

class IntegrationsPageTest : public integrations_testing::SignedInStoreTest {
 protected:
  void SetUp() override {
    SignedInStoreTest::SetUp();
    themes.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
    window.resize(1400, 900);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    services.stores = holder.get();
    services.back = [this] { ++backs; };
  }
  void TearDown() override {
    delete page;
    resetApplicationLocale();
    resetApplicationLook();
    SignedInStoreTest::TearDown();
  }
  void showPage() {
    page = new IntegrationsPage(services, &window);
    window.layout()->addWidget(page);
    window.show();
    test_support::drainEvents();
  }
  void resizeTo(int width) {
    window.resize(width, 900);
    test_support::drainEvents();
  }
  // The grid of the section at `index` (0 .. 9).
  FlexGrid* grid(int index) const {
    auto* section = page->findChild<QWidget*>(QStringLiteral("integrationSection%1").arg(index + 1));
    return section ? section->findChild<FlexGrid*>() : nullptr;
  }

  ThemeController themes{UiScale::instance()};
  QWidget window;
  IntegrationsPageServices services;
  IntegrationsPage* page = nullptr;
  int backs = 0;
};

TEST(IntegrationsGrid, ColumnsAndBadgesFollowTheirRules) {
  const std::pair<double, int> widths[] = {{320, 1}, {499, 1}, {500, 2}, {959, 2}, {960, 3},
                                           {1279, 3}, {1280, 4}, {1920, 4}, {2400, 4}};
  for (const auto& [width, columns] : widths) EXPECT_EQ(integrationGridColumns(width), columns) << width;
  EXPECT_EQ(integrationSectionBadge(1), QStringLiteral("01"));
  EXPECT_EQ(integrationSectionBadge(8), QStringLiteral("08"));
  EXPECT_EQ(integrationSectionBadge(12), QStringLiteral("12"));
  IntegrationCardRegistry cards;
  EXPECT_THROW(cards.add(IntegrationSection::ai, QStringLiteral("PaymentIntegrationCard"), {}), std::invalid_argument);
}

// Until the holder has a store the page waits; the store's arrival shows the
// sections at once, in order, with their counts and the window's columns.
TEST_F(IntegrationsPageTest, WaitsForTheStoreThenShowsTheSectionsInOrder) {
  showPage();
  EXPECT_TRUE(page->findChild<QuelvaAnimatedLogo*>(QStringLiteral("integrationsLoading"))->isVisible());
  EXPECT_FALSE(grid(0));
  openStore(kAtlas);
  ASSERT_TRUE(waitUntil([&] { return grid(9) != nullptr; }));
  EXPECT_FALSE(page->findChild<QuelvaAnimatedLogo*>(QStringLiteral("integrationsLoading"))->isVisible());

  QStringList badges;
  for (int i = 0; i < 10; ++i) {
    auto* section = page->findChild<QWidget*>(QStringLiteral("integrationSection%1").arg(i + 1));
    ASSERT_TRUE(section);
    badges << section->findChild<QuBadge*>(QStringLiteral("integrationSectionBadge"))->text();
  }
  EXPECT_EQ(badges, (QStringList{"01", "08", "02", "03", "01", "01", "01", "01", "01", "01"}));
  // The carrier cards stand in the shipping section, the order protection
  // card in its own.
  EXPECT_TRUE(grid(1)->findChild<QWidget*>(QStringLiteral("yalidineIntegrationCard")));
  EXPECT_TRUE(grid(0)->findChild<QWidget*>(QStringLiteral("aiIntegrationCard")));
  EXPECT_TRUE(grid(4)->findChild<QWidget*>(QStringLiteral("securityCard")));
  EXPECT_EQ(page->columns(), 4);
  EXPECT_EQ(grid(1)->rowCount(), 2);
}

// The window's width decides the columns; the same cards move to their new
// cells, and a short last row keeps cards as wide as those above.
TEST_F(IntegrationsPageTest, ColumnsFollowTheWindowWidth) {
  openStore(kAtlas);
  showPage();
  ASSERT_TRUE(grid(3));
  QWidget* shippingFirst = grid(1)->findChild<QWidget*>(QStringLiteral("yalidineIntegrationCard"));
  ASSERT_TRUE(shippingFirst);
  const std::pair<int, int> widths[] = {{499, 1}, {500, 2}, {959, 2}, {960, 3}, {1279, 3}, {1280, 4}, {2400, 4}};
  for (const auto& [width, columns] : widths) {
    SCOPED_TRACE(width);
    resizeTo(width);
    EXPECT_EQ(page->columns(), columns);
    EXPECT_EQ(grid(1)->columnCount(), columns);
    EXPECT_EQ(grid(1)->rowCount(), (8 + columns - 1) / columns);
    EXPECT_EQ(grid(1)->findChild<QWidget*>(QStringLiteral("yalidineIntegrationCard")), shippingFirst);
  }
  resizeTo(800);
  // Analytics at two columns: two cards, then one beside an empty cell.
  FlexGrid* analytics = grid(3);
  ASSERT_EQ(analytics->rowCount(), 2);
  auto* first = analytics->findChild<QWidget*>(QStringLiteral("googleSheetsCard"));
  ASSERT_TRUE(first);
  QWidget* third = nullptr;
  for (QWidget* child : analytics->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child->y() > first->y() && child->objectName() != QLatin1String("flexGridFiller") && child->isVisible() &&
        child->width() > 0 && !third)
      third = child;
  ASSERT_TRUE(third);
  EXPECT_EQ(third->width(), first->width());
  EXPECT_LT(third->width(), analytics->width() * 2 / 3);
}

// A changed store builds the cards again; the page stays where it was
// scrolled, and another store's page shows that store.
TEST_F(IntegrationsPageTest, AChangedStoreRebuildsTheCardsAndKeepsTheScrollPosition) {
  openStore(kAtlas);
  showPage();
  resizeTo(420);
  QScrollBar* bar = page->scrollArea()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 600);
  bar->setValue(600);
  QWidget* before = grid(1)->findChild<QWidget*>(QStringLiteral("yalidineIntegrationCard"));
  quelva::Store changed = *holder->state().store;
  changed.name = QStringLiteral("Atlas Mode II");
  holder->add(stores_event::Set{changed});
  ASSERT_TRUE(waitUntil([&] {
    return grid(1) && grid(1)->findChild<QWidget*>(QStringLiteral("yalidineIntegrationCard")) != before;
  }));
  test_support::drainEvents();
  EXPECT_EQ(bar->value(), 600);

  openStore(kSahel);
  ASSERT_TRUE(waitUntil([&] { return grid(9) != nullptr; }));
  EXPECT_EQ(holder->state().store->id, kSahel);
}

// The texts of `root` and its children that hold Arabic letters: labels,
// button texts and tooltips, each named by its widget.
QStringList arabicTextsIn(const QWidget* root) {
  static const QRegularExpression arabic(QStringLiteral("[\\x{0600}-\\x{06FF}]"));
  QStringList found;
  QList<const QWidget*> widgets{root};
  for (const QWidget* child : root->findChildren<QWidget*>()) widgets.append(child);
  for (const QWidget* widget : widgets) {
    if (!widget->isVisibleTo(root->window())) continue;
    QStringList texts{widget->toolTip()};
    if (const auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) texts << button->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) texts << edit->placeholderText();
    for (const QString& text : texts)
      if (text.contains(arabic)) found << widget->objectName() + QStringLiteral(": ") + text;
  }
  return found;
}

// In English and in French the Ecomanager, Zimou Express and Yalidine cards,
// connected or not, and the two carriers' connection dialogs show no Arabic.
// Every card of the hub whose tap opens its overview panel: the panel,
// opened in French and switched to Arabic under it, stays open and shows
// the texts of the same panel opened afresh in Arabic. A card whose panel
// words a text once, as it opens, fails here.
TEST_F(IntegrationsPageTest, EveryOverviewPanelFollowsASwitchOfLanguage) {
  visible_texts::switchLanguage(AppLocale::fr);
  openStore(kAtlas);
  showPage();
  // A replaced card stays hidden until it is deleted: the one on show.
  const auto card = [&](const QString& host) -> IntegrationCard* {
    for (QWidget* widget : page->findChildren<QWidget*>(host))
      if (widget->isVisibleTo(&window))
        if (auto* found = widget->findChild<IntegrationCard*>()) return found;
    return nullptr;
  };
  // Taps the card away from its buttons; the panel it opens, if any.
  const auto tap = [&](const QString& host) -> QPointer<PanelRoute> {
    IntegrationCard* tapped = card(host);
    if (!tapped) return nullptr;
    QTest::mouseClick(tapped, Qt::LeftButton, {}, QPoint(tapped->width() / 2, tapped->height() - 4));
    test_support::drainEvents();
    return window.findChild<PanelRoute*>();
  };
  const auto close = [&](PanelRoute* panel) {
    panel->dismiss();
    return waitUntil([&] { return window.findChild<PanelRoute*>() == nullptr; });
  };
  const auto sorted = [](QStringList texts) {
    texts.sort();
    return texts;
  };
  QStringList hosts;
  for (const IntegrationCard* shown : page->findChildren<IntegrationCard*>())
    if (shown->isVisibleTo(&window) && !shown->parentWidget()->objectName().isEmpty())
      hosts << shown->parentWidget()->objectName();
  hosts.removeDuplicates();
  QStringList withPanels;
  for (const QString& host : hosts) {
    SCOPED_TRACE(host.toStdString());
    visible_texts::switchLanguage(AppLocale::fr);
    const QPointer<PanelRoute> panel = tap(host);
    if (!panel) continue;
    withPanels << host;
    visible_texts::switchLanguage(AppLocale::ar);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isClosed());
    const std::string switched = sorted(visible_texts::visibleTextsUnder(*panel)).join(u'\n').toStdString();
    ASSERT_TRUE(close(panel));
    const QPointer<PanelRoute> fresh = tap(host);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(switched, sorted(visible_texts::visibleTextsUnder(*fresh)).join(u'\n').toStdString());
    ASSERT_TRUE(close(fresh));
  }
  // The carriers', the pixels', the AI's, the security's, the import tools'
  // and the others' panels were all looked at.
  for (const char* host : {"yalidineIntegrationCard", "ecotrackIntegrationCard", "zrexpressIntegrationCard",
                           "maystroIntegrationCard", "procolisIntegrationCard", "noestIntegrationCard",
                           "zimouIntegrationCard", "ecomanagerIntegrationCard", "metaPixelCard", "tiktokPixelCard",
                           "aiIntegrationCard", "securityCard", "importToolsCard"})
    EXPECT_TRUE(withPanels.contains(QString::fromLatin1(host))) << host << " in " << withPanels.join(u' ').toStdString();
}

TEST_F(IntegrationsPageTest, CarrierCardsAndDialogsSpeakThePageLanguage) {
  const QStringList cards{QStringLiteral("ecomanagerIntegrationCard"), QStringLiteral("zimouIntegrationCard"),
                          QStringLiteral("yalidineIntegrationCard")};
  // A replaced card stays hidden until it is deleted: the one on show.
  const auto shown = [&](const QString& name) -> QWidget* {
    for (QWidget* widget : page->findChildren<QWidget*>(name))
      if (widget->isVisibleTo(&window)) return widget;
    return nullptr;
  };
  openStore(kAtlas);
  for (const AppLocale locale : {AppLocale::en, AppLocale::fr}) {
    SCOPED_TRACE(locale == AppLocale::en ? "en" : "fr");
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    quelva::Store store = *holder->state().store;
    store.integrations.ecomanager.reset();
    store.integrations.zimou.reset();
    store.integrations.yalidine.reset();
    holder->add(stores_event::Set{store});
    ASSERT_TRUE(waitUntil([&] { return !holder->state().store->integrations.zimou; }));
    if (!page) showPage();
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("zimouIntegrationCard")) != nullptr; }));
    test_support::drainEvents();
    for (const QString& name : cards) {
      SCOPED_TRACE(name.toStdString());
      const QWidget* card = shown(name);
      ASSERT_TRUE(card);
      EXPECT_EQ(arabicTextsIn(card), QStringList());
    }

    quelva::Store connected = store;
    connected.integrations.ecomanager = quelva::EcomanagerDeliveryIntegration{};
    connected.integrations.ecomanager->baseUrl = QStringLiteral("https://atlas.ecomanager.dz");
    connected.integrations.ecomanager->token = QStringLiteral("tok");
    connected.integrations.zimou = quelva::ZimouExpressDeliveryIntegration{};
    connected.integrations.zimou->id = QStringLiteral("default");
    connected.integrations.zimou->apiKey = QStringLiteral("key");
    connected.integrations.yalidine = quelva::YalidineDeliveryIntegration{};
    connected.integrations.yalidine->id = QStringLiteral("app");
    connected.integrations.yalidine->token = QStringLiteral("tok");
    holder->add(stores_event::Set{connected});
    // The rebuilt cards carry their settings buttons.
    ASSERT_TRUE(waitUntil([&] {
      return shown(QStringLiteral("zimouSettings")) && shown(QStringLiteral("ecomanagerSettings")) &&
             shown(QStringLiteral("yalidineSettings"));
    }));
    test_support::drainEvents();
    for (const QString& name : cards) {
      SCOPED_TRACE(name.toStdString());
      const QWidget* card = shown(name);
      ASSERT_TRUE(card);
      EXPECT_EQ(arabicTextsIn(card), QStringList());
    }

    for (const QString& name : {QStringLiteral("zimouDialog"), QStringLiteral("ecomanagerDialog")}) {
      SCOPED_TRACE(name.toStdString());
      if (name == u"zimouDialog") showZimouDialog(page, *holder, connected);
      else showEcomanagerDialog(page, *holder, connected);
      FormDialog* dialog = nullptr;
      ASSERT_TRUE(waitUntil([&] { return (dialog = window.findChild<FormDialog*>(name)) && dialog->isVisible(); }));
      EXPECT_EQ(arabicTextsIn(dialog), QStringList());
      delete dialog;
    }
  }
}

}  // namespace
}  // namespace ravureda

// The webhooks settings page against the test double, in Arabic: what the
// store's record shows; every change goes through the store's saver onto the
// record as the platform holds it, so a webhook another member added in
// between stays; the activation before a test must succeed before the test
// runs; failures show in the error card; the hub card leads to the page and
// its disconnect leaves the other integrations.

namespace ravureda {
namespace {

using integrations_testing::kAtlas;
using test_support::waitUntil;
using Json = fake_platform::Json;

const QString kTestPath = QStringLiteral("/v1/stores/sto_atlas01/integrations/webhooks/test");

class WebhooksPageTest : public integrations_testing::SignedInStoreTest {
 protected:
  void SetUp() override {
    SignedInStoreTest::SetUp();
    test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
    themes.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(1400, 900);
    new QVBoxLayout(&window);
    window.layout()->setContentsMargins(0, 0, 0, 0);
  }
  void TearDown() override {
    delete page;
    SnackBarQueue::instance().clear();
    resetApplicationLocale();
    resetApplicationLook();
    SignedInStoreTest::TearDown();
  }
  void showPage() {
    page = new WebhooksSettingsView(*holder, kAtlas, &window);
    window.layout()->addWidget(page);
    window.show();
    test_support::drainEvents();
  }
  template <typename T = QPushButton>
  T* shown(const QString& name) {
    for (T* found : window.findChildren<T*>(name))
      if (found->isVisible()) return found;
    return nullptr;
  }
  template <typename T = QPushButton>
  T* waitFor(const QString& name) {
    T* found = nullptr;
    waitUntil([&] { return (found = shown<T>(name)) != nullptr; });
    return found;
  }
  void press(const QString& name) {
    QPushButton* button = waitFor(name);
    ASSERT_TRUE(button) << name.toStdString();
    common_views_test::pressOnScreen(button);
  }
  [[nodiscard]] QList<fake_platform::Request> puts() { return server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas); }
  // Waits for the page's change to be sent and taken.
  [[nodiscard]] Json waitForPut() {
    EXPECT_TRUE(waitUntil([&] { return !puts().isEmpty() && !page->controller().state().busy; }));
    return puts().isEmpty() ? Json() : Json::parse(puts().last().body.toStdString());
  }
  [[nodiscard]] QStringList sentIds(const Json& body) {
    QStringList ids;
    for (const Json& webhook : body["integrations"]["webhooks"]["webhooks"])
      ids.append(QString::fromStdString(webhook["id"].get<std::string>()));
    return ids;
  }
  FormDialog* openDialog(const QString& button) {
    press(button);
    FormDialog* dialog = nullptr;
    waitUntil([&] { return (dialog = window.findChild<FormDialog*>()) != nullptr && dialog->isVisible(); });
    return dialog;
  }
  // Opens the card of a row with a press on its painted head.
  WebhookCardBody* expandedCard(int index) {
    WebhookCardList* list = page->cards();
    if (list->count() <= index) return nullptr;
    if (list->expandedRow() != index) {
      const QPoint head = list->headRect(index).center();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, head);
      test_support::drainEvents();
    }
    return list->expandedBody();
  }

  ThemeController themes{UiScale::instance()};
  QWidget window;
  WebhooksSettingsView* page = nullptr;
};

// The count reads from the right in Arabic, with nothing stranded, and fits
// a narrow window whole beside the add button.
TEST_F(WebhooksPageTest, TheCountReadsRightToLeftAndFitsANarrowWindow) {
  openStore(kAtlas);
  window.resize(420, 900);
  showPage();
  auto* count = waitFor<QLabel>(QStringLiteral("webhooksCount"));
  ASSERT_TRUE(count);
  test_support::drainEvents();
  // The Latin name is isolated, so the line reads from the right with its
  // brackets around the figures.
  EXPECT_TRUE(count->text().isRightToLeft()) << count->text().toStdString();
  EXPECT_EQ(count->text(), QStringLiteral("\u2068Webhooks\u2069 (2/3 مفعل)"));
  const QRect inWindow(count->mapTo(&window, QPoint(0, 0)), count->size());
  EXPECT_TRUE(window.rect().contains(inWindow));
  EXPECT_LE(count->heightForWidth(count->width()), count->height());
  auto* title = shown<QLabel>(QStringLiteral("webhooksTitle"));
  ASSERT_TRUE(title);
  EXPECT_GT(title->mapTo(&window, QPoint(title->width(), 0)).x(), window.width() / 2);
}

// Texts that begin with the Latin name stand at the reading side beside
// their icon and subtitle, not at the far left.
TEST_F(WebhooksPageTest, TitlesThatBeginInLatinStandAtTheRight) {
  openStore(kAtlas);
  window.resize(1000, 900);
  showPage();
  for (const char* name : {"webhooksHeaderTitle", "webhooksAllSwitchTitle"}) {
    auto* title = waitFor<QLabel>(QString::fromLatin1(name));
    ASSERT_TRUE(title) << name;
    test_support::drainEvents();
    EXPECT_TRUE(test_support::inkStandsRight(*title)) << name << ": " << title->text().toStdString();
  }
}

TEST_F(WebhooksPageTest, ShowsTheRecordAndWithoutOneOnlyTheEnableButton) {
  openStore(kAtlas);
  showPage();
  ASSERT_TRUE(waitFor<QLabel>(QStringLiteral("webhooksCount")));
  EXPECT_EQ(shown<QLabel>(QStringLiteral("webhooksCount"))->text(), QStringLiteral("\u2068Webhooks\u2069 (2/3 مفعل)"));
  EXPECT_EQ(page->cards()->count(), 3);
  EXPECT_FALSE(shown(QStringLiteral("webhooksEnable")));
  EXPECT_FALSE(shown<QLabel>(QStringLiteral("webhooksOffBadge")));
  EXPECT_EQ(shown<QLabel>(QStringLiteral("webhooksAllSwitchTitle"))->text(), QStringLiteral("Webhooks مفعل"));
  // The secret stays on the card as twelve bullets.
  WebhookCardBody* first = expandedCard(0);
  ASSERT_TRUE(first);
  auto* secret = first->findChild<QLabel*>(QStringLiteral("webhookSecret"));
  ASSERT_TRUE(secret);
  EXPECT_EQ(secret->text(), QStringLiteral("Secret Key: ••••••••••••"));
  for (QLabel* label : page->findChildren<QLabel*>()) EXPECT_FALSE(label->text().contains(QStringLiteral("atlas-warehouse")));
  test_support::keepScreenshot(window.grab().toImage(), QStringLiteral("webhooks_page_ar"));
  window.resize(420, 900);
  test_support::drainEvents();
  test_support::keepScreenshot(window.grab().toImage(), QStringLiteral("webhooks_page_ar_420"));
  window.resize(1400, 900);

  // The switched-off webhook: its badge and notice, no live dot; opening it
  // closes the first.
  WebhookCardBody* third = expandedCard(2);
  ASSERT_TRUE(third);
  EXPECT_EQ(page->cards()->expandedRow(), 2);
  EXPECT_EQ(page->cards()->badgesAt(2), QStringList{QStringLiteral("معطل")});
  EXPECT_TRUE(page->cards()->badgesAt(0).isEmpty());
  EXPECT_TRUE(third->findChild<QWidget*>(QStringLiteral("webhookNotice")));
  EXPECT_FALSE(page->cards()->isLiveAt(2));
  EXPECT_TRUE(page->cards()->isLiveAt(0));

  page->controller().removeAll();
  (void)waitForPut();
  EXPECT_FALSE(Json::parse(puts().last().body.toStdString())["integrations"].contains("webhooks"));
  ASSERT_TRUE(waitFor(QStringLiteral("webhooksEnable")));
  EXPECT_FALSE(shown<QLabel>(QStringLiteral("webhooksCount")));
  EXPECT_FALSE(shown<ToggleSwitch>(QStringLiteral("webhooksAllSwitch")));
  press(QStringLiteral("webhooksEnable"));
  const Json enabled = waitForPut();
  EXPECT_EQ(enabled["integrations"]["webhooks"],
            (Json{{"webhooks", Json::array()}, {"active", true}, {"metadata", Json::object()}}));
  ASSERT_TRUE(waitFor<QWidget>(QStringLiteral("webhooksEmpty")));
  EXPECT_EQ(shown<QLabel>(QStringLiteral("webhooksCount"))->text(), QStringLiteral("\u2068Webhooks\u2069 (0/0 مفعل)"));
}

TEST_F(WebhooksPageTest, AnAddKeepsAWebhookAnotherMemberAddedInBetween) {
  openStore(kAtlas);
  showPage();
  // Another member appends a webhook after the page has shown the store.
  Json stored = server().record(fake_platform::FakePlatform::kStores, kAtlas);
  Json other = stored["integrations"]["webhooks"]["webhooks"][0];
  other["id"] = "other-member-hook";
  stored["integrations"]["webhooks"]["webhooks"].push_back(other);
  server().putRecord(fake_platform::FakePlatform::kStores, stored);

  FormDialog* dialog = openDialog(QStringLiteral("webhooksAdd"));
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("webhookNoEventNotice"))->isHidden());
  dialog->findChild<FormTextField*>(QStringLiteral("webhookNameField"))->edit()->setText(QStringLiteral(" Sheets "));
  dialog->findChild<FormTextField*>(QStringLiteral("webhookUrlField"))->edit()->setText(QStringLiteral("hooks.example.dz/new"));
  // No event: the press does nothing and the dialog stays.
  dialog->shell().submit();
  test_support::drainEvents();
  EXPECT_TRUE(puts().isEmpty());
  EXPECT_TRUE(dialog->isVisible());
  common_views_test::pressOnScreen(dialog->findChild<QCheckBox*>(QStringLiteral("webhookEvent_orderDeleted")));
  common_views_test::pressOnScreen(dialog->findChild<QCheckBox*>(QStringLiteral("webhookEvent_orderCreated")));
  EXPECT_TRUE(dialog->findChild<QWidget*>(QStringLiteral("webhookNoEventNotice"))->isHidden());
  dialog->shell().submit();
  const Json body = waitForPut();
  const QStringList ids = sentIds(body);
  ASSERT_EQ(ids.size(), 5);
  EXPECT_EQ(ids.mid(0, 4), (QStringList{QStringLiteral("5d0f6c1e-8a4b-4d2e-9f1a-1b2c3d4e5f60"),
                                        QStringLiteral("7a1e2b3c-4d5e-4f60-8a9b-0c1d2e3f4a5b"),
                                        QStringLiteral("9c8b7a6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d"),
                                        QStringLiteral("other-member-hook")}));
  const Json added = body["integrations"]["webhooks"]["webhooks"][4];
  EXPECT_EQ(added["name"], " Sheets ");
  EXPECT_EQ(added["url"], "hooks.example.dz/new");
  EXPECT_TRUE(added.contains("secret") && added["secret"].is_null());
  EXPECT_EQ(added["events"], (Json{"orderDeleted", "orderCreated"}));
  EXPECT_EQ(QString::fromStdString(added["id"].get<std::string>()).size(), 36);
  EXPECT_TRUE(body["integrations"].contains("googleSheet"));
  ASSERT_TRUE(waitUntil([&] { return page->cards()->count() == 5; }));
  EXPECT_EQ(shown<QLabel>(QStringLiteral("webhooksCount"))->text(), QStringLiteral("\u2068Webhooks\u2069 (4/5 مفعل)"));
}

TEST_F(WebhooksPageTest, DeleteKeepsTheOthersInOrderAndAFailureShowsInTheErrorCard) {
  openStore(kAtlas);
  showPage();
  ASSERT_EQ(page->cards()->count(), 3);
  page->controller().remove(page->cards()->webhookAt(1));
  const Json body = waitForPut();
  EXPECT_EQ(sentIds(body), (QStringList{QStringLiteral("5d0f6c1e-8a4b-4d2e-9f1a-1b2c3d4e5f60"),
                                        QStringLiteral("9c8b7a6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d")}));
  ASSERT_TRUE(waitUntil([&] { return page->cards()->count() == 2; }));

  server().overrideRoute("PUT", QStringLiteral("/v1/stores/") + kAtlas,
                         fake_platform::Override::reply(500, QByteArray(R"({"message":"Down"})"), 1));
  page->controller().remove(page->cards()->webhookAt(0));
  QLabel* error = waitFor<QLabel>(QStringLiteral("webhooksErrorText"));
  ASSERT_TRUE(error);
  EXPECT_TRUE(error->text().startsWith(QStringLiteral("فشل في حذف webhook: "))) << error->text().toStdString();
  EXPECT_EQ(page->cards()->count(), 2);
  press(QStringLiteral("webhooksErrorClose"));
  EXPECT_TRUE(waitUntil([&] { return !shown<QLabel>(QStringLiteral("webhooksErrorText")); }));
}

// The error card holds what failed and why, worded when shown: a language
// switch while it shows words it again, as the page opened in the new
// language would word the same failure. At a narrow and a wide window.
TEST_F(WebhooksPageTest, TheErrorCardIsWordedAgainByALanguageSwitch) {
  const auto switchTo = [this](AppLocale locale) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    applyLocaleToApplication(locale);
    // The fixture's window is set right to left of its own: it turns with
    // the language here, as the program's window does.
    window.setLayoutDirection(locale == AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight);
    test_support::drainEvents();
  };
  const auto deleteFailed = [] {
    // A 500 is the server's failure, told in the interface language.
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    return texts.app().integrations().webhooks().page().deleteFailed(texts.app().failures().serverError());
  };
  openStore(kAtlas);
  showPage();
  for (const int width : {420, 1400}) {
    SCOPED_TRACE(width);
    window.resize(width, 900);
    server().overrideRoute("PUT", QStringLiteral("/v1/stores/") + kAtlas,
                           fake_platform::Override::reply(500, QByteArray(R"({"message":"Down"})"), 1));
    page->controller().remove(page->cards()->webhookAt(0));
    QLabel* error = waitFor<QLabel>(QStringLiteral("webhooksErrorText"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), deleteFailed());
    test_support::keepScreenshot(window.grab().toImage(), QStringLiteral("hands151-webhooks-error-ar-%1").arg(width));
    switchTo(AppLocale::fr);
    error = waitFor<QLabel>(QStringLiteral("webhooksErrorText"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), deleteFailed());
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("La suppression"))) << error->text().toStdString();
    test_support::keepScreenshot(window.grab().toImage(), QStringLiteral("hands151-webhooks-error-fr-%1").arg(width));
    switchTo(AppLocale::ar);
    EXPECT_EQ(waitFor<QLabel>(QStringLiteral("webhooksErrorText"))->text(), deleteFailed());
    press(QStringLiteral("webhooksErrorClose"));
    ASSERT_TRUE(waitUntil([&] { return !shown<QLabel>(QStringLiteral("webhooksErrorText")); }));
  }
}

TEST_F(WebhooksPageTest, ActivateAndTestTestsOnlyOnceTheSwitchWasSaved) {
  openStore(kAtlas);
  showPage();
  WebhookCardBody* off = expandedCard(2);
  ASSERT_TRUE(off);
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/") + kAtlas,
                         fake_platform::Override::reply(500, QByteArray(R"({"message":"Down"})"), 1));
  common_views_test::pressOnScreen(off->findChild<QPushButton*>(QStringLiteral("webhookTest")));
  press(QStringLiteral("confirmDialogConfirm"));
  QLabel* error = waitFor<QLabel>(QStringLiteral("webhooksErrorText"));
  ASSERT_TRUE(error);
  EXPECT_TRUE(error->text().startsWith(QStringLiteral("فشل في تحديث حالة webhook: "))) << error->text().toStdString();
  test_support::drainEvents();
  EXPECT_TRUE(server().requests("POST", kTestPath).isEmpty());

  // Saved this time: the switch goes out, then the test of the webhook now on.
  off = expandedCard(2);
  common_views_test::pressOnScreen(off->findChild<QPushButton*>(QStringLiteral("webhookTest")));
  press(QStringLiteral("confirmDialogConfirm"));
  ASSERT_TRUE(waitUntil([&] { return !server().requests("POST", kTestPath).isEmpty(); }));
  EXPECT_TRUE(Json::parse(puts().last().body.toStdString())["integrations"]["webhooks"]["webhooks"][2]["active"].get<bool>());
  QLabel* title = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (title = window.findChild<QLabel*>(QStringLiteral("webhookResultTitle"))) != nullptr; }));
  EXPECT_EQ(title->text(), QStringLiteral("نجح الاختبار"));
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("webhookResultTime"))->text(), QStringLiteral("Response Time: 87ms"));
  EXPECT_FALSE(window.findChild<QLabel*>(QStringLiteral("webhookResultError")));
  test_support::keepScreenshot(window.grab().toImage(), QStringLiteral("webhooks_result_ar"));
  EXPECT_TRUE(waitUntil([&] { return !page->controller().state().testing; }));
}

TEST_F(WebhooksPageTest, AFailedTestShowsItsMessageAndEditClearsTheSecret) {
  openStore(kAtlas);
  showPage();
  quelva::WebhookConfig failing = page->cards()->webhookAt(0);
  failing.url = QStringLiteral("https://fail.example.dz");
  page->controller().test(failing);
  QLabel* error = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (error = window.findChild<QLabel*>(QStringLiteral("webhookResultError"))) != nullptr; }));
  EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("webhookResultTitle"))->text(), QStringLiteral("فشل الاختبار"));
  EXPECT_TRUE(error->text().contains(QStringLiteral("Endpoint answered 500")));
  EXPECT_TRUE(error->text().startsWith(QStringLiteral("خطأ: ")));
  common_views_test::pressOnScreen(window.findChild<QPushButton*>(QStringLiteral("webhookResultOk")));
  test_support::drainEvents();

  FormDialog* dialog = nullptr;
  common_views_test::pressOnScreen(expandedCard(0)->findChild<QPushButton*>(QStringLiteral("webhookEdit")));
  ASSERT_TRUE(waitUntil([&] { return (dialog = window.findChild<FormDialog*>()) != nullptr; }));
  auto* secret = dialog->findChild<FormTextField*>(QStringLiteral("webhookSecretField"));
  EXPECT_EQ(secret->text(), QStringLiteral("atlas-warehouse-secret"));
  EXPECT_EQ(secret->edit()->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(secret->revealAction());
  secret->edit()->clear();
  common_views_test::pressOnScreen(dialog->findChild<QCheckBox*>(QStringLiteral("webhookEvent_orderDeleted")));
  dialog->shell().submit();
  const Json edited = waitForPut()["integrations"]["webhooks"]["webhooks"][0];
  EXPECT_TRUE(edited["secret"].is_null());
  EXPECT_EQ(edited["events"], (Json{"orderCreated", "orderUpdated", "orderDeleted"}));
  EXPECT_EQ(edited["id"], "5d0f6c1e-8a4b-4d2e-9f1a-1b2c3d4e5f60");
}

// A refused test reads "Network error: " and the failure in the interface
// language, the prefix too: no address, no error class and no English text
// reach the Arabic dialog.
TEST_F(WebhooksPageTest, AnErrorStatusOfTheTestShowsTheMerchantsText) {
  openStore(kAtlas);
  showPage();
  server().overrideRoute("POST", kTestPath, fake_platform::Override::reply(500, QByteArray(), 1));
  page->controller().test(page->cards()->webhookAt(0));
  QLabel* error = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (error = window.findChild<QLabel*>(QStringLiteral("webhookResultError"))) != nullptr; }));
  const QString shown = error->text();
  const QString prefix = QStringLiteral("خطأ: خطأ في الشبكة: ");
  EXPECT_TRUE(shown.startsWith(prefix)) << shown.toStdString();
  for (const char* foreign : {"Network error", "HttpError", "127.0.0.1", "/webhooks/test"})
    EXPECT_FALSE(shown.contains(QString::fromLatin1(foreign))) << foreign << ": " << shown.toStdString();
  // The failure's own text is Arabic, as the rest of the screen.
  const QString after = shown.mid(prefix.size());
  EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](QChar c) { return c.script() == QChar::Script_Arabic; }))
      << shown.toStdString();
}

// The list changes only what changed: a switched webhook changes its row, a
// removal drops one row; the open card stays with its webhook, shows its
// change and the list grows with it; a press on its head closes it.
TEST_F(WebhooksPageTest, AChangeChangesOneRowAndTheOpenCardFollowsItsWebhook) {
  openStore(kAtlas);
  showPage();
  WebhookCardList* list = page->cards();
  ASSERT_EQ(list->count(), 3);
  WebhookCardBody* open = expandedCard(1);
  ASSERT_TRUE(open);
  EXPECT_FALSE(open->findChild<QWidget*>(QStringLiteral("webhookNotice")));
  const int openHeight = list->height();
  QSignalSpy changed(list->model(), &QAbstractItemModel::dataChanged);
  QSignalSpy inserted(list->model(), &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(list->model(), &QAbstractItemModel::rowsRemoved);
  QSignalSpy reset(list->model(), &QAbstractItemModel::modelReset);

  page->controller().setWebhookActive(list->webhookAt(1), false);
  (void)waitForPut();
  ASSERT_TRUE(waitUntil([&] { return !list->webhookAt(1).active; }));
  test_support::drainEvents();
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
  EXPECT_EQ(changed.first().at(1).toModelIndex().row(), 1);
  EXPECT_EQ(list->expandedBody(), open);
  EXPECT_TRUE(open->findChild<QWidget*>(QStringLiteral("webhookNotice")));
  EXPECT_FALSE(open->findChild<ToggleSwitch*>(QStringLiteral("webhookSwitch"))->isChecked());
  EXPECT_TRUE(waitUntil([&] { return list->height() > openHeight; }));
  EXPECT_EQ(list->height(), list->sizeHint().height());

  page->controller().remove(list->webhookAt(0));
  (void)waitForPut();
  ASSERT_TRUE(waitUntil([&] { return list->count() == 2; }));
  EXPECT_EQ(removed.size(), 1);
  EXPECT_EQ(removed.first().at(1).toInt(), 0);
  EXPECT_TRUE(inserted.isEmpty());
  EXPECT_TRUE(reset.isEmpty());
  EXPECT_EQ(list->expandedRow(), 0);
  EXPECT_EQ(list->expandedBody(), open);

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->headRect(0).center());
  test_support::drainEvents();
  EXPECT_EQ(list->expandedRow(), -1);
  EXPECT_FALSE(list->expandedBody());
  EXPECT_TRUE(waitUntil([&] { return list->height() < openHeight; }));
}

// The cards are reached with the keyboard: Tab brings it to the list, Space
// opens the current card and Tab goes on into its buttons.
TEST_F(WebhooksPageTest, TheKeyboardOpensACardAndReachesItsButtons) {
  openStore(kAtlas);
  showPage();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  WebhookCardList* list = page->cards();
  list->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(list->hasFocus());
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Down);
  ASSERT_EQ(list->currentIndex().row(), 2);
  QTest::keyClick(list, Qt::Key_Space);
  test_support::drainEvents();
  ASSERT_EQ(list->expandedRow(), 2);
  QStringList reached;
  for (int step = 0; step < 4; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (QApplication::focusWidget()) reached.append(QApplication::focusWidget()->objectName());
  }
  EXPECT_EQ(reached, (QStringList{QStringLiteral("webhookSwitch"), QStringLiteral("webhookTest"),
                                  QStringLiteral("webhookEdit"), QStringLiteral("webhookDelete")}));
  QTest::keyClick(list, Qt::Key_Return);
  test_support::drainEvents();
  EXPECT_EQ(list->expandedRow(), -1);
}

// The cards' rounded box is drawn from straight runs and a corner sample:
// each pixel of its edge is the one the antialiased rounded path would give,
// on a collapsed card and on the open one (a box taller than the runs it is
// filled in).
TEST_F(WebhooksPageTest, TheCardsBoxIsTheRoundedPathsBox) {
  QList<WebhookCardRow> rows;
  for (const QString& id : {QStringLiteral("hook-open"), QStringLiteral("hook-shut")}) {
    WebhookCardRow row;
    row.key = id;
    row.webhook.id = id;
    row.webhook.name = QStringLiteral("Box");
    row.webhook.url = QStringLiteral("https://hooks.example.dz/box");
    row.webhook.events = {quelva::WebhookEvent::orderCreated};
    row.look.integrationOn = true;
    rows.append(row);
  }
  auto* list = new WebhookCardList;
  window.layout()->addWidget(list);
  window.show();
  list->setRows(rows);
  ASSERT_TRUE(list->expand(0));
  test_support::drainEvents();
  const QImage drawn = list->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  const int gap = UiScale::instance().px(8);
  for (const int row : {0, 1}) {
    const QRect card = list->visualRect(list->model()->index(row, 0)).adjusted(0, 0, 0, -gap);
    ASSERT_GT(card.height(), 40);
    ASSERT_TRUE(drawn.rect().contains(card));
    QImage expected(card.size(), QImage::Format_ARGB32);
    expected.fill(drawn.pixelColor(card.topLeft()));
    {
      QPainter painter(&expected);
      painter.setRenderHint(QPainter::Antialiasing);
      const Theme& theme = currentTheme();
      const qreal radius = UiScale::instance().px(12);
      QPainterPath path;
      path.addRoundedRect(QRectF(expected.rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
      painter.fillPath(path, theme.colorScheme.surface);
      painter.setPen(QPen(theme.colorScheme.outlineVariant, 1));
      painter.drawPath(path);
    }
    // The ring inside the card's content margins holds nothing but the box.
    const int side = 10;
    const int band = 8;
    int wrong = 0;
    for (int y = 0; y < card.height(); ++y)
      for (int x = 0; x < card.width(); ++x) {
        if (x >= side && x < card.width() - side && y >= band && y < card.height() - band) continue;
        const QColor a = drawn.pixelColor(card.left() + x, card.top() + y);
        const QColor b = expected.pixelColor(x, y);
        if (std::abs(a.red() - b.red()) > 2 || std::abs(a.green() - b.green()) > 2 || std::abs(a.blue() - b.blue()) > 2)
          ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "row " << row << ", " << card.width() << "x" << card.height();
  }
  EXPECT_GT(list->visualRect(list->model()->index(0, 0)).height(), list->visualRect(list->model()->index(1, 0)).height());
  delete list;
}

TEST_F(WebhooksPageTest, TheHubCardLeadsToThePageAndItsDisconnectKeepsTheOthers) {
  openStore(kAtlas);
  QStringList went;
  QWidget* card = webhooksCard(*holder, *holder->state().store, [&](const QString& to) { went.append(to); });
  window.layout()->addWidget(card);
  window.show();
  test_support::drainEvents();
  EXPECT_FALSE(shown(QStringLiteral("webhooksCardConnect")));
  press(QStringLiteral("webhooksCardSettings"));
  EXPECT_EQ(went, QStringList{QStringLiteral("/stores/sto_atlas01/integrations/webhooks")});
  press(QStringLiteral("webhooksCardDisconnect"));
  press(QStringLiteral("confirmDialogConfirm"));
  ASSERT_TRUE(waitUntil([&] { return !puts().isEmpty(); }));
  const Json body = Json::parse(puts().last().body.toStdString());
  EXPECT_FALSE(body["integrations"].contains("webhooks"));
  EXPECT_TRUE(body["integrations"].contains("googleSheet"));
  EXPECT_TRUE(waitUntil([&] { return holder->state().store && !holder->state().store->integrations.webhooks; }));
  delete card;
}

}  // namespace
}  // namespace ravureda

// The catalogue feed dialog against the test double: the chosen platform's
// key goes out; a reply for a platform the merchant left is dropped; the
// link is opened only as an http or https address, and an empty one is
// neither opened nor copied.

namespace ravureda {
namespace {

using integrations_testing::kAtlas;
using test_support::waitUntil;

class CatalogLauncher final : public UrlLauncher {
 public:
  bool open(const QUrl& url) override {
    opened.append(url);
    return true;
  }
  QList<QUrl> opened;
};

class CatalogClipboard final : public ClipboardService {
 public:
  void setText(const QString& text) override { copied.append(text); }
  [[nodiscard]] QString text() const override { return copied.value(copied.size() - 1); }
  QStringList copied;
};

class CatalogCsvDialogTest : public integrations_testing::SignedInStoreTest {
 protected:
  void SetUp() override {
    SignedInStoreTest::SetUp();
    test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
    window.resize(900, 800);
    window.show();
    store.id = kAtlas;
    CatalogCsvServices services = platformCatalogCsvServices(quelva::qv().actions());
    services.launcher = &launcher;
    services.clipboard = &clipboard;
    shown = showCatalogCsvDialog(&window, store, QStringLiteral("tiktok"), services);
    dialog = shown->findChild<CatalogCsvDialog*>();
  }
  void TearDown() override {
    SnackBarQueue::instance().clear();
    resetApplicationLocale();
    SignedInStoreTest::TearDown();
  }
  static QString snackText() {
    SnackBarView* view = SnackBarQueue::instance().current();
    if (view == nullptr || view->content() == nullptr) return {};
    if (auto* label = qobject_cast<QLabel*>(view->content())) return label->text();
    auto* label = view->content()->findChild<QLabel*>();
    return label ? label->text() : QString();
  }
  void answer(QByteArray body, std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
    fake_platform::Override reply = fake_platform::Override::reply(200, std::move(body), 1);
    reply.delay = delay;
    server().overrideRoute("POST", kPath, reply);
  }
  void generateAndWait() {
    dialog->generate();
    ASSERT_TRUE(waitUntil([&] { return !dialog->isLoading(); }));
  }

  const QString kPath = QStringLiteral("/v1/actions/generateCatalogCsv");
  QWidget window;
  quelva::Store store;
  CatalogLauncher launcher;
  CatalogClipboard clipboard;
  IconDialog* shown = nullptr;
  CatalogCsvDialog* dialog = nullptr;
};

TEST_F(CatalogCsvDialogTest, SendsTheChosenPlatformAndShowsTheLinkWithItsNote) {
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->selectedPlatform(), QStringLiteral("tiktok"));
  dialog->selectPlatform(QStringLiteral("both"));
  generateAndWait();
  EXPECT_EQ(server().lastRequest("POST", kPath)->body, R"({"storeId":"sto_atlas01","platform":"both"})");
  ASSERT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("catalogLink")));
  EXPECT_TRUE(dialog->findChild<QWidget*>(QStringLiteral("catalogDescription")));
  dialog->openLink();
  ASSERT_EQ(launcher.opened.size(), 1);
  EXPECT_TRUE(launcher.opened.first().toString().endsWith(QStringLiteral("/storage/catalog/sto_atlas01-both.csv")));
  dialog->copyLink();
  EXPECT_EQ(clipboard.copied.size(), 1);

  // Without a note the box shows none; another platform clears the box.
  answer(R"({"downloadUrl":"https://cdn.example.dz/feed.csv"})");
  generateAndWait();
  EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("catalogDescription")));
  dialog->selectPlatform(QStringLiteral("facebook"));
  EXPECT_FALSE(dialog->result());
  EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("catalogResult")));
}

// The link's lines all show in French on a window too short for the whole
// dialog, whichever monospace face the machine gives for "monospace": the
// content scrolls instead of squeezing the link (how many lines the link
// wraps into depends on the face; with one face more its last line was cut).
TEST_F(CatalogCsvDialogTest, TheLinkShowsWholeWhateverMonospaceFaceTheMachineHas) {
  shown->dismiss();
  test_support::runTask(LocaleSettings::instance().setLocale(AppLocale::fr));
  window.resize(420, 560);
  for (const char* face : {"DejaVu Sans Mono", "JetBrains Mono"}) {
    SCOPED_TRACE(face);
    QFont::removeSubstitutions(QStringLiteral("monospace"));
    QFont::insertSubstitution(QStringLiteral("monospace"), QString::fromLatin1(face));
    CatalogCsvServices services = platformCatalogCsvServices(quelva::qv().actions());
    services.launcher = &launcher;
    services.clipboard = &clipboard;
    IconDialog* narrow = showCatalogCsvDialog(&window, store, QStringLiteral("facebook"), services);
    auto* catalog = narrow->findChild<CatalogCsvDialog*>();
    catalog->generate();
    ASSERT_TRUE(waitUntil([&] { return !catalog->isLoading() && catalog->findChild<QLabel*>(QStringLiteral("catalogLink")); }));
    test_support::drainEvents();
    auto* link = catalog->findChild<QLabel*>(QStringLiteral("catalogLink"));
    ASSERT_TRUE(link);
    EXPECT_GE(link->height(), link->heightForWidth(link->width()))
        << QFontInfo(link->font()).family().toStdString() << " " << link->width();
    const QRect onCard(link->mapTo(narrow->card(), QPoint()), link->size());
    EXPECT_TRUE(narrow->card()->rect().contains(onCard));
    test_support::keepScreenshot(window.grab().toImage(),
                                 QStringLiteral("catalog_link_fr_420_") + QString::fromLatin1(face).remove(u' '));
    narrow->dismiss();
    test_support::drainEvents();
  }
  QFont::removeSubstitutions(QStringLiteral("monospace"));
}

TEST_F(CatalogCsvDialogTest, AReplyForThePlatformLeftIsDropped) {
  answer(R"({"downloadUrl":"https://cdn.example.dz/tiktok.csv"})", std::chrono::milliseconds(300));
  dialog->generate();
  ASSERT_TRUE(waitUntil([&] { return server().lastRequest("POST", kPath).has_value(); }));
  dialog->selectPlatform(QStringLiteral("facebook"));
  ASSERT_TRUE(waitUntil([&] { return !dialog->isLoading(); }));
  test_support::drainEvents();
  EXPECT_FALSE(dialog->result());
  EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("catalogResult")));
}

TEST_F(CatalogCsvDialogTest, OnlyAWebAddressIsOpenedAndAnEmptyLinkDoesNothing) {
  answer(R"x({"downloadUrl":"javascript:alert(1)"})x");
  generateAndWait();
  SnackBarQueue::instance().clear();
  dialog->openLink();
  EXPECT_TRUE(launcher.opened.isEmpty());
  EXPECT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("لا يمكن فتح الرابط"); }));

  answer(R"({"description":"No link yet"})");
  generateAndWait();
  SnackBarQueue::instance().clear();
  dialog->openLink();
  dialog->copyLink();
  test_support::drainEvents();
  EXPECT_TRUE(launcher.opened.isEmpty());
  EXPECT_TRUE(clipboard.copied.isEmpty());
  EXPECT_TRUE(snackText().isEmpty());
}

TEST_F(CatalogCsvDialogTest, AFailureKeepsTheLinkShownAndSaysWhy) {
  generateAndWait();
  ASSERT_TRUE(dialog->result());
  server().overrideRoute("POST", kPath, fake_platform::Override::reply(500, QByteArray(R"({"message":"Down"})"), 1));
  SnackBarQueue::instance().clear();
  generateAndWait();
  EXPECT_TRUE(dialog->result());
  EXPECT_TRUE(waitUntil([&] { return snackText().startsWith(QStringLiteral("خطأ في الحصول على رابط التحميل: ")); }));
}

TEST_F(CatalogCsvDialogTest, WithoutAWayToAskTheButtonStaysOffAndNothingIsSent) {
  CatalogCsvServices none;
  none.launcher = &launcher;
  none.clipboard = &clipboard;
  CatalogCsvDialog alone(store.id, QStringLiteral("both"), none);
  auto* get = alone.findChild<QPushButton*>(QStringLiteral("catalogGenerate"));
  ASSERT_TRUE(get);
  EXPECT_FALSE(get->isEnabled());
  alone.generate();
  test_support::drainEvents();
  EXPECT_FALSE(alone.isLoading());
  EXPECT_FALSE(server().lastRequest("POST", kPath).has_value());
}

// Seen in a picture: the platform cards' icon ran into their label (the house
// button rule's least height won), and at 400 wide the dialog ran off the window.
TEST_F(CatalogCsvDialogTest, PlatformCardsHoldTheirIconAboveTheLabelAndTheDialogFitsANarrowWindow) {
  for (const int width : {900, 400}) {
    window.resize(width, 800);
    test_support::drainEvents();
    shown->card()->layout()->activate();
    test_support::drainEvents();
    const QRect card(shown->card()->mapTo(&window, QPoint(0, 0)), shown->card()->size());
    EXPECT_TRUE(QRect(QPoint(0, 0), window.size()).contains(card)) << width << " " << card.x() << "+" << card.width();
    auto* platform = dialog->findChild<QPushButton*>(QStringLiteral("catalogPlatform_tiktok"));
    ASSERT_TRUE(platform);
    auto* icon = platform->findChild<LineIconWidget*>();
    auto* label = platform->findChild<QLabel*>();
    ASSERT_TRUE(icon && label);
    EXPECT_LE(icon->geometry().bottom(), label->geometry().top()) << width;
    EXPECT_LE(label->geometry().bottom(), platform->height()) << width;
  }
}

}  // namespace
}  // namespace ravureda
