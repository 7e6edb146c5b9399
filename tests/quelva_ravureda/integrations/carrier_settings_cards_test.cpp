/*
 * Drives the settings cards, dialogs and side panel of the delivery carriers and the dispatcher
 * inside a real window, then checks what a fake server received and stored. A typical test seeds
 * the store through openStore, builds a card with showCard, works widgets found by object name,
 * and compares the stored JSON or counts requests. Cards are rebuilt on each new bloc state and
 * replies arrive through the event loop, so steps are separated by waitUntil or drainEvents and
 * widgets are looked up afresh after a save. The last test stands apart and checks the text
 * direction of a single label.
 */
#include "quelva_ravureda/src/integrations/widgets/dispatcher_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/ecomanager_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/maystro_delivery_integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/zimou_integration_card.h"

#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_dispatcher.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/carrier_card_kit.h"
#include "quelva_ravureda/src/integrations/carrier_cards.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "testing/fake_platform/fake_platform.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/quelva_ravureda/application_reset.h"
#include "tests/quelva_ravureda/i18n/visible_texts.h"
#include "tests/quelva_ravureda/integrations/integrations_test_support.h"
#include "tests/support/screenshots.h"
#include "tests/support/sample_stores.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace ravureda {
namespace {

using CardsJson = fake_platform::Json;
using integrations_testing::kAtlas;
using test_support::drainEvents;
using test_support::waitUntil;

// The lookups search the descendants of window, so a dialog or panel has to be opened from a
// widget inside it to be found at all. A test calls openStore before showCard, because the card is
// made from the store held in the bloc's state.
class CarrierSettingsCardsTest : public integrations_testing::SignedInStoreTest {
 protected:
  void SetUp() override {
    SignedInStoreTest::SetUp();
    // The first store before it connected any carrier.
    test_support::dropStoreCarriers(server(), kAtlas);
    // The colour is written as AARRGGBB: FF is full opacity, followed by red 18, green AC and blue
    // 18.
    themes.apply(getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18)));
    window.resize(420, 900);
    column = new QVBoxLayout(&window);
    window.show();
  }
  void TearDown() override {
    // Dialogs that are windows of their own are closed here. The fixture's window is a member that
    // lives until the fixture is destroyed, so it is passed over.
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != &window) top->close();
    // Deleted before the base class tears down: the rebuild connection has cardHost as its context
    // object, so deleting it also cuts the connection and a late state change can no longer call
    // rebuild. A test that showed no card leaves the pointer null, and deleting null does nothing.
    delete cardHost;
    resetApplicationLocale();
    resetApplicationLook();
    SignedInStoreTest::TearDown();
  }
  // The card of the open store, rebuilt on every new state as the hub does.
  void showCard(std::function<QWidget*(ReravuzaStoresBloc&, const quelva::Store&)> make) {
    // Kept in a member because rebuild calls it again for later states, long after this call has
    // returned.
    maker = std::move(make);
    cardHost = new QWidget;
    cardHost->setObjectName(QStringLiteral("cardHost"));
    new QVBoxLayout(cardHost);
    column->addWidget(cardHost);
    // The signal reports changes to come, so the state already present needs the direct call to
    // rebuild that follows.
    QObject::connect(holder.get(), &BlocBase::stateChanged, cardHost, [this] { rebuild(); });
    rebuild();
  }
  void rebuild() {
    // takeAt gives null once the layout is empty, which ends the loop. It also hands over the
    // layout item, but the item does not own its widget, so the two are released separately.
    while (QLayoutItem* item = cardHost->layout()->takeAt(0)) {
      if (QWidget* widget = item->widget()) {
        // Deletion waits for the event loop, because a state change may come from a click handler
        // of the very card being replaced. Hiding at once keeps the old card off the screen and
        // makes press wait for the new button when a lookup still meets the old one.
        widget->hide();
        widget->deleteLater();
      }
      delete item;
    }
    // With no open store the host stays empty, and the maker is not called, so a maker may take
    // its store as given.
    if (holder->state().store) cardHost->layout()->addWidget(maker(*holder, *holder->state().store));
  }
  template <typename T = QPushButton>
  [[nodiscard]] T* find(const QString& name) {
    // Gives null when nothing matches. The type counts as well as the name: without a template
    // argument only push buttons match, so check boxes, combo boxes and labels need theirs spelled
    // out. Hidden widgets match too.
    return window.findChild<T*>(name);
  }
  [[nodiscard]] FormDialog* dialog() { return window.findChild<FormDialog*>(); }
  // The count covers the whole test so far, so a test with several saves has to compare it with an
  // earlier value.
  [[nodiscard]] qsizetype storePuts() { return server().requests("PUT", QStringLiteral("/v1/stores/") + kAtlas).size(); }
  void press(const QString& name) {
    // Waits for visibility and not just existence, since the button may belong to a card or dialog
    // still being built. A failed assertion leaves this helper but not the calling test, and it
    // requires the helper to return void.
    ASSERT_TRUE(waitUntil([&] { return find(name) && find(name)->isVisible(); })) << name.toStdString();
    common_views_test::pressOnScreen(find(name));
  }
  void waitClosed(QPointer<FormDialog> open) {
    // A closed dialog may be merely hidden or already destroyed. The QPointer turns null in the
    // second case, where a plain pointer would dangle.
    ASSERT_TRUE(waitUntil([&] { return open.isNull() || !open->isVisible(); }));
  }

  ThemeController themes{UiScale::instance()};
  QWidget window;
  QVBoxLayout* column = nullptr;
  // Turns null when the host is deleted, and is null until showCard runs, which openPanel uses to
  // tell whether a card exists yet.
  QPointer<QWidget> cardHost;
  std::function<QWidget*(ReravuzaStoresBloc&, const quelva::Store&)> maker;
};

// A first connection is the default one, never sends on its own, and keeps
// the key without the spaces around it.
TEST_F(CarrierSettingsCardsTest, ZimouFirstSave) {
  openStore(kAtlas);
  showCard([](ReravuzaStoresBloc& h, const quelva::Store& s) { return zimouIntegrationCard(h, s); });
  press(QStringLiteral("integrationAction"));
  ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
  QPointer<FormDialog> open(dialog());
  // Nothing is stored for this carrier yet, so the dialog offers no way to disconnect.
  EXPECT_FALSE(find(QStringLiteral("zimouDialogDisconnect")));
  // Two spaces are empty once trimmed, so pressing save must send nothing.
  open->findChild<FormTextField*>(QStringLiteral("zimouApiKey"))->edit()->setText(QStringLiteral("  "));
  common_views_test::pressOnScreen(find(QStringLiteral("zimouSave")));
  // Gives a request sent by mistake the time to reach the server; without it the zero below could
  // pass too early.
  drainEvents();
  EXPECT_EQ(storePuts(), 0);
  open->findChild<FormTextField*>(QStringLiteral("zimouApiKey"))->edit()->setText(QStringLiteral(" zk-1 "));
  common_views_test::pressOnScreen(find(QStringLiteral("zimouSave")));
  waitClosed(open);
  // The whole object is compared, so a missing or an extra field fails as well as a wrong value.
  // The typed " zk-1 " is stored as "zk-1".
  EXPECT_EQ(stored(kAtlas)["integrations"]["zimou"],
            (CardsJson{{"id", "default"}, {"apiKey", "zk-1"}, {"active", true}, {"silentMode", false}, {"autoSend", false},
                  {"metadata", CardsJson::object()}}));
}

// The key test sends the trimmed key once per answer, and a stored entry's
// id, the other switches and its metadata survive a save over it.
TEST_F(CarrierSettingsCardsTest, ZimouKeyTestAndSaveOverAnEntry) {
  server().setCollection(QStringLiteral("zimou_accounts"), CardsJson::array({{{"apiKey", "good"}}}));
  openStore(kAtlas, [](CardsJson& store) {
    // The id, the automatic sending and the metadata differ from what a first save writes, so a
    // save that started from the defaults would show up below.
    store["integrations"]["zimou"] = {{"id", "acc-7"}, {"apiKey", "old"}, {"autoSend", true}, {"metadata", {{"k", 1}}}};
  });
  showCard([](ReravuzaStoresBloc& h, const quelva::Store& s) { return zimouIntegrationCard(h, s); });
  press(QStringLiteral("zimouSettings"));
  ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
  QPointer<FormDialog> open(dialog());
  open->findChild<FormTextField*>(QStringLiteral("zimouApiKey"))->edit()->setText(QStringLiteral(" good "));
  const QString testPath = QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/integrations/zimou/test");
  common_views_test::pressOnScreen(find(QStringLiteral("zimouTest")));
  test_support::clickThroughWindow(find(QStringLiteral("zimouTest")));  // while the first runs: disabled
  // The button is enabled again once the answer is in, so the count taken after this is final: one
  // request for two clicks.
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("zimouTest"))->isEnabled(); }));
  const auto tests = server().requests("POST", testPath);
  ASSERT_EQ(tests.size(), 1);
  EXPECT_EQ(tests[0].json, (CardsJson{{"apiKey", "good"}}));
  EXPECT_TRUE(find(QStringLiteral("zimouDialogDisconnect")));
  common_views_test::pressOnScreen(find(QStringLiteral("zimouSave")));
  waitClosed(open);
  const CardsJson entry = stored(kAtlas)["integrations"]["zimou"];
  EXPECT_EQ(entry["id"], "acc-7");
  EXPECT_EQ(entry["apiKey"], "good");
  // The dialog has no switch for automatic sending and writes no metadata:
  // both stay as stored.
  EXPECT_EQ(entry["autoSend"], true);
  EXPECT_EQ(entry["metadata"], (CardsJson{{"k", 1}}));
}

// The save waits for the platform: a refusal keeps the dialog and what was
// typed; an accepted one is stored trimmed, with empty options as null.
TEST_F(CarrierSettingsCardsTest, MaystroSaveAwaitsTheReply) {
  openStore(kAtlas);
  showCard([](ReravuzaStoresBloc& h, const quelva::Store& s) { return maystroDeliveryIntegrationCard(h, s); });
  press(QStringLiteral("integrationAction"));
  ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
  QPointer<FormDialog> open(dialog());
  // A new connection starts active but without automatic sending.
  EXPECT_TRUE(open->findChild<QCheckBox*>(QStringLiteral("maystroActive"))->isChecked());
  EXPECT_FALSE(open->findChild<QCheckBox*>(QStringLiteral("maystroAutoSend"))->isChecked());
  open->findChild<FormTextField*>(QStringLiteral("maystroToken"))->edit()->setText(QStringLiteral(" tok "));
  // The final 1 limits the refusal to one reply: the first submit gets the 500, and the second
  // reaches the normal route and is stored.
  server().overrideRoute("PUT", QStringLiteral("/v1/stores/:storeId"), fake_platform::Override::reply(500, CardsJson{{"message", "down"}}, 1));
  open->shell().submit();
  ASSERT_TRUE(waitUntil([&] { return open->shell().status() == FutureStatus::error; }));
  EXPECT_TRUE(open->isVisible());
  // Trimming applies to what is sent, not to the field: after the refusal it still reads " tok "
  // with its spaces, while the accepted save stores "tok".
  EXPECT_EQ(open->findChild<FormTextField*>(QStringLiteral("maystroToken"))->text(), QStringLiteral(" tok "));
  EXPECT_FALSE(stored(kAtlas)["integrations"].contains("maystroDelivery"));
  open->shell().submit();
  waitClosed(open);
  EXPECT_EQ(stored(kAtlas)["integrations"]["maystroDelivery"]["token"], "tok");
  EXPECT_TRUE(stored(kAtlas)["integrations"]["maystroDelivery"]["baseUrl"].is_null());
  EXPECT_TRUE(stored(kAtlas)["integrations"]["maystroDelivery"]["webhookSecret"].is_null());
}

// The webhook address comes from the platform; the automatic set-up runs one
// request at a time.
TEST_F(CarrierSettingsCardsTest, MaystroWebhookSetUpIsBusyWhileItRuns) {
  openStore(kAtlas, [](CardsJson& store) { store["integrations"]["maystroDelivery"] = {{"token", "t"}}; });
  showCard([](ReravuzaStoresBloc& h, const quelva::Store& s) { return maystroDeliveryIntegrationCard(h, s); });
  // Opened directly, with the card's host as its starting widget, so the dialog lands under window
  // where the lookups can find it.
  showMaystroWebhookDialog(cardHost, kAtlas);
  ASSERT_TRUE(waitUntil([&] { return find<QLabel>(QStringLiteral("maystroWebhookAddress")) != nullptr; }));
  // Only the end of the address is compared, so the check does not depend on the host the server
  // runs under.
  EXPECT_TRUE(find<QLabel>(QStringLiteral("maystroWebhookAddress"))->text().endsWith(
      QStringLiteral("/stores/") + kAtlas + QStringLiteral("/integrations/maystroDelivery/webhook")));
  // Requests are counted by their real path with the store's id filled in, while the override
  // below names the route by its pattern with :storeId.
  const QString setupPath = QStringLiteral("/v1/stores/") + kAtlas + QStringLiteral("/integrations/maystroDelivery/setupWebhook");
  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/maystroDelivery/setupWebhook"),
                         fake_platform::Override::reply(500, CardsJson{{"message", "refused"}}, 1));
  // A successful set-up closes the dialog and may destroy the button with it, so the waits test
  // the pointer before using it.
  QPointer<QPushButton> setup(find(QStringLiteral("maystroWebhookSetup")));
  common_views_test::pressOnScreen(setup);
  test_support::clickThroughWindow(setup);  // while the first runs: disabled
  ASSERT_TRUE(waitUntil([&] { return setup && setup->isEnabled(); }));
  EXPECT_EQ(server().requests("POST", setupPath).size(), 1);
  // Refused: the dialog stays for another try, which registers and closes.
  QPointer<IconDialog> webhook(window.findChild<IconDialog*>(QStringLiteral("maystroWebhookDialog")));
  ASSERT_TRUE(webhook);
  common_views_test::pressOnScreen(setup);
  ASSERT_TRUE(waitUntil([&] { return webhook.isNull() || webhook->isClosed(); }));
  // The count runs on from the first part: one refused request and one accepted make 2.
  EXPECT_EQ(server().requests("POST", setupPath).size(), 2);
}

// An address that is not a URL is stopped in the dialog with a message on its field; a valid one
// is stored without its surrounding spaces, and the stored metadata survives the save.
TEST_F(CarrierSettingsCardsTest, EcomanagerChecksTrimsAndKeepsMetadata) {
  openStore(kAtlas, [](CardsJson& store) {
    store["integrations"]["ecomanager"] = {{"baseUrl", "https://a.ecomanager.dz"}, {"token", "t"}, {"active", false},
                                           {"metadata", {{"kept", true}}}};
  });
  showCard([](ReravuzaStoresBloc& h, const quelva::Store& s) { return ecomanagerIntegrationCard(h, s); });
  press(QStringLiteral("ecomanagerSettings"));
  ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
  QPointer<FormDialog> open(dialog());
  // The box follows the stored entry, which is inactive, and not a default.
  EXPECT_FALSE(open->findChild<QCheckBox*>(QStringLiteral("ecomanagerActive"))->isChecked());
  auto* url = open->findChild<FormTextField*>(QStringLiteral("ecomanagerBaseUrl"));
  url->edit()->setText(QStringLiteral("not a url"));
  open->shell().submit();
  drainEvents();
  EXPECT_FALSE(url->message().isEmpty());
  EXPECT_EQ(storePuts(), 0);
  url->edit()->setText(QStringLiteral("  https://b.ecomanager.dz  "));
  open->shell().submit();
  // Submitted twice in a row without returning to the event loop; the single PUT counted below
  // shows that the second call is ignored while the first is pending.
  open->shell().submit();  // while the first runs
  waitClosed(open);
  EXPECT_EQ(storePuts(), 1);
  const CardsJson entry = stored(kAtlas)["integrations"]["ecomanager"];
  EXPECT_EQ(entry["baseUrl"], "https://b.ecomanager.dz");
  EXPECT_EQ(entry["metadata"], (CardsJson{{"kept", true}}));
}

// The expected address comes from the function that supplies the default, so changing the default
// does not break this test. Automatic sending starts switched on here.
TEST_F(CarrierSettingsCardsTest, EcomanagerNewConnectionStartsFromTheDefaultAddress) {
  openStore(kAtlas);
  showCard([](ReravuzaStoresBloc& h, const quelva::Store& s) { return ecomanagerIntegrationCard(h, s); });
  press(QStringLiteral("integrationAction"));
  ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
  EXPECT_EQ(dialog()->findChild<FormTextField*>(QStringLiteral("ecomanagerBaseUrl"))->text(), ecomanagerDefaultBaseUrl());
  EXPECT_TRUE(dialog()->findChild<QCheckBox*>(QStringLiteral("ecomanagerAutoSend"))->isChecked());
}

// Key order aside, as the platform compares records.
bool sameRecord(const CardsJson& a, const CardsJson& b) { return quelva::Json(a) == quelva::Json(b); }

// Adds the steps for the dispatcher's side panel. A test may open, save and open again: the
// strategy box serves as the sign that the panel is there, and its absence as the sign that it has
// closed.
class DispatcherPanelTest : public CarrierSettingsCardsTest {
 protected:
  void openPanel() {
    // Built on the first call only. Later calls reuse the card, which rebuild keeps in step with
    // the saved store.
    if (!cardHost) showCard([](ReravuzaStoresBloc& h, const quelva::Store& s) { return dispatcherIntegrationCard(h, s); });
    ASSERT_TRUE(waitUntil([&] { return find<QWidget>(QStringLiteral("dispatcherIntegrationCard")) != nullptr; }));
    QWidget* card = find<QWidget>(QStringLiteral("dispatcherIntegrationCard"));
    // Reads the holder's state at the time of the call, so a panel opened after a save starts from
    // the saved entry. A store must be open, as the pointer is not checked here.
    showDispatcherPanel(card, *holder, *holder->state().store);
    ASSERT_TRUE(waitUntil([&] { return find<QComboBox>(QStringLiteral("dispatcherStrategy")) != nullptr; }));
  }
  // Goes by position in the list: the tests below save index 2 as weightedRandom and index 5 as
  // priority, so reordering the strategies means changing these numbers.
  void chooseStrategy(int index) { find<QComboBox>(QStringLiteral("dispatcherStrategy"))->setCurrentIndex(index); }
  void saveAndWait() {
    const qsizetype before = storePuts();
    common_views_test::pressOnScreen(find(QStringLiteral("dispatcherSave")));
    // Both conditions are needed. The PUT alone does not mean the panel has gone, and the next
    // openPanel would then find the old strategy box and take it for the new one.
    ASSERT_TRUE(waitUntil([&] { return storePuts() > before && !find<QComboBox>(QStringLiteral("dispatcherStrategy")); }));
  }
  // Reads the server's copy, so it shows what was really sent and accepted.
  [[nodiscard]] CardsJson savedEntry() { return stored(kAtlas)["integrations"]["dispatcher"]; }
};

// With no stored entry the panel opens switched on, and saving it untouched writes the firstUpdate
// strategy with empty metadata.
TEST_F(DispatcherPanelTest, WithoutEntrySavesFirstUpdateActive) {
  openStore(kAtlas);
  openPanel();
  EXPECT_TRUE(find<QCheckBox>(QStringLiteral("dispatcherActive"))->isChecked());
  common_views_test::pressOnScreen(find(QStringLiteral("dispatcherSave")));
  test_support::clickThroughWindow(find(QStringLiteral("dispatcherSave")));  // while the first runs: disabled
  ASSERT_TRUE(waitUntil([&] { return !find<QComboBox>(QStringLiteral("dispatcherStrategy")); }));
  // Lets a second save that slipped through arrive before the requests are counted.
  drainEvents();
  EXPECT_EQ(storePuts(), 1);
  EXPECT_TRUE(sameRecord(savedEntry(), {{"active", true}, {"strategy", {{"type", "firstUpdate"}}}, {"metadata", CardsJson::object()}}));
}

// What is shown is what is saved: the 50 shown for an unweighted confirmer
// and the member order shown for priority; out-of-range weights change
// nothing.
TEST_F(DispatcherPanelTest, SavesWhatItShows) {
  openStore(kAtlas);
  openPanel();
  chooseStrategy(2);
  // Each weight field carries the member's id at the end of its object name.
  auto* weight = find<QLineEdit>(QStringLiteral("dispatcherWeight_usr_confirmer01"));
  ASSERT_TRUE(weight);
  EXPECT_EQ(weight->text(), QStringLiteral("50"));
  saveAndWait();
  EXPECT_TRUE(sameRecord(savedEntry()["strategy"], {{"type", "weightedRandom"}, {"weights", {{"usr_confirmer01", 50}}}}));

  openPanel();
  // The earlier panel closed with the save, so its field must not be used again.
  weight = find<QLineEdit>(QStringLiteral("dispatcherWeight_usr_confirmer01"));
  // As pasted over the whole field.
  for (const QString& typed : {QStringLiteral("70"), QStringLiteral("101"), QStringLiteral("-1"), QStringLiteral("x")}) {
    // setText does not emit textEdited, which is reserved for edits by the user, so the signal is
    // sent by hand. Of the four values 70 is accepted; 101, -1 and x are refused in turn, and the
    // saved weight stays 70.
    weight->setText(typed);
    emit weight->textEdited(typed);
  }
  saveAndWait();
  EXPECT_EQ(savedEntry()["strategy"]["weights"], (CardsJson{{"usr_confirmer01", 70}}));

  openPanel();
  chooseStrategy(5);
  saveAndWait();
  EXPECT_TRUE(sameRecord(savedEntry()["strategy"], {{"type", "priority"}, {"confirmerIds", CardsJson::array({"usr_confirmer01"})}}));
}

// A switch of language under the open panel rewords its captions and
// entries in place: the chosen strategy, the typed weight and the cleared
// box stay, and are what is saved.
TEST_F(DispatcherPanelTest, ASwitchOfLanguageKeepsWhatWasChosenAndTyped) {
  visible_texts::switchLanguage(AppLocale::fr);
  openStore(kAtlas);
  openPanel();
  chooseStrategy(2);
  auto* weight = find<QLineEdit>(QStringLiteral("dispatcherWeight_usr_confirmer01"));
  ASSERT_TRUE(weight);
  // The field already shows 50, so it is selected first; otherwise the typed digits would join the
  // old ones instead of replacing them.
  weight->selectAll();
  QTest::keyClicks(weight, QStringLiteral("70"));
  common_views_test::pressOnScreen(find<QCheckBox>(QStringLiteral("dispatcherActive")));
  ASSERT_FALSE(find<QCheckBox>(QStringLiteral("dispatcherActive"))->isChecked());

  visible_texts::switchLanguage(AppLocale::ar);
  // Fetched after the switch, so the expected captions are the Arabic ones.
  const auto& panel = LocaleSettings::instance().currentTranslations().dispatcher().panel();
  // Looked up again rather than kept from before the switch, so the checks read the widgets the
  // panel shows now.
  auto* strategy = find<QComboBox>(QStringLiteral("dispatcherStrategy"));
  ASSERT_TRUE(strategy);
  EXPECT_EQ(strategy->currentIndex(), 2);
  EXPECT_EQ(strategy->currentText(), panel.strategies().weightedRandom());
  EXPECT_EQ(find<QLineEdit>(QStringLiteral("dispatcherWeight_usr_confirmer01"))->text(), QStringLiteral("70"));
  EXPECT_FALSE(find<QCheckBox>(QStringLiteral("dispatcherActive"))->isChecked());
  EXPECT_EQ(find<QCheckBox>(QStringLiteral("dispatcherActive"))->text(), panel.enableAutomatic());
  saveAndWait();
  EXPECT_TRUE(sameRecord(savedEntry(), {{"active", false},
                                        {"strategy", {{"type", "weightedRandom"}, {"weights", {{"usr_confirmer01", 70}}}}},
                                        {"metadata", CardsJson::object()}}));
}

// Changing the sort order must not lose lastAssignedConfirmerId: the entry goes in with "u9"
// sorted by name and comes out with "u9" sorted by userId. It had no metadata, and the save adds
// an empty object.
TEST_F(DispatcherPanelTest, RoundRobinKeepsItsCursor) {
  openStore(kAtlas, [](CardsJson& store) {
    store["integrations"]["dispatcher"] = {
        {"active", false}, {"strategy", {{"type", "roundRobin"}, {"lastAssignedConfirmerId", "u9"}, {"sortBy", "name"}}}};
  });
  openPanel();
  find<QComboBox>(QStringLiteral("dispatcherSortBy"))->setCurrentIndex(1);
  saveAndWait();
  EXPECT_TRUE(sameRecord(savedEntry(), {{"active", false},
                                        {"strategy", {{"type", "roundRobin"}, {"lastAssignedConfirmerId", "u9"}, {"sortBy", "userId"}}},
                                        {"metadata", CardsJson::object()}}));
}

// The copy runs from the card's button: a refusal stays in the dialog, a
// success opens the shipping page and closes it.
TEST_F(CarrierSettingsCardsTest, CopyRatesFromTheCard) {
  openStore(kAtlas, [](CardsJson& store) { store["integrations"]["procolis"] = {{"key", "k"}, {"token", "t"}}; });
  QStringList pages;
  // The callback records each page the card asks to open, so the test can tell that none was
  // opened after the refusal and exactly one after the success.
  showCard([&pages](ReravuzaStoresBloc& h, const quelva::Store&) {
    return deliveryServiceCards(h, quelva::qv().client().baseUrl().toString(),
                                [&pages](const QString& to) { pages << to; });
  });
  // Refuses the first reading of the fees only, so the same dialog can succeed on its second
  // submit.
  server().overrideRoute("GET", QStringLiteral("/v1/stores/:storeId/integrations/procolis/fees"),
                         fake_platform::Override::reply(500, CardsJson{{"message", "down"}}, 1));
  press(QStringLiteral("procolisIntegrationCardCopyRates"));
  ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
  QPointer<FormDialog> open(dialog());
  open->shell().submit();
  ASSERT_TRUE(waitUntil([&] { return open->shell().status() == FutureStatus::error; }));
  EXPECT_TRUE(open->isVisible());
  EXPECT_TRUE(pages.isEmpty());
  open->shell().submit();
  waitClosed(open);
  EXPECT_EQ(pages, QStringList{QStringLiteral("/stores/") + kAtlas + QStringLiteral("/settings/shipping")});
  // One POST over both attempts: the refused one stopped before it wrote any prices.
  EXPECT_EQ(server().requests("POST", QStringLiteral("/v1/shipping_prices")).size(), 1);
}

// Pictures of every carrier card, connected and not, for a person to look at.
TEST_F(CarrierSettingsCardsTest, Pictures) {
  openStore(kAtlas, [](CardsJson& store) {
    store["integrations"]["zimou"] = {{"id", "default"}, {"apiKey", "k"}};
    store["integrations"]["dispatcher"] = {{"active", true}, {"strategy", {{"type", "random"}}}};
  });
  showCard([](ReravuzaStoresBloc& h, const quelva::Store& s) {
    auto* all = new QWidget;
    auto* cards = new QVBoxLayout(all);
    cards->addWidget(dispatcherIntegrationCard(h, s));
    cards->addWidget(deliveryServiceCards(h, quelva::qv().client().baseUrl().toString()));
    return all;
  });
  // Two languages, two widths and three views each give twelve pictures, with suffixes such as
  // 420_ar and 1400_en.
  for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
    test_support::runTask(LocaleSettings::instance().setLocale(locale));
    window.setLayoutDirection(locale == AppLocale::ar ? Qt::RightToLeft : Qt::LeftToRight);
    // Called by hand so that the cards are made again in the new language without waiting for a
    // new bloc state.
    rebuild();
    drainEvents();
    for (const int width : {420, 1400}) {
      window.resize(width, 900);
      drainEvents();
      const QString suffix = QStringLiteral("%1_%2").arg(width).arg(locale == AppLocale::ar ? "ar" : "en");
      test_support::keepScreenshot(window.grab().toImage(), QStringLiteral("carrier_settings_cards_") + suffix);
      // The dispatcher's panel on weighted random, then the Zimou Express dialog.
      showDispatcherPanel(find<QWidget>(QStringLiteral("dispatcherIntegrationCard")), *holder, *holder->state().store);
      ASSERT_TRUE(waitUntil([&] { return find<QComboBox>(QStringLiteral("dispatcherStrategy")) != nullptr; }));
      find<QComboBox>(QStringLiteral("dispatcherStrategy"))->setCurrentIndex(2);
      // The panel slides in, and an offset of zero means it has arrived; a picture taken sooner
      // would catch it part of the way.
      ASSERT_TRUE(waitUntil([&] { return window.findChild<PanelRoute*>()->entryOffset() == 0.0; }));
      drainEvents();
      test_support::keepScreenshot(window.grab().toImage(), QStringLiteral("dispatcher_panel_") + suffix);
      // Dismissed before the carrier's settings button is pressed, since that press goes through
      // the screen where the panel would lie on top.
      window.findChild<PanelRoute*>()->dismiss();
      drainEvents();
      press(QStringLiteral("zimouSettings"));
      ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
      drainEvents();
      test_support::keepScreenshot(window.grab().toImage(), QStringLiteral("zimou_dialog_") + suffix);
      dialog()->dismiss();
      // The next round waits for dialog() to become non-null, so a dialog left over from this one
      // would satisfy it too early.
      ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    }
  }
}

// A dialog's info line takes the direction of its text, not of its mark: the
// circled i is a Latin letter to the bidirectional algorithm, and an Arabic
// line after it was laid out from the left.
TEST(CarrierInfoLine, RunsInTheDirectionOfItsText) {
  const struct {
    QString text;
    bool rightToLeft;
  } cases[] = {
      {QStringLiteral("يمكنك الحصول على مفتاح API من إعدادات المتجر في Ecomanager"), true},
      {QStringLiteral("You can get your API key from your store settings in Ecomanager"), false},
  };
  for (const auto& line : cases) {
    // The label is made without a parent, so the test owns it and has to delete it.
    const std::unique_ptr<QLabel> info(carrierInfoLine(QStringLiteral("info"), line.text));
    // isRightToLeft goes by the first character with a strong direction. The Arabic line also
    // holds Latin words such as API, but they come later and must not decide.
    EXPECT_EQ(info->text().isRightToLeft(), line.rightToLeft) << line.text.toStdString();
    // Checks for containment and not equality, because the label's text also carries the mark in
    // front of the line.
    EXPECT_TRUE(info->text().contains(line.text));
  }
}

}  // namespace
}  // namespace ravureda
