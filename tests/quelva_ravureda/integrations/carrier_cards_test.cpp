#include "quelva_ravureda/src/integrations/carrier_cards.h"

#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/widgets/data_integration_cards.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/integrations/yalidine_integration_card.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/stores/stores_test_support.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/ink_span.h"
#include "tests/support/screenshots.h"
#include "tests/support/sample_stores.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using stores_testing::kAtlas;
using test_support::waitUntil;

class CarrierCardsTest : public stores_testing::StoresHolderTest {
 protected:
  void SetUp() override {
    StoresHolderTest::SetUp();
    themes.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
    // The holder's saver, over the test's own repository.
    new IntegrationSaver(*stores, bloc.get());
    // The first store before it connected any carrier.
    test_support::dropStoreCarriers(server(), kAtlas);
    send(stores_event::Find{kAtlas});
    window.resize(420, 900);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(deliveryServiceCards(*bloc, quelva::qv().client().baseUrl().toString()));
    window.show();
  }
  void TearDown() override {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != &window) top->close();
    resetApplicationLocale();
    resetApplicationLook();
    StoresHolderTest::TearDown();
  }
  [[nodiscard]] QWidget* card(const char* name) { return window.findChild<QWidget*>(QString::fromLatin1(name)); }
  [[nodiscard]] FormDialog* dialog() { return window.findChild<FormDialog*>(); }

  // Opens the Procolis dialog from the card's connect button and fills it.
  void fillProcolis(const QString& key, const QString& token) {
    QWidget* procolis = card("procolisIntegrationCard");
    ASSERT_TRUE(procolis);
    auto* connect = procolis->findChild<QPushButton*>(QStringLiteral("integrationAction"));
    ASSERT_TRUE(connect);
    common_views_test::pressOnScreen(connect);
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    dialog()->findChild<FormTextField*>(QStringLiteral("carrierFirstField"))->edit()->setText(key);
    dialog()->findChild<FormTextField*>(QStringLiteral("carrierSecondField"))->edit()->setText(token);
  }

  ThemeController themes{UiScale::instance()};
  QWidget window;
};

// The save waits for the platform: the dialog closes only once the store
// holds the entry, kept as typed, and a new connection stays off.
TEST_F(CarrierCardsTest, ProcolisSaveClosesAfterTheReply) {
  fillProcolis(QStringLiteral(" pk "), QStringLiteral("pt"));
  QPointer<FormDialog> open(dialog());
  open->shell().submit();
  ASSERT_TRUE(waitUntil([&] { return open.isNull() || !open->isVisible(); }));
  const fake_platform::Json stored =
      server().record(fake_platform::FakePlatform::kStores, kAtlas)["integrations"]["procolis"];
  EXPECT_EQ(stored["key"], " pk ");
  EXPECT_EQ(stored["active"], false);
  EXPECT_EQ(stored["metadata"], fake_platform::Json::object());
  // The card follows the holder: connected now, so no connect button.
  ASSERT_TRUE(waitUntil([&] {
    QWidget* procolis = card("procolisIntegrationCard");
    return procolis && !procolis->findChild<QPushButton*>(QStringLiteral("integrationAction"));
  }));
}

// A refused save is shown in the dialog, which stays open with what was typed.
TEST_F(CarrierCardsTest, ProcolisSaveFailureKeepsTheDialog) {
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}, 1));
  fillProcolis(QStringLiteral("pk"), QStringLiteral("pt"));
  FormDialog* open = dialog();
  open->shell().submit();
  ASSERT_TRUE(waitUntil([&] { return open->shell().status() == FutureStatus::error; }));
  EXPECT_TRUE(open->isVisible());
  EXPECT_EQ(open->findChild<FormTextField*>(QStringLiteral("carrierFirstField"))->text(), QStringLiteral("pk"));
  EXPECT_FALSE(server().record(fake_platform::FakePlatform::kStores, kAtlas)["integrations"].contains("procolis"));
}

TEST_F(CarrierCardsTest, BlankSecretsAreRefused) {
  fillProcolis(QStringLiteral("   "), QString());
  dialog()->shell().submit();
  test_support::drainEvents();
  EXPECT_FALSE(dialog()->findChild<FormTextField*>(QStringLiteral("carrierFirstField"))->message().isEmpty());
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas).isEmpty());
}

// Pictures of the cards for a person to look at.
TEST_F(CarrierCardsTest, Pictures) {
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    window.setLayoutDirection(locale == AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight);
    test_support::drainEvents();
    for (const int width : {420, 1400}) {
      window.resize(width, 900);
      test_support::drainEvents();
      test_support::keepScreenshot(window.grab().toImage(),
                                   QStringLiteral("carrier_cards_%1_%2").arg(width).arg(locale == AppLocale::ar ? "ar" : "en"));
    }
  }
}

// Every carrier's overview panel on a 480-pixel window, in each language:
// each action shows its whole label, and lies whole inside the panel.
class CarrierPanelsFitTest : public stores_testing::StoresHolderTest,
                             public ::testing::WithParamInterface<AppLocale> {
 protected:
  void SetUp() override {
    StoresHolderTest::SetUp();
    themes.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
    new IntegrationSaver(*stores, bloc.get());
    test_support::runTask(LocaleSettings::instance().setLocale(GetParam()));
    window.setLayoutDirection(GetParam() == AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight);
    // The first store holds every carrier.
    send(stores_event::Find{kAtlas});
    window.resize(480, 900);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(deliveryServiceCards(*bloc, quelva::qv().client().baseUrl().toString()));
    column->addWidget(orderdzIntegrationCard(*bloc, *bloc->state().store));
    window.show();
    test_support::drainEvents();
  }
  void TearDown() override {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != &window) top->close();
    resetApplicationLocale();
    resetApplicationLook();
    StoresHolderTest::TearDown();
  }

  // Presses `card` beside its buttons, as a person opens its panel, and
  // waits for the panel to stand in place; null when none opens.
  static PanelRoute* openPanelOf(IntegrationCard* card, QWidget& within) {
    common_views_test::pressOnScreen(card, QPoint(card->width() / 2, card->height() - 4));
    QPointer<PanelRoute> route;
    const bool open = waitUntil([&] {
      for (PanelRoute* shown : within.findChildren<PanelRoute*>())
        if (!shown->isClosed()) route = shown;
      return route != nullptr && route->entryOffset() == 0;
    });
    test_support::drainEvents();
    return open ? route.data() : nullptr;
  }

  ThemeController themes{UiScale::instance()};
  QWidget window;
};

// Every carrier card's title stands where its line starts, under the logo:
// at the right in Arabic though it is a Latin name ("Maystro", "ZR
// Express"), at the left in English and French.
TEST_P(CarrierPanelsFitTest, EveryCardsTitleStandsAtTheStartOfItsLine) {
  const QList<IntegrationCard*> cards = window.findChildren<IntegrationCard*>();
  ASSERT_GE(cards.size(), 9);
  for (IntegrationCard* card : cards) {
    auto* title = card->findChild<QLabel*>(QStringLiteral("integrationTitle"));
    ASSERT_TRUE(title);
    SCOPED_TRACE(title->text().toStdString());
    const auto columns = test_support::inkColumns(*title);
    ASSERT_TRUE(columns);
    const int freeLeft = columns->first;
    const int freeRight = title->width() - 1 - columns->second;
    if (GetParam() == AppLocale::ar) {
      EXPECT_TRUE(test_support::inkStandsRight(*title)) << freeLeft << " px free at the left, " << freeRight << " at the right";
    } else {
      EXPECT_LE(freeLeft, 6);
      EXPECT_GT(freeRight, freeLeft);
    }
  }
}

TEST_P(CarrierPanelsFitTest, EveryActionFitsItsButton) {
  for (const char* name : {"yalidineIntegrationCard", "zrexpressIntegrationCard", "ecotrackIntegrationCard",
                           "maystroIntegrationCard", "procolisIntegrationCard", "noestIntegrationCard",
                           "zimouIntegrationCard", "ecomanagerIntegrationCard", "orderdzCard"}) {
    SCOPED_TRACE(name);
    QWidget* host = window.findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_TRUE(host);
    auto* card = host->findChild<IntegrationCard*>();
    ASSERT_TRUE(card);
    // A tap beside the card's buttons opens its panel.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() - 4));
    QPointer<PanelRoute> route;
    ASSERT_TRUE(waitUntil([&] {
      for (PanelRoute* open : window.findChildren<PanelRoute*>())
        if (!open->isClosed()) route = open;
      return route != nullptr;
    }));
    test_support::drainEvents();
    int actions = 0;
    for (QPushButton* button : route->findChildren<QPushButton*>()) {
      if (!button->isVisibleTo(route) || button->text().isEmpty()) continue;
      ++actions;
      SCOPED_TRACE(button->text().toStdString());
      EXPECT_GE(button->width(), button->sizeHint().width()) << "the label is cut";
      // Whole inside every frame around it, so that none clips it.
      for (QWidget* frame = button->parentWidget(); frame && frame != route->parentWidget();
           frame = frame->parentWidget()) {
        const QRect inFrame(button->mapTo(frame, QPoint(0, 0)), button->size());
        EXPECT_TRUE(frame->rect().contains(inFrame)) << frame->metaObject()->className() << " "
                                                     << frame->objectName().toStdString();
      }
    }
    // The panels' tiles name their actions in one line each.
    for (QLabel* title : route->findChildren<QLabel*>(QStringLiteral("integrationTileTitle"))) {
      SCOPED_TRACE(title->text().toStdString());
      EXPECT_GE(title->width(), title->sizeHint().width()) << "the tile's title is cut";
    }
    EXPECT_GE(actions, 2) << "a connected carrier's panel offers its actions";
    route->dismiss();
    test_support::drainEvents();
  }
}

// Every carrier's overview panel at a telephone's, a small and a wide
// width: a tile's subtitle shows what its height holds, whole or ending in
// an ellipsis, never lines cut off below; the Ecotrack copy warning (the
// rates are replaced: back up first) is read whole.
TEST_P(CarrierPanelsFitTest, EveryTileSubtitleShowsWholeOrEndsInAnEllipsis) {
  const QString warning = LocaleSettings::instance().currentTranslations().app().integrations().ecotrack()
                              .ratesCopiedCurrentStore();
  for (const int width : {352, 420, 600}) {
    window.resize(width, 900);
    test_support::drainEvents();
    for (const char* name : {"yalidineIntegrationCard", "zrexpressIntegrationCard", "ecotrackIntegrationCard",
                             "maystroIntegrationCard", "procolisIntegrationCard", "noestIntegrationCard",
                             "zimouIntegrationCard", "ecomanagerIntegrationCard", "orderdzCard"}) {
      SCOPED_TRACE(testing::Message() << name << " at " << width);
      QWidget* host = window.findChild<QWidget*>(QString::fromLatin1(name));
      ASSERT_TRUE(host);
      auto* card = host->findChild<IntegrationCard*>();
      ASSERT_TRUE(card);
      QPointer<PanelRoute> route = openPanelOf(card, window);
      ASSERT_TRUE(route);
      bool warned = false;
      for (QLabel* sub : route->findChildren<QLabel*>(QStringLiteral("integrationTileSubtitle"))) {
        if (!sub->isVisibleTo(route)) continue;
        SCOPED_TRACE(sub->text().toStdString());
        // The lines the label draws at its width, against the height it has.
        const QRect inside = sub->contentsRect();
        const QRect drawn =
            sub->fontMetrics().boundingRect(QRect(0, 0, inside.width(), 100000), Qt::TextWordWrap, sub->text());
        EXPECT_LE(drawn.height(), inside.height()) << "lines cut off below the label";
        // Sideways inside the panel (a column taller than it scrolls).
        const int left = sub->mapTo(route, QPoint()).x();
        EXPECT_TRUE(left >= 0 && left + sub->width() <= route->width()) << "the subtitle runs out of the panel";
        if (sub->text() == warning) warned = true;
      }
      if (QString::fromLatin1(name) == QStringLiteral("ecotrackIntegrationCard"))
        EXPECT_TRUE(warned) << "the copy warning is not shown whole";
      route->dismiss();
      test_support::drainEvents();
    }
  }
}

// At 420 wide the Ecotrack overview's column, taller than the sheet, scrolls:
// its header keeps the height of its lines (the title, the description
// wrapped whole), and scrolling brings its last tile into view.
TEST_P(CarrierPanelsFitTest, TheEcotrackOverviewScrollsAndKeepsItsHeaderWholeAt420) {
  // A phone-sized window whose cards scroll: the sheet is bounded by its
  // height.
  QWidget phone;
  phone.setLayoutDirection(window.layoutDirection());
  phone.resize(420, 640);
  auto* cards = new QScrollArea;
  cards->setWidgetResizable(true);
  cards->setWidget(deliveryServiceCards(*bloc, quelva::qv().client().baseUrl().toString()));
  auto* column = new QVBoxLayout(&phone);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(cards);
  phone.show();
  test_support::drainEvents();
  QWidget* host = cards->widget()->findChild<QWidget*>(QStringLiteral("ecotrackIntegrationCard"));
  ASSERT_TRUE(host);
  auto* card = host->findChild<IntegrationCard*>();
  ASSERT_TRUE(card);
  cards->ensureWidgetVisible(card, 0, 0);
  test_support::drainEvents();
  QPointer<PanelRoute> route = openPanelOf(card, phone);
  ASSERT_TRUE(route);
  auto* header = route->findChild<IntegrationHeader*>();
  ASSERT_TRUE(header);
  for (QLabel* line : header->findChildren<QLabel*>()) {
    if (!line->isVisibleTo(route) || line->text().isEmpty()) continue;
    SCOPED_TRACE(line->text().toStdString());
    const int needed = line->wordWrap() ? line->heightForWidth(line->width()) : line->sizeHint().height();
    EXPECT_GE(line->height(), needed) << "the header's line is cut";
    EXPECT_GE(line->width(), line->wordWrap() ? 0 : line->sizeHint().width()) << "the header's line is cut";
  }
  QScrollArea* scroll = nullptr;
  for (QWidget* up = header->parentWidget(); up && !scroll; up = up->parentWidget()) scroll = qobject_cast<QScrollArea*>(up);
  ASSERT_TRUE(scroll) << "the column has no scroll area";
  QList<IntegrationActionTile*> tiles = route->findChildren<IntegrationActionTile*>();
  ASSERT_FALSE(tiles.isEmpty());
  IntegrationActionTile* last = tiles.last();
  for (IntegrationActionTile* tile : tiles)
    if (tile->mapTo(scroll->widget(), QPoint()).y() > last->mapTo(scroll->widget(), QPoint()).y()) last = tile;
  scroll->ensureWidgetVisible(last, 0, 0);
  test_support::drainEvents();
  const QRect shown(last->mapTo(scroll->viewport(), QPoint()), last->size());
  EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << "the last tile cannot be scrolled to";
  test_support::keepScreenshot(phone.grab().toImage(),
                               QStringLiteral("ecotrack_overview_420_%1")
                                   .arg(GetParam() == AppLocale::ar ? "ar" : GetParam() == AppLocale::en ? "en" : "fr"));
  route->dismiss();
  test_support::drainEvents();
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, CarrierPanelsFitTest,
                         ::testing::Values(AppLocale::ar, AppLocale::en, AppLocale::fr),
                         [](const ::testing::TestParamInfo<AppLocale>& info) {
                           return std::string(info.param == AppLocale::ar   ? "ar"
                                              : info.param == AppLocale::en ? "en"
                                                                            : "fr");
                         });

}  // namespace
}  // namespace ravureda

namespace ravureda {
namespace {

using stores_testing::kAtlas;
using stores_testing::kSahel;
using test_support::waitUntil;

TEST(YalidineWebhook, AddressFollowsTheApiBaseWithTheIdAsOneSegment) {
  EXPECT_EQ(yalidineWebhookUrl(QStringLiteral("https://api.example/v1"), QStringLiteral("sto_1")),
            QStringLiteral("https://api.example/v1/stores/sto_1/integrations/yalidine/webhook"));
  EXPECT_EQ(yalidineWebhookUrl(QStringLiteral("https://api.example/v1/"), QStringLiteral("a/b?c")),
            QStringLiteral("https://api.example/v1/stores/a%2Fb%3Fc/integrations/yalidine/webhook"));
}

class YalidineCardTest : public CarrierCardsTest {};

// A store without an entry opens on GuepEX, wilaya 9, service off; the saved
// entry keeps the digits as typed and the state as text.
TEST_F(YalidineCardTest, NewConnectionDefaultsAndSave) {
  auto* connect = card("yalidineIntegrationCard")->findChild<QPushButton*>(QStringLiteral("integrationAction"));
  ASSERT_TRUE(connect);
  common_views_test::pressOnScreen(connect);
  ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
  FormDialog* open = dialog();
  EXPECT_EQ(open->findChild<QComboBox*>(QStringLiteral("yalidineAgent"))->currentText(), QStringLiteral("GuepEX"));
  EXPECT_EQ(open->findChild<QComboBox*>(QStringLiteral("yalidineState"))->currentData().toInt(), 9);
  EXPECT_FALSE(open->findChild<QCheckBox*>(QStringLiteral("yalidineActive"))->isChecked());
  open->findChild<FormTextField*>(QStringLiteral("yalidineAppId"))->edit()->setText(QStringLiteral("abc"));
  open->findChild<FormTextField*>(QStringLiteral("yalidineApiKey"))->edit()->setText(QStringLiteral("key"));
  open->shell().submit();
  test_support::drainEvents();
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas).isEmpty());
  open->findChild<FormTextField*>(QStringLiteral("yalidineAppId"))->edit()->setText(QStringLiteral("0123"));
  QPointer<FormDialog> guard(open);
  open->shell().submit();
  ASSERT_TRUE(waitUntil([&] { return guard.isNull() || !guard->isVisible(); }));
  const fake_platform::Json stored =
      server().record(fake_platform::FakePlatform::kStores, kAtlas)["integrations"]["yalidine"];
  EXPECT_EQ(stored["id"], "0123");
  EXPECT_EQ(stored["agent"], "guepex");
  EXPECT_EQ(stored["active"], false);
  EXPECT_EQ(stored["metadata"]["state"], "9");
}

}  // namespace
}  // namespace ravureda
