// Every carrier's send, alone and in bulk, against each way its host may
// answer: a success of either status, a parcel whose recording on the order
// fails, or an answer that comes after the client's time-out (the parcel is
// created all the same). Then the merchant presses Send again, in the same
// panel or dialog and in a new one over the orders as they stand: the
// carrier's host holds exactly one parcel per order, and a recording that
// failed is made without a second parcel. The faults of a real network and
// of a careless carrier (204, an empty 200, a body of another shape, a
// connection closed once the parcel exists), a 500, a gateway's 502 page, a
// redirect and a connection dropped before the request is read leave an
// unknown outcome, told as such in the interface's words. Each round runs
// also with a restart of the program between the first send and the next
// (a new client over the same kept journal), and every send also with the
// program ended while the platform records the parcel on the order.
// Every parcel-creating request finds its journal entry on disk when it
// reaches the carrier. Last, the check of a send of unknown outcome: found
// sent, or sent again once the merchant confirms.

#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_rows.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_view.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_ledger_keeper.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_bulk.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/maystro_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/maystro_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/noest_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/noest_send_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/orderdz_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/procolis_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_send_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_dispatch.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_send_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_default_request.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_send_panel.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "testing/fake_platform/carrier_host_controls.h"
#include "testing/fake_platform/noest_host.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/carrier_send_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/clock_steps.h"
#include "timing/test_clock.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <tuple>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;

using fake_platform::Override;
using test_support::PendingTask;
using test_support::runTask;
using test_support::waitUntil;

enum class Answer {
  accepts200,
  accepts201,
  accepts202,
  recordingFails,
  late,
  silent,
  gateway504,
  noContent,
  emptyBody,
  otherShape,
  closeUnanswered,
  serverError,
  gatewayPage,
  redirect,
  beforeReading,
  // The program ends while the platform records the parcel on the order.
  killedWhileRecording
};
// A round as it runs, or with a restart of the program after the first send.
enum class Restart { none, afterFirstSend };
using Round = std::tuple<Answer, Restart>;

std::string answerName(const testing::TestParamInfo<Round>& info) {
  const char* run = std::get<Restart>(info.param) == Restart::afterFirstSend ? "AfterRestart" : "";
  switch (std::get<Answer>(info.param)) {
    case Answer::accepts200: return std::string("Accepts200") + run;
    case Answer::accepts201: return std::string("Accepts201") + run;
    case Answer::accepts202: return std::string("Accepts202") + run;
    case Answer::recordingFails: return std::string("RecordingFails") + run;
    case Answer::late: return std::string("Late") + run;
    case Answer::silent: return std::string("TimeOut") + run;
    case Answer::gateway504: return std::string("Gateway504") + run;
    case Answer::noContent: return std::string("NoContent") + run;
    case Answer::emptyBody: return std::string("EmptyBody") + run;
    case Answer::otherShape: return std::string("OtherShape") + run;
    case Answer::closeUnanswered: return std::string("CloseUnanswered") + run;
    case Answer::serverError: return std::string("ServerError500") + run;
    case Answer::gatewayPage: return std::string("GatewayPage502") + run;
    case Answer::redirect: return std::string("Redirect302") + run;
    case Answer::beforeReading: return std::string("DroppedBeforeReading") + run;
    case Answer::killedWhileRecording: return std::string("KilledWhileRecording") + run;
  }
  return "Unknown";
}

const QString kOrderUpdate = QStringLiteral("/v1/orders/:id");
const QString kZimouMark = QStringLiteral("/v1/stores/:storeId/orders/:orderId");

class CarrierAnswerTest : public CarrierSendTest, public testing::WithParamInterface<Round> {
 protected:
  void SetUp() override {
    // The program's kept ledger, as the program keeps it.
    ASSERT_TRUE(dataFolder.isValid());
    preferences = std::make_unique<PreferencesStore>(dataFolder.filePath(QStringLiteral("quelva.ini")));
    keepDispatchLedgerIn(*preferences);
    CarrierSendTest::SetUp();
    const quelva::Store sahel = quelva::Store::fromJson(
        quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_sahel02"))));
    store.integrations.yalidine = sahel.integrations.yalidine;
    store.integrations.procolis = sahel.integrations.procolis;
    store.integrations.orderdz = sahel.integrations.orderdz;
    // Write-ahead: each parcel-creating request finds its order's entry in
    // the journal's file, at the step "sending", when it reaches the host.
    watchJournal(server());
    for (const char* id : {"ord_0120", "ord_0119"})
      bulkOrders << quelva::Order::fromJson(
          quelva::Json(server().record(QStringLiteral("orders"), QString::fromLatin1(id))));
  }
  void TearDown() override {
    for (const QPointer<FormDialog>& dialog : dialogs)
      if (dialog) dialog->dismiss();
    clock.reset();
    EXPECT_EQ(unjournaled, QStringList()) << "sends that left before their journal entry was on disk";
    CarrierSendTest::TearDown();
    quelva::DispatchLedger::setKeeper(nullptr);
  }
  [[nodiscard]] static bool createsParcel(const fake_platform::Request& request) {
    if (request.method != "POST") return false;
    return request.path.endsWith(QStringLiteral("/send")) || request.path.endsWith(QStringLiteral("/sendMany")) ||
           request.path.endsWith(QStringLiteral("/create/order"));
  }
  void watchJournal(fake_platform::FakePlatform& carrierHost) {
    QObject::connect(&carrierHost, &fake_platform::FakePlatform::requestLogged, &carrierHost,
                     [this](const fake_platform::Request& request) {
                       if (!createsParcel(request)) return;
                       const QByteArray kept = journalFile();
                       const quelva::Json document = kept.isEmpty() ? quelva::Json() : quelva::Json::parse(kept);
                       const quelva::Json entries = document.value(QStringLiteral("entries"));
                       bool found = false;
                       for (const QString& id : entries.isObject() ? entries.keys() : QStringList())
                         if (entries.value(id).value(QStringLiteral("step")) == quelva::Json(QStringLiteral("sending")) &&
                             request.body.contains(id.toUtf8()))
                           found = true;
                       if (!found) unjournaled << request.path;
                     });
  }
  [[nodiscard]] QByteArray journalFile() const {
    QFile file(preferences->documentPath(PreferenceDocument{QStringLiteral("dispatch_ledger")}));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  [[nodiscard]] Answer answer() const { return std::get<Answer>(GetParam()); }
  // The client's own time-out ends the send: the answer is late, or never
  // comes.
  [[nodiscard]] bool late() const { return answer() == Answer::late || answer() == Answer::silent; }
  // The parcel's first recording failed or never ended.
  [[nodiscard]] bool recordingFails() const {
    return answer() == Answer::recordingFails || answer() == Answer::killedWhileRecording;
  }
  [[nodiscard]] bool restarts() const { return std::get<Restart>(GetParam()) == Restart::afterFirstSend; }
  // The carrier may hold the parcel and nobody knows.
  [[nodiscard]] bool unknown() const {
    return answer() != Answer::accepts200 && answer() != Answer::accepts201 && answer() != Answer::accepts202 &&
           answer() != Answer::recordingFails && answer() != Answer::killedWhileRecording;
  }
  // The parcels the host holds after the first send of `orders` orders.
  [[nodiscard]] int made(int orders = 1) const { return answer() == Answer::beforeReading ? 0 : orders; }
  // The program ends and starts again over the same data folder: a new
  // platform client, signed in from the kept session, whose ledger reads
  // what the last one kept. Whatever was open is gone with it.
  void restartProgram() {
    for (const QPointer<FormDialog>& dialog : std::as_const(dialogs))
      if (dialog) dialog->dismiss();
    dialogs.clear();
    restartProgramOver(dataFolder.filePath(QStringLiteral("quelva.ini")), preferences, AppLocale::en);
  }
  // What the merchant was told of a send of unknown outcome: that it is
  // unknown, in the snack bar or on the form, and never that it was sent.
  void expectToldUnknown() {
    const QString text = dispatchOutcomeUnknownText();
    // Never the HTTP layer's own words.
    EXPECT_FALSE(snackText().contains(QStringLiteral("status code"))) << snackText().toStdString();
    const auto told = [&] {
      if (snackText().contains(text)) return true;
      if (screen)
        for (QLabel* label : screen->window.findChildren<QLabel*>())
          if (label->isVisible() && label->text().contains(text)) return true;
      return false;
    };
    EXPECT_TRUE(waitUntil(told)) << "told: " << snackText().toStdString();
  }
  [[nodiscard]] virtual fake_platform::FakePlatform& host() { return server(); }
  [[nodiscard]] virtual int hostParcels(const char* carrier) { return parcels(carrier); }
  [[nodiscard]] QList<quelva::Order> storedBulkOrders() { return storedOrders(bulkOrders); }

  // The host's answer to the first send of `orders` orders; a recording
  // fails on `recordMethod` `recordRoute`.
  void arrange(const char* carrier, int orders = 1, const QByteArray& recordMethod = "PUT",
               const QString& recordRoute = kOrderUpdate) {
    const QString name = QString::fromLatin1(carrier);
    switch (answer()) {
      case Answer::accepts200: fake_platform::answerCarrierSendsWith(host(), name, 200); break;
      case Answer::accepts201: fake_platform::answerCarrierSendsWith(host(), name, 201); break;
      case Answer::accepts202: fake_platform::answerCarrierSendsWith(host(), name, 202); break;
      case Answer::gateway504: fake_platform::answerCarrierSendsWith(host(), name, 504); break;
      case Answer::recordingFails:
        server().overrideRoute(recordMethod, recordRoute, Override::reply(500, QByteArray("{}"), orders));
        break;
      case Answer::late:
        // From here on the process clock moves only when told.
        clock.emplace();
        fake_platform::holdCarrierReplies(host(), name);
        break;
      case Answer::silent:
        clock.emplace();
        fake_platform::answerCarrierSendsWith(host(), name, fake_platform::CarrierFault::silent);
        break;
      case Answer::noContent: fake_platform::answerCarrierSendsWith(host(), name, fake_platform::CarrierFault::noContent); break;
      case Answer::emptyBody: fake_platform::answerCarrierSendsWith(host(), name, fake_platform::CarrierFault::emptyBody); break;
      case Answer::otherShape: fake_platform::answerCarrierSendsWith(host(), name, fake_platform::CarrierFault::otherShape); break;
      case Answer::closeUnanswered:
        fake_platform::answerCarrierSendsWith(host(), name, fake_platform::CarrierFault::closeUnanswered);
        break;
      case Answer::serverError: fake_platform::answerCarrierSendsWith(host(), name, fake_platform::CarrierFault::serverError); break;
      case Answer::gatewayPage: fake_platform::answerCarrierSendsWith(host(), name, fake_platform::CarrierFault::gatewayPage); break;
      case Answer::redirect: fake_platform::answerCarrierSendsWith(host(), name, fake_platform::CarrierFault::redirect); break;
      case Answer::beforeReading:
        for (const QString& route : {QStringLiteral("/v1/stores/:storeId/integrations/%1/send").arg(name),
                                     QStringLiteral("/v1/stores/:storeId/integrations/%1/sendMany").arg(name),
                                     QStringLiteral("/api/public/create/order")})
          host().overrideRoute("POST", route, Override::drop());
        break;
      case Answer::killedWhileRecording:
        // The recording never ends: the program is ended meanwhile.
        server().overrideRoute(recordMethod, recordRoute, Override::delayed(std::chrono::hours(1), orders));
        break;
    }
  }
  // Waits for the first send to end, once the host holds `created` parcels
  // of `carrier`; then the host answers as usual, so that a second send
  // would be seen.
  void settle(const char* carrier, int created, const std::function<bool()>& done) {
    if (late()) {
      ASSERT_TRUE(waitUntil([&] { return hostParcels(carrier) >= created; }));
      // The time-out, 30 s and 1 s a parcel, counts from the last bytes the
      // client took in; a second at a time, so that the start of the answer
      // lands first however late the network thread gives it.
      ASSERT_TRUE(test_support::advanceInSteps(*clock, done, std::chrono::seconds(1), 4 * (31 + created)));
    } else if (answer() == Answer::killedWhileRecording) {
      // The parcels exist and the first recording is out (a bulk send
      // records its parcels one after another): the program ends now.
      ASSERT_TRUE(waitUntil([&] { return hostParcels(carrier) >= created && recordingsOut() >= 1; }));
      // The platform answers the next program's recordings as usual; the
      // one out stays unanswered.
      server().clearOverrides();
    } else {
      ASSERT_TRUE(waitUntil(done));
    }
    fake_platform::clearCarrierControls(host());
    if (answer() == Answer::beforeReading) host().clearOverrides();
  }
  // The recordings of a dispatch the platform has been asked for.
  [[nodiscard]] int recordingsOut() {
    int out = 0;
    for (const fake_platform::Request& request : server().requests())
      if ((request.method == "PUT" || request.method == "PATCH") && request.path.contains(QStringLiteral("/orders/")))
        ++out;
    return out;
  }
  // The check of a send of unknown outcome asks whether to send again: the
  // merchant, who has not looked at the carrier yet, declines.
  void declineSendAgain() {
    QPushButton* cancel = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      cancel = screen->window.findChild<QPushButton*>(QStringLiteral("confirmDialogCancel"));
      return cancel != nullptr && cancel->isVisible();
    }));
    // The question covers the window; the send panel under it may still be
    // sliding on the test clock of a late answer.
    EXPECT_TRUE(test_support::clickReaches(cancel));
    ASSERT_TRUE(waitUntil([&] { return screen->window.findChild<QPushButton*>(QStringLiteral("confirmDialogCancel")) == nullptr; }));
  }
  void expectOutcomeUnknownOf(const QString& orderId) {
    EXPECT_EQ(quelva::DispatchLedger::current().standing(orderId), quelva::DispatchStanding::outcomeUnknown);
  }

  // A single send panel: opened over `shown` by `open` (null when it
  // refuses), Save pressed; then Save again at once (in a panel that closes
  // after its send, while it slides out) and, once the panel is gone, Save
  // in a new panel over the order as it stands. After a restart, only the
  // new panel. Noest's panel closes after every attempt; a host that
  // records the dispatch on the order itself lets the check of an unknown
  // outcome find the order sent.
  void singleRound(const char* carrier, const std::function<QWidget*(const quelva::Order&)>& open,
                   const QByteArray& recordMethod = "PUT", const QString& recordRoute = kOrderUpdate,
                   bool closesAlways = false, bool hostRecords = false) {
    QPointer<QWidget> shown = open(order);
    ASSERT_TRUE(shown);
    arrange(carrier, 1, recordMethod, recordRoute);
    auto* button = shown->findChild<DispatchSubmitButton*>();
    ASSERT_TRUE(button);
    button->press();
    settle(carrier, 1, [&] { return !shown || !button->isBusy(); });
    EXPECT_EQ(hostParcels(carrier), made());
    const bool found = unknown() && hostRecords && made() > 0;
    const bool asks = unknown() && !found;
    if (unknown()) {
      expectOutcomeUnknownOf(order.id);
      expectToldUnknown();
    }
    SnackBarQueue::instance().clear();
    const auto pressAgain = [&] {
      if (!shown) return;
      button = shown->findChild<DispatchSubmitButton*>();
      ASSERT_TRUE(button);
      button->press();
      if (asks) declineSendAgain();
      ASSERT_TRUE(waitUntil([&] { return !shown || !button->isBusy(); }));
    };
    if (restarts()) {
      restartProgram();
      if (unknown()) expectOutcomeUnknownOf(order.id);
      shown = open(storedOrder(order.id));
      // The new panel says what the last run knew, as the last one did (the
      // relayed carriers' panels show no note).
      if (asks && shown && !hostRecords) expectToldUnknown();
      pressAgain();
    } else {
      pressAgain();
      if (asks && !closesAlways) {
        EXPECT_TRUE(shown) << "the panel stays open";
      } else {
        // Sent, recorded by the second Save, or found sent: the panel closes.
        ASSERT_TRUE(waitUntil([&] { return !shown; }));
        shown = open(storedOrder(order.id));
        pressAgain();
      }
    }
    EXPECT_EQ(hostParcels(carrier), made());
    if (asks) {
      expectOutcomeUnknownOf(order.id);
    } else {
      EXPECT_EQ(quelva::DispatchLedger::current().standing(order.id), quelva::DispatchStanding::clear);
    }
  }

  QTemporaryDir dataFolder;
  std::unique_ptr<PreferencesStore> preferences;
  std::optional<timing::TestClock> clock;
  QList<quelva::Order> bulkOrders;
  QList<QPointer<FormDialog>> dialogs;
  // The parcel-creating requests that reached a host before their entry.
  QStringList unjournaled;
};

#define CARRIER_ANSWERS(suite, ...)                                                                            \
  INSTANTIATE_TEST_SUITE_P(Answers, suite, testing::Combine(testing::Values(__VA_ARGS__),                    \
                                                            testing::Values(Restart::none, Restart::afterFirstSend)), \
                           answerName)
#define FAULTS                                                                                               \
  Answer::late, Answer::silent, Answer::gateway504, Answer::noContent, Answer::emptyBody, Answer::otherShape, \
      Answer::closeUnanswered, Answer::serverError, Answer::gatewayPage, Answer::redirect, Answer::beforeReading
#define ACCEPTS Answer::accepts200, Answer::accepts201, Answer::accepts202
#define ALL_ANSWERS ACCEPTS, Answer::recordingFails, FAULTS
// The program ended during the recording, and started again.
#define ENDED_WHILE_RECORDING(suite)                                                                      \
  INSTANTIATE_TEST_SUITE_P(Ended, suite,                                                                   \
                           testing::Values(Round{Answer::killedWhileRecording, Restart::afterFirstSend}), answerName)
// The single panels, also with the program ended during the recording.
#define PANEL_ANSWERS(suite)            \
  CARRIER_ANSWERS(suite, ALL_ANSWERS); \
  ENDED_WHILE_RECORDING(suite)
// The platform records OrderDZ's and Ecomanager's dispatch itself.
#define RELAYED_ANSWERS ACCEPTS, FAULTS

// ---- single sends ----------------------------------------------------------

using YalidineAnswerTest = CarrierAnswerTest;
TEST_P(YalidineAnswerTest, SendAgainLeavesOneParcel) {
  singleRound("yalidine", [&](const quelva::Order& shown) -> QWidget* {
    QPointer<CarrierSendPanel> panel =
        runTask(showSendToYalidineDialog(&screen->window, shown, store, quelva::qv().client()));
    if (panel) {
      EXPECT_TRUE(waitUntil([&] { return static_cast<YalidineSendSession&>(panel->session()).matching().communesLoaded; }));
    }
    return panel;
  });
  if (recordingFails()) {
    EXPECT_TRUE(quelva::yalidineTrackingId(stored()));
  }
}
PANEL_ANSWERS(YalidineAnswerTest);

using EcotrackAnswerTest = CarrierAnswerTest;
TEST_P(EcotrackAnswerTest, SendAgainLeavesOneParcel) {
  order.shippingState = QStringLiteral("16");
  order.shippingCity = QStringLiteral("12");
  singleRound("ecotrack", [&](const quelva::Order& shown) -> QWidget* {
    panel = runTask(showSendToEcotrackDialog(&screen->window, shown, store, quelva::qv().client(),
                                             [] { return quelva::qv().signedInUserId(); }));
    return panel;
  });
  if (recordingFails()) {
    EXPECT_TRUE(quelva::ecotrackTrackingId(stored()));
  }
}
PANEL_ANSWERS(EcotrackAnswerTest);

using ZrexpressAnswerTest = CarrierAnswerTest;
TEST_P(ZrexpressAnswerTest, SendAgainLeavesOneParcel) {
  order.shippingState = QStringLiteral("16");
  order.shippingCity = QStringLiteral("5");
  singleRound("zrexpress", [&](const quelva::Order& shown) -> QWidget* {
    const quelva::ZrexpressParcelCreateRequest request =
        runTask(buildDefaultZrexpressRequest(shown, store, quelva::qv().client()));
    panel = openZrexpressSendPanel(&screen->window, shown, store, request, quelva::qv().client());
    return panel;
  });
  if (recordingFails()) {
    EXPECT_TRUE(quelva::zrexpressParcelId(stored()));
  }
}
PANEL_ANSWERS(ZrexpressAnswerTest);

using MaystroAnswerTest = CarrierAnswerTest;
TEST_P(MaystroAnswerTest, SendAgainLeavesOneParcel) {
  singleRound("maystroDelivery", [&](const quelva::Order& shown) -> QWidget* {
    panel = runTask(showSendToMaystroDialog(&screen->window, shown, store, quelva::qv().client()));
    return panel;
  });
  if (recordingFails()) {
    EXPECT_TRUE(quelva::maystroDeliveryOrderId(stored()));
  }
}
PANEL_ANSWERS(MaystroAnswerTest);

using ZimouAnswerTest = CarrierAnswerTest;
TEST_P(ZimouAnswerTest, SendAgainLeavesOneParcel) {
  singleRound(
      "zimou",
      [&](const quelva::Order& shown) -> QWidget* {
        panel = runTask(showSendToZimouExpressDialog(&screen->window, shown, store, quelva::qv().client()));
        if (!panel) return nullptr;
        auto* form = qobject_cast<ZimouSendForm*>(panel->formWidget());
        form->wilayaField()->choose(16);
        auto& session = static_cast<ZimouSendSession&>(panel->session());
        EXPECT_TRUE(waitUntil([&] { return !session.communes().isEmpty(); }));
        form->communeField()->choose(2);
        return panel;
      },
      "PATCH", kZimouMark);
  if (recordingFails()) {
    EXPECT_TRUE(zimouIsSent(stored()));
  }
}
PANEL_ANSWERS(ZimouAnswerTest);

class NoestAnswerTest : public CarrierAnswerTest {
 protected:
  void SetUp() override {
    CarrierAnswerTest::SetUp();
    ASSERT_TRUE(noest.start(store)) << noest.host.errorString().toStdString();
    watchJournal(noest.host);
  }
  void TearDown() override {
    noest.stop();
    CarrierAnswerTest::TearDown();
  }
  fake_platform::FakePlatform& host() override { return noest.host; }
  int hostParcels(const char*) override { return noest.parcels(); }

  NoestHostStandIn noest;
};
TEST_P(NoestAnswerTest, SendAgainLeavesOneParcel) {
  singleRound(
      "noest",
      [&](const quelva::Order& shown) -> QWidget* {
        panel = showSendToNoestDialog(&screen->window, shown, store, quelva::qv().plainClient());
        return panel;
      },
      "PUT", kOrderUpdate, true);
  if (recordingFails()) {
    EXPECT_TRUE(quelva::noestTrackingId(stored()));
  }
}
PANEL_ANSWERS(NoestAnswerTest);

using OrderdzAnswerTest = CarrierAnswerTest;
TEST_P(OrderdzAnswerTest, SendAgainLeavesOneParcel) {
  singleRound(
      "orderdz",
      [&](const quelva::Order& shown) -> QWidget* {
        panel = showSendToOrderdzDialog(&screen->window, shown, store, quelva::qv().client());
        return panel;
      },
      "PUT", kOrderUpdate, false, true);
}
CARRIER_ANSWERS(OrderdzAnswerTest, RELAYED_ANSWERS);

using EcomanagerAnswerTest = CarrierAnswerTest;
TEST_P(EcomanagerAnswerTest, SendAgainLeavesOneParcel) {
  singleRound(
      "ecomanager",
      [&](const quelva::Order& shown) -> QWidget* {
        QPointer<FormDialog> dialog = openSendToEcomanagerDialog(&screen->window, shown, store, quelva::qv().client());
        dialogs << dialog;
        return dialog;
      },
      "PUT", kOrderUpdate, false, true);
}
CARRIER_ANSWERS(EcomanagerAnswerTest, RELAYED_ANSWERS);

// Procolis has no panel: the action sends at once, and pressing it again
// is the second send.
using ProcolisAnswerTest = CarrierAnswerTest;
TEST_P(ProcolisAnswerTest, SendAgainLeavesOneParcel) {
  arrange("procolis");
  {
    PendingTask<void> first(showSendToProcolisDialog(&screen->window, order, store, quelva::qv().client()));
    settle("procolis", 1, [&] { return first.done(); });
  }
  EXPECT_EQ(parcels("procolis"), made());
  if (unknown()) {
    expectOutcomeUnknownOf(order.id);
    expectToldUnknown();
  }
  SnackBarQueue::instance().clear();
  if (restarts()) restartProgram();
  PendingTask<void> again(
      showSendToProcolisDialog(&screen->window, storedOrder(order.id), store, quelva::qv().client()));
  if (unknown()) declineSendAgain();
  ASSERT_TRUE(waitUntil([&] { return again.done(); }));
  EXPECT_EQ(parcels("procolis"), made());
  if (recordingFails()) {
    EXPECT_TRUE(quelva::procolisData(stored()));
  }
}
CARRIER_ANSWERS(ProcolisAnswerTest, ALL_ANSWERS);

// ---- bulk sends -------------------------------------------------------------

// Ecotrack, ZR Express and Maystro: the run, a second run, the row's own
// send of a parcel left unrecorded, and a run of a new dialog.
class CarrierBulkAnswerTest : public CarrierAnswerTest {
 protected:
  void bulkRound(const char* carrier, const std::function<std::unique_ptr<CarrierBulkSend>(QList<quelva::Order>)>& make) {
    std::unique_ptr<CarrierBulkSend> send = make(bulkOrders);
    arrange(carrier, 2);
    {
      PendingTask<void> run(send->sendAll());
      settle(carrier, 2, [&] { return run.done(); });
    }
    EXPECT_EQ(parcels(carrier), made(2));
    if (unknown()) {
      for (const CarrierBulkRow& row : send->rows()) {
        EXPECT_TRUE(row.outcomeUnknown);
        EXPECT_EQ(send->statusMessage(row), QStringLiteral("Outcome unknown - check before sending again"));
      }
    }
    if (restarts()) {
      send.reset();
      restartProgram();
    } else {
      runTask(send->sendAll());
      send->retryAllFailed();
      runTask(send->sendAll());
      for (int row = 0; row < send->rows().size(); ++row) runTask(send->sendSingle(row));
      EXPECT_EQ(parcels(carrier), made(2));
    }

    std::unique_ptr<CarrierBulkSend> next = make(storedBulkOrders());
    runTask(next->sendAll());
    // After a restart the new dialog's rows show what the last run kept: a
    // row's own send records a parcel left unrecorded.
    if (restarts())
      for (int row = 0; row < next->rows().size(); ++row) runTask(next->sendSingle(row));
    EXPECT_EQ(parcels(carrier), made(2));
    if (unknown()) {
      for (const CarrierBulkRow& row : next->rows()) {
        EXPECT_TRUE(row.outcomeUnknown) << row.order->id.toStdString();
      }
    }
  }
};
TEST_P(CarrierBulkAnswerTest, EcotrackSendAgainLeavesOneParcelAnOrder) {
  bulkRound("ecotrack", [&](QList<quelva::Order> orders) {
    return runTask(EcotrackBulkSend::create(orders, store, quelva::qv().client(), QStringLiteral("usr_merchant01")));
  });
  if (recordingFails()) {
    for (const quelva::Order& now : storedBulkOrders()) {
      EXPECT_TRUE(quelva::ecotrackTrackingId(now));
    }
  }
}
TEST_P(CarrierBulkAnswerTest, ZrexpressSendAgainLeavesOneParcelAnOrder) {
  bulkRound("zrexpress", [&](QList<quelva::Order> orders) -> std::unique_ptr<CarrierBulkSend> {
    return runTask(ZrexpressBulkSend::create(orders, store, quelva::qv().client()));
  });
  if (recordingFails()) {
    for (const quelva::Order& now : storedBulkOrders()) {
      EXPECT_TRUE(quelva::zrexpressParcelId(now));
    }
  }
}
TEST_P(CarrierBulkAnswerTest, MaystroSendAgainLeavesOneParcelAnOrder) {
  bulkRound("maystroDelivery", [&](QList<quelva::Order> orders) -> std::unique_ptr<CarrierBulkSend> {
    return std::make_unique<MaystroBulkSend>(orders, store, quelva::qv().client());
  });
  if (recordingFails()) {
    for (const quelva::Order& now : storedBulkOrders()) {
      EXPECT_TRUE(quelva::maystroDeliveryOrderId(now));
    }
  }
}
CARRIER_ANSWERS(CarrierBulkAnswerTest, ALL_ANSWERS);
ENDED_WHILE_RECORDING(CarrierBulkAnswerTest);

// Yalidine and Ecomanager: the run of the dialog, then the rows' own resend
// (Check for a row of unknown outcome), and the run of a new dialog.
using DispatchBulkAnswerTest = CarrierAnswerTest;
TEST_P(DispatchBulkAnswerTest, YalidineSendAgainLeavesOneParcelAnOrder) {
  const auto open = [&](QList<quelva::Order> orders) -> YalidineBulkSession* {
    QPointer<FormDialog> dialog =
        runTask(openBulkSendToYalidineDialog(&screen->window, orders, store, quelva::qv().client()));
    dialogs << dialog;
    if (!dialog) return nullptr;
    auto* session = dialog->findChild<YalidineBulkSession*>();
    EXPECT_TRUE(waitUntil([&] { return !session->isRematching(); }));
    return session;
  };
  YalidineBulkSession* session = open(bulkOrders);
  ASSERT_TRUE(session);
  arrange("yalidine", 2);
  {
    PendingTask<DispatchBulkNotice> run(session->sendOrders());
    settle("yalidine", 2, [&] { return run.done(); });
  }
  EXPECT_EQ(parcels("yalidine"), made(2));
  for (int row = 0; row < session->rows().size(); ++row) {
    EXPECT_EQ(session->paintedRow(row).checkFirst, unknown());
    if (!restarts() && session->resendRecordsOnly(row)) runTask(session->resend(row, std::nullopt));
  }
  if (restarts()) restartProgram();
  if (unknown() && !restarts()) {
    // The row's button checks the order: nothing shows the parcels yet.
    auto* view = dialogs.last()->findChild<DispatchBulkView*>();
    emit view->rowList()->resendTapped(0);
    declineSendAgain();
    EXPECT_TRUE(session->paintedRow(0).checkFirst);
  }
  YalidineBulkSession* next = open(storedBulkOrders());
  ASSERT_TRUE(next);
  if (restarts()) {
    // The new dialog's rows show what the last run kept.
    for (int row = 0; row < next->rows().size(); ++row) {
      EXPECT_EQ(next->paintedRow(row).checkFirst, unknown());
      if (next->resendRecordsOnly(row)) runTask(next->resend(row, std::nullopt));
    }
  }
  runTask(next->sendOrders());
  EXPECT_EQ(parcels("yalidine"), made(2));
  if (recordingFails()) {
    for (const quelva::Order& now : storedBulkOrders()) {
      EXPECT_TRUE(quelva::yalidineTrackingId(now));
    }
  }
}
// The platform records Ecomanager's dispatch itself.
using RelayedBulkAnswerTest = CarrierAnswerTest;
TEST_P(RelayedBulkAnswerTest, EcomanagerSendAgainLeavesOneParcelAnOrder) {
  const auto open = [&](QList<quelva::Order> orders) -> EcomanagerBulkSession* {
    QPointer<FormDialog> dialog = openBulkSendToEcomanagerDialog(&screen->window, orders, store, quelva::qv().client());
    dialogs << dialog;
    return dialog ? dialog->findChild<EcomanagerBulkSession*>() : nullptr;
  };
  EcomanagerBulkSession* session = open(bulkOrders);
  ASSERT_TRUE(session);
  arrange("ecomanager", 2);
  {
    PendingTask<DispatchBulkNotice> run(session->sendOrders());
    settle("ecomanager", 2, [&] { return run.done(); });
  }
  EXPECT_EQ(parcels("ecomanager"), made(2));
  if (restarts()) {
    restartProgram();
  } else {
    runTask(session->sendOrders());
    EXPECT_EQ(parcels("ecomanager"), made(2));
  }
  EcomanagerBulkSession* next = open(storedBulkOrders());
  ASSERT_TRUE(next);
  runTask(next->sendOrders());
  EXPECT_EQ(parcels("ecomanager"), made(2));
}
CARRIER_ANSWERS(RelayedBulkAnswerTest, RELAYED_ANSWERS);

TEST_P(DispatchBulkAnswerTest, ZimouSendAgainLeavesOneParcelAnOrder) {
  const auto open = [&](QList<quelva::Order> orders) -> ZimouBulkSend* {
    QPointer<FormDialog> dialog =
        runTask(openBulkSendToZimouExpressDialog(&screen->window, orders, store, quelva::qv().client()));
    dialogs << dialog;
    return dialog ? dialog->findChild<ZimouBulkSend*>() : nullptr;
  };
  ZimouBulkSend* session = open(bulkOrders);
  ASSERT_TRUE(session);
  arrange("zimou", 2, "PATCH", kZimouMark);
  {
    PendingTask<DispatchBulkNotice> run(session->sendOrders());
    settle("zimou", 2, [&] { return run.done(); });
  }
  EXPECT_EQ(parcels("zimou"), made(2));
  for (const CarrierBulkRow& row : session->rows()) {
    EXPECT_EQ(row.outcomeUnknown, unknown());
  }
  if (restarts()) {
    restartProgram();
  } else {
    runTask(session->sendOrders());
    EXPECT_EQ(parcels("zimou"), made(2));
  }
  // A new dialog leaves out the orders marked sent; it opens for the others.
  if (ZimouBulkSend* next = open(storedBulkOrders())) runTask(next->sendOrders());
  EXPECT_EQ(parcels("zimou"), made(2));
  if (recordingFails()) {
    for (const quelva::Order& now : storedBulkOrders()) {
      EXPECT_TRUE(zimouIsSent(now));
    }
  }
}
CARRIER_ANSWERS(DispatchBulkAnswerTest, ALL_ANSWERS);
// Yalidine's and Zimou's dialogs also with the program ended during the
// recording; Ecomanager's has no recording of its own to end during: the
// platform records its dispatch within the send.
ENDED_WHILE_RECORDING(DispatchBulkAnswerTest);

// ---- the check of a send of unknown outcome ---------------------------------

// An Ecotrack send whose answer came too late, then Save again: the check
// reads the order and either finds it sent (the platform recorded it in the
// meantime) or asks the merchant, who may send it again on purpose.
class DispatchCheckTest : public CarrierSendTest {
 protected:
  void SetUp() override {
    CarrierSendTest::SetUp();
    order.shippingState = QStringLiteral("16");
    order.shippingCity = QStringLiteral("12");
  }
  void TearDown() override {
    clock.reset();
    CarrierSendTest::TearDown();
  }
  void sendLate() {
    panel = runTask(showSendToEcotrackDialog(&screen->window, order, store, quelva::qv().client(),
                                             [] { return quelva::qv().signedInUserId(); }));
    ASSERT_TRUE(panel);
    clock.emplace();
    fake_platform::holdCarrierReplies(server(), QStringLiteral("ecotrack"));
    panel->saveButton()->press();
    ASSERT_TRUE(waitUntil([&] { return parcels("ecotrack") == 1; }));
    ASSERT_TRUE(test_support::advanceInSteps(
        *clock, [&] { return !panel->saveButton()->isBusy(); }, std::chrono::seconds(1), 4 * 32));
    fake_platform::clearCarrierControls(server());
    SnackBarQueue::instance().clear();
    ASSERT_EQ(quelva::DispatchLedger::current().standing(order.id), quelva::DispatchStanding::outcomeUnknown);
  }
  QPushButton* confirmButton(const char* name) {
    QPushButton* button = nullptr;
    waitUntil([&] {
      button = screen->window.findChild<QPushButton*>(QString::fromLatin1(name));
      return button != nullptr && button->isVisible();
    });
    return button;
  }

  std::optional<timing::TestClock> clock;
};

TEST_F(DispatchCheckTest, AnOrderRecordedInTheMeantimeIsFoundSentAndNotSentAgain) {
  sendLate();
  for (auto& stored : server().mutableCollection(QStringLiteral("orders")))
    if (stored.value("id", "") == order.id.toStdString())
      stored["metadata"]["delivery"] = {{"service", "ecotrack"}, {"payload", {{"tracking", "ECO-LATE"}}}};
  panel->saveButton()->press();
  ASSERT_TRUE(waitUntil([&] { return !panel; }));
  EXPECT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("The order has already been sent to the carrier"); }))
      << snackText().toStdString();
  EXPECT_EQ(parcels("ecotrack"), 1);
  EXPECT_EQ(quelva::DispatchLedger::current().standing(order.id), quelva::DispatchStanding::clear);
}

TEST_F(DispatchCheckTest, TheMerchantMaySendAgainOnceWarned) {
  sendLate();
  panel->saveButton()->press();
  QPushButton* confirm = confirmButton("confirmDialogConfirm");
  ASSERT_TRUE(confirm);
  EXPECT_EQ(confirm->text(), QStringLiteral("Send again"));
  // Confirmed, the same Save sends.
  pressOnScreen(confirm);
  EXPECT_TRUE(waitUntil([&] { return !panel; }));
  EXPECT_EQ(parcels("ecotrack"), 2);
  EXPECT_TRUE(quelva::ecotrackTrackingId(stored()));
  EXPECT_EQ(quelva::DispatchLedger::current().standing(order.id), quelva::DispatchStanding::clear);
}

TEST_F(DispatchCheckTest, ABulkRowOfUnknownOutcomeIsCheckedBeforeItIsSentAgain) {
  QList<quelva::Order> orders;
  for (const char* id : {"ord_0120", "ord_0119"})
    orders << quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), QString::fromLatin1(id))));
  std::unique_ptr<EcotrackBulkSend> send =
      runTask(EcotrackBulkSend::create(orders, store, quelva::qv().client(), QStringLiteral("usr_merchant01")));
  clock.emplace();
  fake_platform::holdCarrierReplies(server(), QStringLiteral("ecotrack"));
  {
    PendingTask<void> run(send->sendAll());
    ASSERT_TRUE(waitUntil([&] { return parcels("ecotrack") == 2; }));
    ASSERT_TRUE(test_support::advanceInSteps(*clock, [&] { return run.done(); }, std::chrono::seconds(1), 4 * 33));
  }
  fake_platform::clearCarrierControls(server());
  ASSERT_TRUE(send->rows().at(0).outcomeUnknown);
  runTask(send->sendAll());
  EXPECT_EQ(parcels("ecotrack"), 2) << "a run leaves the rows of unknown outcome out";

  // The first order was recorded in the meantime: found sent, settled
  // without a send.
  for (auto& held : server().mutableCollection(QStringLiteral("orders")))
    if (held.value("id", "") == "ord_0120")
      held["metadata"]["delivery"] = {{"service", "ecotrack"}, {"payload", {{"tracking", "ECO-LATE"}}}};
  const DispatchCheck first = runTask(checkUnknownDispatch(&screen->window, QStringLiteral("ord_0120")));
  EXPECT_EQ(first, DispatchCheck::sent);
  send->applyCheck(0, first);
  // The second is sent again on purpose, once the merchant confirms.
  PendingTask<DispatchCheck> second(checkUnknownDispatch(&screen->window, QStringLiteral("ord_0119")));
  QPushButton* confirm = confirmButton("confirmDialogConfirm");
  ASSERT_TRUE(confirm);
  pressOnScreen(confirm);
  ASSERT_TRUE(waitUntil([&] { return second.done(); }));
  EXPECT_EQ(second.value(), DispatchCheck::sendAgain);
  send->applyCheck(1, second.value());
  EXPECT_EQ(send->rows().at(0).status, CarrierBulkStatus::success);
  EXPECT_EQ(send->rows().at(1).status, CarrierBulkStatus::pending);

  runTask(send->sendAll());
  EXPECT_EQ(parcels("ecotrack"), 3);
  const auto now = [&](const char* id) {
    return quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), QString::fromLatin1(id))));
  };
  EXPECT_TRUE(quelva::ecotrackTrackingId(now("ord_0119")));
  EXPECT_EQ(send->rows().at(1).status, CarrierBulkStatus::success);
}

}  // namespace
}  // namespace ravureda
