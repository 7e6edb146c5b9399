// The send journal as the merchant meets it, through the panels over real
// HTTP: a parcel left unrecorded at one carrier is offered for recording only
// in that carrier's panel, while another carrier's panel says where the
// parcel is and asks before sending; a kept journal that cannot be read
// (cut short, a folder in its place, another version) makes every send ask
// first, in the interface's language, until the merchant confirms it.

#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_ledger_keeper.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_bulk.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/orderdz_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_send_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_bulk_dialog.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/carrier_send_fixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace ravureda {
namespace {

using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

// Runs the same scenarios once per language over a journal kept in a real file. The ledger is
// reached through DispatchLedger::current() and outlives a test, so this fixture gives it a keeper
// over a temporary folder at the start and takes it away at the end.
class SendJournalTest : public CarrierSendTest, public testing::WithParamInterface<AppLocale> {
 protected:
  void SetUp() override {
    // Without a writable folder the tests about the kept file would say nothing, so an invalid one
    // stops the set-up.
    ASSERT_TRUE(dataFolder.isValid());
    preferences = std::make_unique<PreferencesStore>(dataFolder.filePath(QStringLiteral("quelva.ini")));
    // The keeper is installed before any panel is opened, so that the notes a send makes go to
    // this test's folder from the first one on.
    keepDispatchLedgerIn(*preferences);
    CarrierSendTest::SetUp();
    openWindow(GetParam(), QSize(1400, 900));
    const quelva::Store sahel = quelva::Store::fromJson(
        quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_sahel02"))));
    store.integrations.yalidine = sahel.integrations.yalidine;
    // The address is set on the order in memory and not on the platform's record. An order read
    // back later lacks it, which is why current() puts it in again.
    order.shippingState = QStringLiteral("16");
    order.shippingCity = QStringLiteral("12");
  }
  void TearDown() override {
    CarrierSendTest::TearDown();
    // The keeper works on preferences, a member that is destroyed after TearDown returns.
    // Detaching it here means the ledger holds no keeper over a store that no longer exists when
    // the next test begins.
    quelva::DispatchLedger::setKeeper(nullptr);
  }

  // A new program over the same data folder.
  void restartProgram() {
    // Uses the same ini path as SetUp, so the new run finds the journal that the previous one left
    // there.
    restartProgramOver(dataFolder.filePath(QStringLiteral("quelva.ini")), preferences, GetParam());
  }
  // The order as stored, with the address the panels were given.
  [[nodiscard]] quelva::Order current() {
    quelva::Order now = stored();
    now.shippingState = order.shippingState;
    now.shippingCity = order.shippingCity;
    return now;
  }
  [[nodiscard]] QString journalPath() const {
    // Asks the preferences for the path instead of spelling it out, so the damage is done to the
    // very document that the journal is read from.
    return preferences->documentPath(PreferenceDocument{QStringLiteral("dispatch_ledger")});
  }
  // Returns a guarded pointer: it turns null when the panel closes, and the tests read that as the
  // end of a successful send.
  QPointer<QWidget> openYalidine(const quelva::Order& shown) {
    QPointer<CarrierSendPanel> opened =
        runTask(showSendToYalidineDialog(&screen->window, shown, store, quelva::qv().client()));
    // The communes are loaded after the panel appears. Waiting for them here keeps a Save pressed
    // right afterwards from racing with that load.
    if (opened) EXPECT_TRUE(waitUntil([&] { return static_cast<YalidineSendSession&>(opened->session()).matching().communesLoaded; }));
    return QPointer<QWidget>(opened.data());
  }
  QPointer<QWidget> openEcotrack(const quelva::Order& shown) {
    // Keeps the panel in the fixture's member as well as returning it. The signed-in user is
    // passed as a function, so it is looked up when it is called and not when the panel is opened.
    panel = runTask(showSendToEcotrackDialog(&screen->window, shown, store, quelva::qv().client(),
                                             [] { return quelva::qv().signedInUserId(); }));
    return panel.data();
  }
  // Presses the panel's Save through the window.
  static void pressSave(QWidget* shown) {
    // The button is found by its type, so one helper serves the Yalidine and the Ecotrack panel.
    // The assertion leaves only this helper, and the caller goes on after it.
    auto* button = shown->findChild<DispatchSubmitButton*>();
    ASSERT_TRUE(button);
    button->press();
  }
  [[nodiscard]] bool shows(QWidget* shown, const QString& text) const {
    for (QLabel* label : shown->findChildren<QLabel*>())
      if (label->isVisible() && label->text().contains(text)) return true;
    return false;
  }
  // The question asked before a send: its title, then the merchant's answer.
  void answerQuestion(const QString& title, bool send) {
    // Waits for the question to appear, checks its title, presses one of its buttons and then
    // waits until that button no longer exists. Without the last wait, a second question asked
    // soon afterwards could be confused with the one still closing.
    QPushButton* button = nullptr;
    const char* name = send ? "confirmDialogConfirm" : "confirmDialogCancel";
    ASSERT_TRUE(waitUntil([&] {
      button = screen->window.findChild<QPushButton*>(QString::fromLatin1(name));
      return button != nullptr && button->isVisible();
    }));
    EXPECT_TRUE(waitUntil([&] { return shows(&screen->window, title); }));
    common_views_test::pressOnScreen(button);
    ASSERT_TRUE(waitUntil([&] { return screen->window.findChild<QPushButton*>(QString::fromLatin1(name)) == nullptr; }));
  }
  [[nodiscard]] const auto& checkTexts() const {
    // Read from the current translations at each call, so the titles follow the language the test
    // is running in.
    return LocaleSettings::instance().currentTranslations().ordersView().dialogs().dispatchCheck();
  }

  // Members are destroyed in reverse order, so the preferences go first and the folder is removed
  // after them. Swapping the two lines would take the folder away under a live store.
  QTemporaryDir dataFolder;
  std::unique_ptr<PreferencesStore> preferences;
};

TEST_P(SendJournalTest, AParcelMadeAtOneCarrierIsRecordedOnlyThere) {
  // Yalidine makes the parcel; the platform fails to record it on the order.
  server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"), Override::reply(500, QByteArray("{}"), 1));
  QPointer<QWidget> yalidine = openYalidine(order);
  ASSERT_TRUE(yalidine);
  pressSave(yalidine);
  // After the failed recording this panel is expected to stay open, so the wait is for the button
  // to become idle and not for the panel to close.
  ASSERT_TRUE(waitUntil([&] { return !yalidine->findChild<DispatchSubmitButton*>()->isBusy(); }));
  // This state is between the two ends of a send: the carrier has the parcel, the order does not
  // have its number. The journal also keeps which carrier it was, and the rest of the test depends
  // on that.
  ASSERT_EQ(quelva::DispatchLedger::current().standing(order.id), quelva::DispatchStanding::unrecorded);
  EXPECT_EQ(parcels("yalidine"), 1);
  EXPECT_EQ(quelva::DispatchLedger::current().carrierOf(order.id), QStringLiteral("yalidine"));
  // The program ends; the next run still knows where the parcel is.
  restartProgram();

  // The Ecotrack panel says the order has a parcel at Yalidine, and asks
  // before it sends.
  QPointer<QWidget> ecotrack = openEcotrack(current());
  ASSERT_TRUE(ecotrack);
  EXPECT_TRUE(waitUntil([&] { return shows(ecotrack, dispatchCheckFirstText(order.id)); }));
  // The carrier's name is expected in Latin letters in each of the three languages.
  EXPECT_TRUE(dispatchCheckFirstText(order.id).contains(QStringLiteral("Yalidine")));
  pressSave(ecotrack);
  answerQuestion(checkTexts().confirmElsewhereTitle(), false);
  // The merchant's "no" must leave Ecotrack without a parcel.
  EXPECT_EQ(parcels("ecotrack"), 0);
  EXPECT_FALSE(quelva::ecotrackTrackingId(stored())) << "Yalidine's reply is never recorded as Ecotrack's";
  EXPECT_TRUE(ecotrack) << "the panel stays open";
  restartProgram();

  // The Yalidine panel records it without a second parcel.
  yalidine = openYalidine(current());
  ASSERT_TRUE(yalidine);
  pressSave(yalidine);
  // The panel closing is the sign that the recording went through this time; the failing PUT was
  // set for one request and is used up.
  ASSERT_TRUE(waitUntil([&] { return !yalidine; }));
  // The count is still the one from the first Save, so the second only wrote the kept number to
  // the order.
  EXPECT_EQ(parcels("yalidine"), 1);
  EXPECT_TRUE(quelva::yalidineTrackingId(stored()));
  // Once the number is on the order the journal lets go of it, and a later send of this order has
  // nothing to ask about.
  EXPECT_EQ(quelva::DispatchLedger::current().standing(order.id), quelva::DispatchStanding::clear);
}

// The panels of the carriers whose parcel the platform records within the
// send open, as every other panel does, with what the journal knows: a
// send of unknown outcome, a parcel at another carrier; a change of
// language words the note again.
TEST_P(SendJournalTest, ThePlatformRecordedCarriersPanelsOpenWithWhatTheJournalKnows) {
  store.integrations.orderdz = quelva::Store::fromJson(quelva::Json(server().record(
                                                           fake_platform::FakePlatform::kStores, QStringLiteral("sto_sahel02"))))
                                   .integrations.orderdz;
  // The two states are written straight into the journal, without a real send. This gives exact
  // starting points: one order whose result is unknown and one whose parcel is at another carrier.
  quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
  const QString unknown = QStringLiteral("ord_0120");
  const QString elsewhere = QStringLiteral("ord_0119");
  // noteSending comes first in both cases, as in a real send, where the intention is noted before
  // the outcome can be. Its result is asserted because the later note builds on this one.
  ASSERT_TRUE(ledger.noteSending(store.id, QStringLiteral("orderdz"), {unknown}));
  ledger.noteOutcomeUnknown({unknown});
  ASSERT_TRUE(ledger.noteSending(store.id, QStringLiteral("yalidine"), {elsewhere}));
  ledger.noteUnrecorded(quelva::UnrecordedParcel{elsewhere, quelva::Json::parse(QByteArray(R"({"tracking": "YAL-1"})")),
                                                 {}, QStringLiteral("yalidine")});
  // The openers share one signature, so both panels go through the same checks. With two panels
  // and two orders the loop below covers four combinations in each language.
  const QList<std::pair<const char*, std::function<QWidget*(const quelva::Order&)>>> panels = {
      {"OrderDZ",
       [&](const quelva::Order& shown) -> QWidget* {
         return showSendToOrderdzDialog(&screen->window, shown, store, quelva::qv().client());
       }},
      {"Ecomanager",
       [&](const quelva::Order& shown) -> QWidget* {
         return openSendToEcomanagerDialog(&screen->window, shown, store, quelva::qv().client());
       }},
  };
  for (const auto& [name, open] : panels) {
    for (const QString& id : {unknown, elsewhere}) {
      SCOPED_TRACE(std::string(name) + " " + id.toStdString());
      openWindow(GetParam(), QSize(1400, 900));
      QPointer<QWidget> shown = open(quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), id))));
      ASSERT_TRUE(shown);
      // The expected text is asked for inside the wait and so is worded in the language in force
      // at that moment. That matters after the switch below, where the same call has to give the
      // new wording.
      EXPECT_TRUE(waitUntil([&] { return shows(shown, dispatchCheckFirstText(id)); }));
      // Arabic changes to French and the others change to Arabic, so the language is really a
      // different one whichever the test runs in.
      switchCarrierPanelLanguage(GetParam() == AppLocale::ar ? AppLocale::fr : AppLocale::ar);
      // Checks first that the panel is still there: the change of language has to reword the open
      // panel, not close it.
      EXPECT_TRUE(waitUntil([&] { return shown && shows(shown, dispatchCheckFirstText(id)); }));
      // Goes back to the test's own language, so the next combination starts from the same state
      // and the checks after the loop read its texts.
      switchCarrierPanelLanguage(GetParam());
    }
  }
  EXPECT_TRUE(dispatchCheckFirstText(elsewhere).contains(QStringLiteral("Yalidine")));
  // For an order whose outcome is unknown, the panel's first text is the shared sentence and names
  // no parcel.
  EXPECT_EQ(dispatchCheckFirstText(unknown), dispatchOutcomeUnknownText());
}

// A new bulk dialog's row of a parcel made at its carrier and not recorded
// says so in the dialogs' shared words naming the carrier; Yalidine's names
// the parcel's tracking, which the merchant reads.
TEST_P(SendJournalTest, EveryBulkDialogsRowTellsAParcelLeftUnrecorded) {
  const QList<quelva::Order> orders{stored()};
  quelva::HttpClient& http = quelva::qv().client();
  // Each entry holds the word the journal uses for the carrier, the text its row must contain, and
  // the way to open its dialog. The first two can differ: the journal says "maystroDelivery" where
  // the merchant reads "Maystro".
  const QList<std::tuple<const char*, const char*, std::function<QPointer<FormDialog>()>>> dialogs = {
      {"ecotrack", "Ecotrack",
       [&] {
         return runTask(openBulkSendToEcotrackDialog(&screen->window, orders, store, http,
                                                     [] { return quelva::qv().signedInUserId(); }));
       }},
      {"zrexpress", "ZR Express", [&] { return runTask(openBulkSendToZrexpressDialog(&screen->window, orders, store, http)); }},
      {"maystroDelivery", "Maystro", [&] { return runTask(openBulkSendToMaystroDialog(&screen->window, orders, store, http)); }},
      {"zimou", "Zimou Express",
       [&] { return runTask(openBulkSendToZimouExpressDialog(&screen->window, orders, store, http)); }},
      {"ecomanager", "Ecomanager",
       [&] { return QPointer<FormDialog>(openBulkSendToEcomanagerDialog(&screen->window, orders, store, http)); }},
      {"yalidine", "YAL-7",
       [&] {
         QPointer<FormDialog> dialog = runTask(openBulkSendToYalidineDialog(&screen->window, orders, store, http));
         if (dialog) {
           // Yalidine's dialog goes on matching its rows after it has opened. Its row is read only
           // once that has ended, since the matching could still change what the row says.
           auto* session = dialog->findChild<YalidineBulkSession*>();
           EXPECT_TRUE(waitUntil([&] { return !session->isRematching(); }));
         }
         return dialog;
       }},
  };
  quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
  for (const auto& [carrier, named, open] : dialogs) {
    SCOPED_TRACE(carrier);
    const QString word = QString::fromLatin1(carrier);
    // The same single order is noted again for each carrier in turn, and before the dialog is
    // opened, so the row can be built from what the journal already holds.
    ASSERT_TRUE(ledger.noteSending(store.id, word, {order.id}));
    ledger.noteUnrecorded(quelva::UnrecordedParcel{
        order.id, quelva::Json::parse(QByteArray(R"({"tracking": "YAL-7", "trackingNumber": "T-7"})")), {}, word});
    QPointer<FormDialog> dialog = open();
    ASSERT_TRUE(dialog);
    // One order was passed in, so row 0 is the one under test. The reference points into the
    // dialog's own data and must not be used once the dialog is deleted.
    const CarrierBulkRow& row = dialog->findChild<CarrierBulkSend*>()->rows().at(0);
    ASSERT_TRUE(row.unrecorded);
    const QString told = row.errorMessage().value_or(QString());
    EXPECT_TRUE(told.contains(QString::fromLatin1(named))) << told.toStdString();
    // The whole sentence is compared only in English, and not for Yalidine, whose row names the
    // parcel YAL-7 instead of the carrier. In the other languages the name alone is required.
    if (GetParam() == AppLocale::en && word != u"yalidine") {
      EXPECT_EQ(told, QStringLiteral("The parcel was created at %1 but the order was not updated. Send it again to "
                                     "record it on the order; no second parcel is sent.")
                          .arg(QString::fromLatin1(named)));
    }
    dialog->deleteLater();
    // deleteLater acts when the event loop runs, which the wait allows. The next round then starts
    // without a dialog of the previous carrier still in the window.
    ASSERT_TRUE(waitUntil([&] { return !dialog; }));
  }
}

TEST_P(SendJournalTest, AJournalThatCannotBeReadAsksBeforeEverySend) {
  // One way of spoiling the kept journal, done on the disk at the path it is given.
  struct Damage {
    const char* name;
    std::function<void(const QString& path)> make;
  };
  const QList<Damage> damages = {
      {"cut short",
       [](const QString& path) {
         // The text breaks off in the middle of the carrier's name, as a write that was
         // interrupted would leave it, so it does not parse as JSON.
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write(R"({"version": 2, "entries": {"ord_0120": {"store": "sto_atlas01", "carrier": "eco)");
       }},
      {"a folder in its place", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
      {"another version",
       [](const QString& path) {
         // This one is well-formed JSON; what makes it unreadable is its version, 9, where the
         // cut-short sample carries 2. Parsing without an error is therefore not enough for a
         // journal to be accepted.
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write(R"({"version": 9, "log": []})");
       }},
  };
  // Counts the parcels sent so far and also picks the order: 0 gives ord_0120, 1 gives ord_0119
  // and 2 gives ord_0118.
  int sent = 0;
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    panel.clear();
    // The previous round may have left a folder or a file at this path, so both removals are tried
    // and the one that does not apply changes nothing. The parent folder is then made sure of,
    // because the samples are written directly and would fail without it.
    QDir(journalPath()).removeRecursively();
    QFile::remove(journalPath());
    QDir().mkpath(QFileInfo(journalPath()).absolutePath());
    damage.make(journalPath());
    // The journal is damaged first and the program restarted afterwards, so that the new run is
    // the one that meets the damage when it reads the file.
    restartProgram();
    ASSERT_TRUE(quelva::DispatchLedger::current().damaged());
    // Each round sends another order, as the merchant's next sends would.
    quelva::Order next = quelva::Order::fromJson(
        quelva::Json(server().record(QStringLiteral("orders"), sent == 0 ? QStringLiteral("ord_0120")
                                                              : sent == 1 ? QStringLiteral("ord_0119")
                                                                          : QStringLiteral("ord_0118"))));
    next.shippingState = QStringLiteral("16");
    next.shippingCity = QStringLiteral("12");
    QPointer<QWidget> ecotrack = openEcotrack(next);
    ASSERT_TRUE(ecotrack);
    EXPECT_TRUE(waitUntil([&] { return shows(ecotrack, dispatchJournalDamagedText()); }));
    // Asked first: the merchant has not checked yet, nothing is sent.
    pressSave(ecotrack);
    answerQuestion(checkTexts().confirmDamagedTitle(), false);
    // Compared with the running count and not with 0, because the parcels of earlier rounds remain
    // at the carrier.
    EXPECT_EQ(parcels("ecotrack"), sent);
    // Checked: the same Save sends it.
    pressSave(ecotrack);
    answerQuestion(checkTexts().confirmDamagedTitle(), true);
    ASSERT_TRUE(waitUntil([&] { return !ecotrack; }));
    ++sent;
    EXPECT_EQ(parcels("ecotrack"), sent);
    // The parcel was also recorded on the order: a damaged journal makes the send ask first, but
    // once confirmed it runs to its normal end.
    EXPECT_TRUE(quelva::ecotrackTrackingId(
        quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), next.id)))));
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, SendJournalTest, testing::Values(AppLocale::ar, AppLocale::en, AppLocale::fr),
                         [](const testing::TestParamInfo<AppLocale>& info) {
                           // The names become part of the test names, where googletest accepts
                           // letters and digits but no spaces or dashes.
                           switch (info.param) {
                             case AppLocale::ar: return std::string("Arabic");
                             case AppLocale::en: return std::string("English");
                             case AppLocale::fr: return std::string("French");
                           }
                           // Reached only for a value outside the three languages; it gives the
                           // function a result on that path too.
                           return std::string("Other");
                         });

}  // namespace
}  // namespace ravureda
