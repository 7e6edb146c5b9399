// The usual hub card over the stores holder and the test double: connect
// button or trailing actions by the store's state, the overview panel whose
// body follows the holder while its foot row keeps the state it opened
// with, and the confirmed disconnect through the saver, awaited, whose
// failure is shown and changes nothing.

#include "quelva_ravureda/src/integrations/integration_card_pattern.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/carrier_card_kit.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/i18n/visible_texts.h"
#include "tests/quelva_ravureda/stores/stores_test_support.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/screenshots.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using stores_testing::kAtlas;
using test_support::waitUntil;

// Each test follows one order: openStore() writes a record to the fake server and loads it into
// the holder, then showCard() builds a card from the holder's state. showCard() dereferences
// state().store, so it cannot come first. The tests pass pattern() again to the panel and
// disconnect functions, so the card, panel and dialog share object names and callbacks.
class IntegrationCardPatternTest : public stores_testing::StoresHolderTest {
 protected:
  void SetUp() override {
    StoresHolderTest::SetUp();
    themes.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
    // The pointer is not kept: the disconnect tests pass the holder alone, never the saver.
    new IntegrationSaver(*stores, bloc.get());
    window.resize(1400, 900);
    column = new QVBoxLayout(&window);
    // The stretch has to stay the last item, because showCard() inserts at count() - 1. With only
    // the stretch that is index 0, and with one card already there it is index 1, so cards stack
    // from the top in the order they were added.
    column->addStretch();
    window.show();
  }
  // The snack bar queue, locale and look outlive a single test, so each is put back here; the
  // language test, for one, ends in Arabic. The base class is torn down last, the reverse of
  // SetUp().
  void TearDown() override {
    // A test stopped by a failed ASSERT can leave a dialog open, and find() searches the top-level
    // widgets, so the next test could pick up the wrong button. The fixture's own window is spared
    // because it is a member and goes with the fixture.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != &window) top->close();
    SnackBarQueue::instance().clear();
    resetApplicationLocale();
    resetApplicationLook();
    StoresHolderTest::TearDown();
  }

  // Opens the store with (or without) its analytics entry.
  void openStore(bool connected) {
    // The stored record is edited rather than built anew, so the store's other fields and
    // integrations stay as they were. Both branches set the entry explicitly, which makes the
    // result independent of what the record held before.
    fake_platform::Json record = server().record(fake_platform::FakePlatform::kStores, kAtlas);
    if (connected)
      record["integrations"]["googleAnalytics"] = {{"id", "G-TEST1"}, {"active", true}};
    else
      record["integrations"].erase("googleAnalytics");
    server().putRecord(fake_platform::FakePlatform::kStores, record);
    // The record has to be on the server before the holder is asked to find it. The check that
    // follows does not wait, so the store is expected to be in the state once send() returns.
    send(stores_event::Find{kAtlas});
    ASSERT_TRUE(state().store);
  }

  // Builds a fresh pattern at each call. The objectName is the prefix of the names the tests look
  // up: "analyticsCard" gives "analyticsCardDisconnect", "analyticsCardPanelConnect" and
  // "analyticsCardFootSettings". openSettings captures the fixture, so no copy of the pattern may
  // run it after the fixture is gone.
  IntegrationCardPattern pattern() {
    IntegrationCardPattern made;
    made.objectName = QStringLiteral("analyticsCard");
    made.title = QStringLiteral("Google Analytics");
    made.description = QStringLiteral("Measure your store's visits");
    // Being connected means that the entry exists; its active flag plays no part. As a function of
    // the store it can be asked again for a newer store, which the panel's body needs.
    made.connected = [](const quelva::Store& store) { return store.integrations.googleAnalytics.has_value(); };
    made.logo = [](const quelva::Store& store) {
      return carrierMark(QStringLiteral("Google Analytics"),
                         store.integrations.googleAnalytics ? QColor(Qt::blue) : QColor(Qt::gray));
    };
    made.connectLabel = QStringLiteral("Connect My Store");
    made.settingsLabel = QStringLiteral("Settings");
    made.disconnectLabel = QStringLiteral("Disconnect");
    made.tileSubtitle = QStringLiteral("Enable Google Analytics service");
    made.disconnectQuestion = QStringLiteral("Do you want to disconnect Google Analytics service from your store?");
    // Drops this one entry and leaves the other integrations in the object alone.
    made.remove = [](quelva::StoreIntegrations& integrations) { integrations.googleAnalytics.reset(); };
    made.disconnectedText = QStringLiteral("Disconnected");
    // Only counts, so a test can tell how many times the settings were asked for, whichever button
    // or tile led there.
    made.openSettings = [this](QWidget*, const quelva::Store&) { ++settingsOpened; };
    made.logPrefix = QStringLiteral("Google Analytics:");
    return made;
  }
  // Returns the card after pending events have run, so that its layout is settled when a test
  // reads sizes or clicks at a position.
  QWidget* showCard() {
    QWidget* card = integrationPatternCard(*bloc, *state().store, pattern());
    column->insertWidget(column->count() - 1, card);
    test_support::drainEvents();
    return card;
  }
  // Searches the top-level windows, since a dialog may be a window of its own, and returns null
  // when nothing visible matches. The type must fit as well as the name: a tile or label needs
  // find<QWidget> or find<QLabel>, because the default matches push buttons alone.
  template <typename T = QPushButton>
  T* find(const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* found = top->findChild<T*>(QString::fromLatin1(name)); found && found->isVisible()) return found;
    return nullptr;
  }
  // Waits for the dialog before clicking. If it does not appear, the ASSERT leaves this helper
  // before a null button reaches mouseClick().
  void confirm() {
    ASSERT_TRUE(waitUntil([&] { return find("confirmDialogConfirm") != nullptr; }));
    QTest::mouseClick(find("confirmDialogConfirm"), Qt::LeftButton);
  }
  // Reads the server's record and not the holder's state, so it tells whether a save reached the
  // platform.
  bool storedConnected() {
    return server().record(fake_platform::FakePlatform::kStores, kAtlas)["integrations"].contains("googleAnalytics");
  }

  // Declared before the window and therefore destroyed after it: the theme controller is still
  // there while the window's widgets are taken down.
  ThemeController themes{UiScale::instance()};
  QWidget window;
  QVBoxLayout* column = nullptr;
  int settingsOpened = 0;
};

TEST_F(IntegrationCardPatternTest, NotConnectedOffersConnectAndAPanelWithoutFoot) {
  openStore(false);
  QWidget* card = showCard();
  auto* integration = card->findChild<IntegrationCard*>();
  ASSERT_TRUE(integration);
  // The least height is 180 in design units, so it goes through the current scale before it is
  // compared with real pixels.
  EXPECT_GE(integration->height(), UiScale::instance().px(180));
  ASSERT_TRUE(integration->actionButton());
  EXPECT_FALSE(card->findChild<QPushButton*>(QStringLiteral("analyticsCardDisconnect")));
  common_views_test::pressOnScreen(integration->actionButton());
  EXPECT_EQ(settingsOpened, 1);

  // Clicks the card's body, halfway across and 10 pixels above the bottom edge, to stay off the
  // connect button: on a card 180 high, y is 170. The body opens the panel, whereas the button
  // goes straight to the settings.
  QTest::mouseClick(integration, Qt::LeftButton, {}, QPoint(integration->width() / 2, integration->height() - 10));
  ASSERT_TRUE(waitUntil([&] { return find("analyticsCardPanelConnect") != nullptr; }));
  EXPECT_FALSE(find<QLabel>("integrationEnabledBadge"));
  EXPECT_FALSE(find("analyticsCardFootDisconnect"));
  auto* content = window.findChild<StandardPanelContent*>();
  ASSERT_TRUE(content);
  EXPECT_FALSE(content->actionRow());
  // The panel's connect closes it, then opens the settings.
  QTest::mouseClick(find("analyticsCardPanelConnect"), Qt::LeftButton);
  // The count is 2 because the card's own button already ran the settings once.
  EXPECT_EQ(settingsOpened, 2);
  // Closing is awaited, as the route may stay in the window for a while after the click.
  EXPECT_TRUE(waitUntil([&] { return window.findChild<PanelRoute*>() == nullptr; }));
}

// The body follows the holder; the foot row stays as the panel opened.
TEST_F(IntegrationCardPatternTest, ConnectedPanelFollowsTheStoreButKeepsItsFoot) {
  openStore(true);
  QWidget* card = showCard();
  auto* integration = card->findChild<IntegrationCard*>();
  ASSERT_TRUE(integration);
  EXPECT_FALSE(integration->actionButton());
  ASSERT_TRUE(card->findChild<QPushButton*>(QStringLiteral("analyticsCardSettings")));
  ASSERT_TRUE(card->findChild<QPushButton*>(QStringLiteral("analyticsCardDisconnect")));
  // Opens the panel directly instead of by a click. The store passed is the state it opens with,
  // while the holder lets the body follow later changes.
  showIntegrationPatternPanel(card, *bloc, *state().store, pattern());
  ASSERT_TRUE(waitUntil([&] { return find<QWidget>("analyticsCardTile") != nullptr; }));
  EXPECT_TRUE(find<QLabel>("integrationEnabledBadge"));
  ASSERT_TRUE(find("analyticsCardFootSettings"));
  ASSERT_TRUE(find("analyticsCardFootDisconnect"));
  // Waits until the panel has finished sliding in, so that the screenshot and the click on the
  // tile meet it at rest.
  ASSERT_TRUE(waitUntil([&] {
    auto* panel = window.findChild<PanelRoute*>();
    return panel && panel->entryOffset() <= 0.0;
  }));
  test_support::keepScreenshot(window.grab().toImage(), QStringLiteral("integration_pattern_panel_1400_en"));
  QTest::mouseClick(find<QWidget>("analyticsCardTile"), Qt::LeftButton);
  EXPECT_EQ(settingsOpened, 1);

  // Removes the entry from a copy and puts that copy in the holder. The server's record is not
  // touched here, so the change in the body can only come from the holder.
  quelva::Store gone = *state().store;
  gone.integrations.googleAnalytics.reset();
  send(stores_event::Set{gone});
  ASSERT_TRUE(waitUntil([&] { return find("analyticsCardPanelConnect") != nullptr; }));
  EXPECT_FALSE(find<QWidget>("analyticsCardTile"));
  EXPECT_FALSE(find<QLabel>("integrationEnabledBadge"));
  // The foot's disconnect button is still shown although the entry is gone, since the foot is not
  // rebuilt with the body.
  EXPECT_TRUE(find("analyticsCardFootDisconnect"));
}

// A refused disconnect reaches the merchant in the current language and
// changes nothing; a passed one removes the entry alone from the body.
TEST_F(IntegrationCardPatternTest, DisconnectWaitsForThePlatformAndShowsItsFailure) {
  openStore(true);
  QWidget* card = showCard();
  // Nothing lifts this override before the second disconnect, which is expected to pass, so it has
  // to end after one reply.
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}, 1));
  // Empty means that the callback has not run yet, which a plain bool could not tell apart from a
  // disconnect that failed.
  std::optional<bool> outcome;
  confirmIntegrationDisconnect(card, *bloc, kAtlas, pattern(), [&](bool removed) { outcome = removed; });
  confirm();
  ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
  EXPECT_FALSE(*outcome);
  const QString shown = common_views_test::shownSnackText();
  // The failure must be shown as a readable message: neither the success text nor the name of the
  // error type.
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_NE(shown, QStringLiteral("Disconnected"));
  EXPECT_FALSE(shown.contains(QStringLiteral("HttpError")));
  // The refusal is checked in three places: the server's record, the holder's state and the card
  // on screen.
  EXPECT_TRUE(storedConnected());
  EXPECT_TRUE(state().store->integrations.googleAnalytics);
  EXPECT_TRUE(card->findChild<QPushButton*>(QStringLiteral("analyticsCardDisconnect")));

  // All three resets matter. A leftover message could be taken for the new one, the refused PUT
  // would make the count below 2, and an outcome still holding false would end the next wait at
  // once.
  SnackBarQueue::instance().clear();
  server().clearRequests();
  outcome.reset();
  confirmIntegrationDisconnect(card, *bloc, kAtlas, pattern(), [&](bool removed) { outcome = removed; });
  confirm();
  ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
  EXPECT_TRUE(*outcome);
  EXPECT_FALSE(storedConnected());
  const auto puts = server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas);
  ASSERT_EQ(puts.size(), 1);
  const fake_platform::Json body = fake_platform::Json::parse(puts.first().body.toStdString());
  // size() counts the top-level keys, so the request carries the integrations alone and cannot
  // overwrite other fields of the store.
  EXPECT_EQ(body.size(), 1U);
  ASSERT_TRUE(body.contains("integrations"));
  EXPECT_FALSE(body["integrations"].contains("googleAnalytics"));
  EXPECT_TRUE(waitUntil([&] { return common_views_test::shownSnackText() == QStringLiteral("Disconnected"); }));
}

// A text of the fixture's own tables, in French or in Arabic as the
// application speaks now.
FormText frenchOrArabic(QString french, QString arabic) {
  // The language is read at each call and not when the text is made, which lets an open panel ask
  // again after a switch. Any locale other than Arabic gives the French text.
  return [french, arabic] { return LocaleSettings::instance().currentLocale() == AppLocale::ar ? arabic : french; };
}

// The texts the open panel shows.
QStringList panelTexts(PanelRoute* panel) { return visible_texts::visibleTextsUnder(*panel); }

// Switched from French to Arabic while open, the two overview panels (the
// pattern's, drawn from the holder, and a carrier's) stay open and show
// every text of theirs and of their frame in Arabic: none stays French.
TEST_F(IntegrationCardPatternTest, AnOpenPanelFollowsASwitchOfLanguage) {
  visible_texts::switchLanguage(AppLocale::fr);
  openStore(true);
  const QStringList french{QStringLiteral("Mesure"), QStringLiteral("Vos visites"), QStringLiteral("Réglages"),
                           QStringLiteral("Déconnecter"), QStringLiteral("Clés"), QStringLiteral("Tester"),
                           QStringLiteral("Un essai")};
  const QStringList arabic{QStringLiteral("القياس"), QStringLiteral("زياراتك"), QStringLiteral("الضبط"),
                           QStringLiteral("فصل"), QStringLiteral("المفاتيح"), QStringLiteral("اختبار"),
                           QStringLiteral("تجربة")};
  // Pairs the two lists by index, so their order must match: word(3) gives "Déconnecter" or "فصل".
  // The returned text holds copies of both strings.
  const auto word = [&](int i) { return frenchOrArabic(french[i], arabic[i]); };
  IntegrationCardPattern words = pattern();
  words.title = word(0);
  words.description = word(1);
  words.settingsLabel = word(2);
  words.disconnectLabel = word(3);
  words.tileSubtitle = word(4);
  IntegrationPatternAction test;
  test.part = QStringLiteral("Test");
  test.icon = LineIcon::send;
  test.title = word(5);
  test.subtitle = word(6);
  test.run = [](QWidget*, const quelva::Store&) {};
  words.actions = {test};
  // Uses the same words as the pattern for its title, description and actions, so one pair of
  // lists serves to check both panels.
  CarrierCardSpec carrier;
  carrier.objectName = QStringLiteral("carrierCard");
  carrier.title = word(0);
  carrier.description = word(1);
  carrier.connected = true;
  carrier.active = true;
  carrier.actions = {{QStringLiteral("carrierSettings"), QStringLiteral("⚙"), word(2), word(2), [](QWidget*) {}},
                     {QStringLiteral("carrierDisconnect"), QStringLiteral("⏻"), word(3), word(3), [](QWidget*) {}, true}};
  QWidget* carrierHost = carrierCard(carrier);
  column->insertWidget(column->count() - 1, carrierHost);
  QWidget* card = showCard();

  // Each panel, with its "Enabled" badge in the language given.
  struct Opener {
    // Returned as a QPointer, which turns null if the panel is destroyed. That is how the loop
    // notices a switch of language that replaces the panel instead of updating it.
    std::function<QPointer<PanelRoute>()> open;
    // Takes the translations as an argument, so the same row gives the French badge before the
    // switch and the Arabic one after it.
    std::function<QString(const Translations&)> badge;
  };
  const Opener openers[] = {
      {[&]() -> QPointer<PanelRoute> { return showIntegrationPatternPanel(card, *bloc, *state().store, words); },
       [](const Translations& texts) { return texts.app().general().enabled(); }},
      {[&]() -> QPointer<PanelRoute> {
         auto* tapped = carrierHost->findChild<IntegrationCard*>();
         // The carrier's panel is reached by a tap on the body of its card, as a user would open
         // it.
         QTest::mouseClick(tapped, Qt::LeftButton, {}, QPoint(tapped->width() / 2, tapped->height() - 10));
         test_support::drainEvents();
         return window.findChild<PanelRoute*>();
       },
       [](const Translations& texts) { return QStringLiteral("✓ ") + texts.g().active(); }}};
  for (const Opener& opener : openers) {
    // The previous round ended in Arabic, so each round has to go back to French before its panel
    // opens.
    visible_texts::switchLanguage(AppLocale::fr);
    // Kept before the switch, because the current translations are Arabic by the time its absence
    // is checked.
    const QString frenchBadge = opener.badge(LocaleSettings::instance().currentTranslations());
    const QPointer<PanelRoute> panel = opener.open();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(waitUntil([&] { return panelTexts(panel).contains(french[0]); }));
    EXPECT_TRUE(panelTexts(panel).contains(frenchBadge)) << panelTexts(panel).join(u'|').toStdString();

    visible_texts::switchLanguage(AppLocale::ar);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isClosed());
    const QStringList shown = panelTexts(panel);
    // All seven French words must be gone, but only the first four Arabic ones are expected here:
    // the last three belong to the pattern's tiles and are checked after the loop.
    for (const QString& text : french)
      EXPECT_FALSE(shown.contains(text)) << text.toStdString() << " stays in " << shown.join(u'|').toStdString();
    for (const QString& text : {arabic[0], arabic[1], arabic[2], arabic[3]})
      EXPECT_TRUE(shown.contains(text)) << text.toStdString() << " not in " << shown.join(u'|').toStdString();
    EXPECT_FALSE(shown.contains(frenchBadge)) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(opener.badge(LocaleSettings::instance().currentTranslations())))
        << shown.join(u'|').toStdString();
    panel->dismiss();
    // The old route must be gone before the next round, whose findChild() could otherwise return
    // it instead of the new panel.
    ASSERT_TRUE(waitUntil([&] { return window.findChild<PanelRoute*>() == nullptr; }));
  }
  // The pattern's tiles (the carrier's panel has none).
  visible_texts::switchLanguage(AppLocale::fr);
  const QPointer<PanelRoute> panel = showIntegrationPatternPanel(card, *bloc, *state().store, words);
  // Waits for the action tile's title, "Tester", so that the tiles are known to be drawn in French
  // before the switch.
  ASSERT_TRUE(waitUntil([&] { return panelTexts(panel).contains(french[5]); }));
  visible_texts::switchLanguage(AppLocale::ar);
  const QStringList shown = panelTexts(panel);
  for (const QString& text : {arabic[4], arabic[5], arabic[6]})
    EXPECT_TRUE(shown.contains(text)) << text.toStdString() << " not in " << shown.join(u'|').toStdString();
}

}  // namespace
}  // namespace ravureda

namespace ravureda {
namespace {

// The tile's title reads as the way on: the large body style at weight 500,
// in the theme's primary colour; a tap runs its action.
TEST(IntegrationActionTileLook, TitleInThePrimaryColourAndATapRunsTheAction) {
  common_views_test::CommonViewsWindow screen(AppLocale::en);
  int taps = 0;
  auto* tile = new IntegrationActionTile(new QWidget, QStringLiteral("Settings"), QStringLiteral("Keys and events"),
                                         [&taps] { ++taps; }, &screen.window);
  // No layout places the tile in this window, so it is given its size by hand.
  tile->resize(360, 64);
  tile->show();
  auto* title = tile->findChild<QLabel*>(QStringLiteral("integrationTileTitle"));
  ASSERT_NE(title, nullptr);
  // Compared with the theme in force rather than a fixed colour, so the test holds for any
  // palette.
  EXPECT_EQ(title->palette().color(QPalette::WindowText), currentTheme().colorScheme.primary);
  EXPECT_EQ(title->font().weight(), QFont::Medium);
  QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, tile->rect().center());
  EXPECT_EQ(taps, 1);
}

// A subtitle of more than two lines at the tile's width (by its words or by
// its own line breaks) ends its second line with an ellipsis, and the label
// is tall enough for the lines it draws; one that fits is shown as it stands.
TEST(IntegrationActionTileLook, ASubtitleTooLongForTwoLinesEndsWithAnEllipsis) {
  // The window is 480 wide so that both tile widths used below, 300 and 460, fit in it.
  common_views_test::CommonViewsWindow screen(AppLocale::fr, QSize(480, 900));
  const QString longText = QStringLiteral(
      "Copiez les tarifs de votre compte vers la boutique : les tarifs que vous avez saisis à la main seront "
      "remplacés par ceux du transporteur, wilaya par wilaya, pour la livraison à domicile et au bureau");
  // Its one line break already uses up the first line, so everything after it has to fit in the
  // second or be cut.
  const QString broken = QStringLiteral(
      "Les tarifs seront copiés dans votre boutique actuelle\nContinuer supprimera les tarifs actuels, nous vous "
      "conseillons de faire une sauvegarde avant de continuer");
  const QString fits = QStringLiteral("Clés et événements");
  for (const QString& subtitle : {longText, broken, fits}) {
    auto* tile = new IntegrationActionTile(new QWidget, QStringLiteral("Tarifs"), subtitle, [] {}, &screen.window);
    tile->show();
    // The same tile is resized, not rebuilt, so the second width also covers a label whose text
    // was already fitted once.
    for (const int width : {300, 460}) {
      SCOPED_TRACE(width);
      tile->resize(width, tile->sizeHint().height());
      // A layout request handled in one pass can post another for a parent or child. Three passes
      // let the sizes settle without running the event loop.
      for (int pass = 0; pass < 3; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      auto* sub = tile->findChild<QLabel*>(QStringLiteral("integrationTileSubtitle"));
      ASSERT_NE(sub, nullptr);
      // The label's text carries its own line breaks, so splitting it counts the lines. Each line
      // must also fit the width, or the label would wrap it into more lines than were counted.
      const QStringList lines = sub->text().split(u'\n');
      EXPECT_LE(lines.size(), 2);
      const QFontMetrics metrics(sub->font());
      for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), sub->contentsRect().width()) << line.toStdString();
      const QRect inside = sub->contentsRect();
      // The rectangle is given far more height than needed, so the result is the full height the
      // wrapped text takes at this width, to be compared with what the label has.
      EXPECT_LE(metrics.boundingRect(QRect(0, 0, inside.width(), 100000), Qt::TextWordWrap, sub->text()).height(),
                inside.height())
          << "lines cut off below the label";
      if (subtitle != fits) {
        // Qt's ellipsis: "…", or three dots in a font without it.
        EXPECT_TRUE(sub->text().endsWith(QChar(0x2026)) || sub->text().endsWith(QStringLiteral("...")))
            << sub->text().toStdString();
      } else {
        EXPECT_EQ(sub->text(), subtitle);
      }
    }
    // The tile belongs to the window, which lasts for the whole test; without this, earlier tiles
    // would still be there under the next one.
    delete tile;
  }
}

// A card's action shows its whole label: beside the logo where it fits,
// else on its own line under the texts, and back beside the logo once the
// card is wide again.
TEST(IntegrationCardLook, TheActionLabelIsNeverCut) {
  common_views_test::CommonViewsWindow screen(AppLocale::fr, QSize(1400, 900));
  IntegrationCard::Options options;
  options.logo = carrierMark(QStringLiteral("Intégration IA"), Qt::darkGreen);
  options.title = QStringLiteral("Intégration IA");
  options.description = QStringLiteral("Intégration avec Google AI Studio");
  options.actionLabel = QStringLiteral("Configurer l'intégration IA");
  options.onAction = [] {};
  auto* card = new IntegrationCard(std::move(options), &screen.window);
  card->show();
  // Goes narrow, wide and narrow again on one card, so the button has to move both ways and not
  // just settle in its first place.
  for (const int width : {260, 420, 260}) {
    SCOPED_TRACE(width);
    // heightForWidth() gives -1 when a widget's height does not depend on its width; 220 is used
    // in that case.
    card->resize(width, card->heightForWidth(width) > 0 ? card->heightForWidth(width) : 220);
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QPushButton* action = card->actionButton();
    ASSERT_TRUE(action);
    // A button at least as wide as its size hint has room for its whole label.
    EXPECT_GE(action->width(), action->sizeHint().width());
    // geometry() is relative to the parent widget, so this check and the comparison of tops below
    // rely on the button and the title both sitting directly in the card.
    EXPECT_TRUE(card->rect().contains(action->geometry()));
    auto* title = card->findChild<QLabel*>(QStringLiteral("integrationTitle"));
    const bool below = action->geometry().top() > title->geometry().top();
    // At 260 the button must start lower than the title; at 420 it must start level with it or
    // higher, which is the place beside the logo.
    EXPECT_EQ(below, width == 260);
  }
}

}  // namespace
}  // namespace ravureda
