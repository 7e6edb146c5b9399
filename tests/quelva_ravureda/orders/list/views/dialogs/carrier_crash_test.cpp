// A carrier send with the program killed (SIGKILL) between two of its
// steps, and started again over the same data folder. The program is a
// child process of this test (this test program, running one hidden case)
// that opens the send panel or the bulk dialog in a window and presses its
// Send, over the platform test double that this process serves; the double
// holds the send at the step asked for and this process kills the child
// once it is there:
// - the request has reached the carrier, not yet read (no parcel);
// - the carrier made the parcels and has not answered;
// - the carrier answered, and the platform has not recorded the parcel on
//   the order (its recording is held unread);
// - the platform recorded it, and its answer never came.
// Then the merchant, in a new program over the same data folder, opens the
// panel or the dialog again and sends; asked whether to send again, they
// look at the carrier first (the double's parcels) and send only an order
// it holds no parcel of. The carrier then holds exactly one parcel an order,
// an order the carrier answered records that parcel, and what the merchant
// was told (an unknown outcome, a parcel to record) was what happened.
// Every step at Yalidine, Ecotrack and Maystro, single and bulk; one step
// at ZR Express, Zimou Express and Ecomanager (single and bulk), Procolis,
// Noest (its own host) and OrderDZ, so that every step is crossed again. OrderDZ's and
// Ecomanager's parcels the platform records within the send: a send killed
// after it is found sent.

#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_rows.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_ledger_keeper.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_bulk.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/maystro_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/noest_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/orderdz_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/procolis_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_send_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_send_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_send_panel.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "testing/fake_platform/carrier_host_controls.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/carrier_send_fixture.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace ravureda {
namespace {

using common_views_test::pressOnScreen;
using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

using namespace std::chrono_literals;

// Where the child is killed.
enum class Step { unread, madeUnanswered, answeredUnrecorded, recordedUnanswered };

struct Case {
  const char* carrier;
  bool bulk;
  Step step;
};

std::string caseName(const testing::TestParamInfo<Case>& info) {
  std::string name = info.param.carrier;
  name[0] = char(std::toupper(name[0]));
  name += info.param.bulk ? "Bulk" : "Single";
  switch (info.param.step) {
    case Step::unread: return name + "KilledBeforeTheCarrierReads";
    case Step::madeUnanswered: return name + "KilledBeforeTheCarrierAnswers";
    case Step::answeredUnrecorded: return name + "KilledBeforeTheRecording";
    case Step::recordedUnanswered: return name + "KilledDuringTheRecording";
  }
  return name;
}

// What the child needs to start as the program would over its data folder:
// the platform's address and the kept session, the store and the orders.
constexpr const char* kCaseVariable = "QUELVA_CARRIER_CRASH_CASE";
const QString kCaseFile = QStringLiteral("crash_case.json");

// The store of the sample merchant with the carrier settings of the sample
// store that has them all, as the panels' tests give it.
quelva::Store crashStore(const quelva::Json& atlas, const quelva::Json& sahel) {
  quelva::Store store = quelva::Store::fromJson(atlas);
  const quelva::Store all = quelva::Store::fromJson(sahel);
  store.integrations.ecotrack = all.integrations.ecotrack;
  store.integrations.maystroDelivery = all.integrations.maystroDelivery;
  store.integrations.yalidine = all.integrations.yalidine;
  store.integrations.zrexpress = all.integrations.zrexpress;
  store.integrations.zimou = all.integrations.zimou;
  store.integrations.procolis = all.integrations.procolis;
  store.integrations.orderdz = all.integrations.orderdz;
  return store;
}

// The platform records these carriers' parcels on the order within the send.
bool recordsWithinTheSend(const QString& carrier) { return carrier == u"orderdz" || carrier == u"ecomanager"; }

// The order as its panel is given it.
quelva::Order prepared(const QString& carrier, quelva::Order order) {
  if (carrier == u"ecotrack") {
    order.shippingState = QStringLiteral("16");
    order.shippingCity = QStringLiteral("12");
  } else if (carrier == u"zrexpress") {
    order.shippingState = QStringLiteral("16");
    order.shippingCity = QStringLiteral("5");
  }
  return order;
}

// Opens the carrier's panel over `orders` (its first) or its bulk dialog;
// none when it does not open. Procolis has none: its action sends at once
// (startProcolis).
QPointer<QWidget> openSend(QWidget* window, const QString& carrier, bool bulk, const QList<quelva::Order>& orders,
                           const quelva::Store& store) {
  quelva::HttpClient& http = quelva::qv().client();
  const auto userId = [] { return quelva::qv().signedInUserId(); };
  if (bulk) {
    QPointer<FormDialog> dialog;
    if (carrier == u"yalidine") {
      dialog = runTask(openBulkSendToYalidineDialog(window, orders, store, http));
      if (dialog) {
        auto* session = dialog->findChild<YalidineBulkSession*>();
        EXPECT_TRUE(waitUntil([&] { return !session->isRematching(); }));
      }
    } else if (carrier == u"ecotrack") {
      dialog = runTask(openBulkSendToEcotrackDialog(window, orders, store, http, userId));
    } else if (carrier == u"zrexpress") {
      dialog = runTask(openBulkSendToZrexpressDialog(window, orders, store, http));
    } else if (carrier == u"zimou") {
      dialog = runTask(openBulkSendToZimouExpressDialog(window, orders, store, http));
    } else if (carrier == u"ecomanager") {
      dialog = openBulkSendToEcomanagerDialog(window, orders, store, http);
    } else {
      dialog = runTask(openBulkSendToMaystroDialog(window, orders, store, http));
    }
    // Its requests built, as a few turns after it shows.
    if (auto* send = dialog ? dialog->findChild<CarrierBulkSend*>() : nullptr)
      EXPECT_TRUE(waitUntil([&] { return send->isPrepared(); }));
    return QPointer<QWidget>(dialog.data());
  }
  const quelva::Order order = prepared(carrier, orders.first());
  if (carrier == u"yalidine") {
    QPointer<CarrierSendPanel> panel = runTask(showSendToYalidineDialog(window, order, store, http));
    if (panel) EXPECT_TRUE(waitUntil([&] { return static_cast<YalidineSendSession&>(panel->session()).matching().communesLoaded; }));
    return QPointer<QWidget>(panel.data());
  }
  if (carrier == u"ecotrack")
    return QPointer<QWidget>(runTask(showSendToEcotrackDialog(window, order, store, http, userId)).data());
  if (carrier == u"zrexpress") return QPointer<QWidget>(runTask(showSendToZrexpressDialog(window, order, store, http)).data());
  if (carrier == u"zimou") {
    QPointer<CarrierSendPanel> panel = runTask(showSendToZimouExpressDialog(window, order, store, http));
    if (!panel) return {};
    // The merchant picks the wilaya, then the commune once its list came.
    auto* form = qobject_cast<ZimouSendForm*>(panel->formWidget());
    form->wilayaField()->choose(16);
    auto& session = static_cast<ZimouSendSession&>(panel->session());
    EXPECT_TRUE(waitUntil([&] { return !session.communes().isEmpty(); }));
    form->communeField()->choose(2);
    return QPointer<QWidget>(panel.data());
  }
  if (carrier == u"orderdz") return QPointer<QWidget>(showSendToOrderdzDialog(window, order, store, http));
  if (carrier == u"noest") return QPointer<QWidget>(showSendToNoestDialog(window, order, store, quelva::qv().plainClient()));
  if (carrier == u"ecomanager") return QPointer<QWidget>(openSendToEcomanagerDialog(window, order, store, http));
  return QPointer<QWidget>(runTask(showSendToMaystroDialog(window, order, store, http)).data());
}

// Procolis's action: it sends as it is chosen.
test_support::PendingTask<void> startProcolis(QWidget* window, const quelva::Order& order, const quelva::Store& store) {
  return test_support::PendingTask<void>(showSendToProcolisDialog(window, order, store, quelva::qv().client()));
}

// The Send of a panel or a bulk dialog; null when it has none.
QWidget* sendButton(QWidget* shown, const QString& carrier, bool bulk) {
  if (!bulk) return shown->findChild<DispatchSubmitButton*>();
  if (carrier == u"yalidine") return shown->findChild<QWidget*>(QStringLiteral("yalidineBulkStart"));
  if (carrier == u"zimou") return shown->findChild<QWidget*>(QStringLiteral("zimouBulkSend"));
  if (carrier == u"ecomanager") return shown->findChild<QWidget*>(QStringLiteral("ecomanagerBulkStart"));
  return shown->findChild<QWidget*>(QStringLiteral("carrierBulkSend"));
}

// The list that shows a bulk send's row, and the row's place in it: the
// Zimou dialog shows its pending rows on a tab of their own.
std::pair<DispatchBulkRowList*, int> shownRow(QWidget* shown, CarrierBulkSend& send, int row) {
  if (auto* zimou = shown->findChild<ZimouBulkView*>()) {
    const QList<int> pending = static_cast<ZimouBulkSend&>(send).rowsOf(true);
    return {zimou->pendingList(), int(pending.indexOf(row))};
  }
  return {shown->findChild<DispatchBulkRowList*>(), row};
}

// ---- the child: the program that is killed ---------------------------------

// Started by the test below with the case file in its environment: opens
// the send as the merchant would, presses Send, and waits to be killed.
TEST(CarrierCrashChild, DISABLED_SendsUntilKilled) {
  const QString path = qEnvironmentVariable(kCaseVariable);
  ASSERT_FALSE(path.isEmpty()) << "run by CarrierCrashTest only";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const quelva::Json given = quelva::Json::parse(file.readAll());
  const QString folder = QFileInfo(path).absolutePath();
  const PreferencesStore preferences(folder + QStringLiteral("/quelva.ini"));
  keepDispatchLedgerIn(preferences);
  auto storage = std::make_shared<quelva::InMemoryQuelvaStorage>();
  const QString token = given.value(QStringLiteral("token")).toString();
  runTask(storage->set(QString::fromLatin1(quelva::UserRepository::kTokenKey), token));
  runTask(storage->set(QString::fromLatin1(quelva::UserRepository::kUserKey),
                       given.value(QStringLiteral("user")).dumpString()));
  runTask(storage->set(QString::fromLatin1(quelva::UserRepository::kTokenDataKey),
                       QStringLiteral(R"({"type":"bearer","token":"%1","abilities":["*"]})").arg(token)));
  runTask(quelva::qv().init(given.value(QStringLiteral("api")).toString(), nullptr, nullptr, storage));
  common_views_test::CommonViewsWindow screen(AppLocale::en, QSize(1400, 900));
  QList<quelva::Order> orders;
  const quelva::Json kept = given.value(QStringLiteral("orders"));
  for (qsizetype i = 0; i < kept.size(); ++i) orders << quelva::Order::fromJson(kept.at(i));
  const QString carrier = given.value(QStringLiteral("carrier")).toString();
  const bool bulk = given.value(QStringLiteral("bulk")).toBool();
  quelva::Store store = crashStore(given.value(QStringLiteral("atlas")), given.value(QStringLiteral("sahel")));
  // Noest's own host, with the account the test's stand-in knows.
  if (given.contains(QStringLiteral("noestHost"))) {
    setNoestApiHost(QUrl(given.value(QStringLiteral("noestHost")).toString()));
    quelva::NoestDeliveryIntegration noest;
    noest.guid = given.value(QStringLiteral("noestGuid")).toString();
    noest.token = given.value(QStringLiteral("noestToken")).toString();
    store.integrations.noest = noest;
  }
  std::optional<test_support::PendingTask<void>> action;
  if (carrier == u"procolis") {
    action.emplace(startProcolis(&screen.window, orders.first(), store));
  } else {
    QPointer<QWidget> shown = openSend(&screen.window, carrier, bulk, orders, store);
    ASSERT_TRUE(shown);
    ASSERT_NO_FATAL_FAILURE(pressOnScreen(sendButton(shown, carrier, bulk)));
  }
  // The test kills this process at the step it waits for; a bound, should
  // the test itself be gone.
  EXPECT_TRUE(waitUntil([] { return false; }, 120s)) << "not killed";
}

// ---- the test: kill, start again, send again --------------------------------

class CarrierCrashTest : public CarrierSendTest, public testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dataFolder.isValid());
    CarrierSendTest::SetUp();
    store = crashStore(quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_atlas01"))),
                       quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_sahel02"))));
    if (carrier() == u"noest") {
      noest.emplace();
      ASSERT_TRUE(noest->start(store)) << noest->host.errorString().toStdString();
    }
    for (const char* id : {"ord_0120", "ord_0119"}) {
      orders << quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), QString::fromLatin1(id))));
      if (!bulk()) break;
    }
  }
  void TearDown() override {
    if (child.state() != QProcess::NotRunning) {
      child.kill();
      child.waitForFinished();
    }
    if (noest) noest->stop();
    CarrierSendTest::TearDown();
    quelva::DispatchLedger::setKeeper(nullptr);
  }

  [[nodiscard]] QString carrier() const { return QString::fromLatin1(GetParam().carrier); }
  [[nodiscard]] bool bulk() const { return GetParam().bulk; }
  [[nodiscard]] Step step() const { return GetParam().step; }
  // The carrier made the parcels before the program was killed.
  [[nodiscard]] bool made() const { return step() != Step::unread; }
  // ... and answered them.
  [[nodiscard]] bool answered() const {
    return step() == Step::answeredUnrecorded || step() == Step::recordedUnanswered;
  }
  // The platform holds the parcel on the order: it recorded it (within the
  // send, for the carriers whose parcel it records itself), or the program
  // knew of it to record it.
  [[nodiscard]] bool knownSent() const { return answered() || (made() && recordsWithinTheSend(carrier())); }
  // How the parcel is recorded on the order: Zimou Express marks it.
  [[nodiscard]] QByteArray recordMethod() const { return carrier() == u"zimou" ? "PATCH" : "PUT"; }
  [[nodiscard]] QString recordRoute() const {
    return carrier() == u"zimou" ? QStringLiteral("/v1/stores/:storeId/orders/:orderId") : QStringLiteral("/v1/orders/:id");
  }

  // The parcels the carrier holds of the order, as its host keeps them.
  [[nodiscard]] QList<fake_platform::Json> parcelsAt(const QString& orderId) {
    QList<fake_platform::Json> found;
    const fake_platform::Json held = noest ? noest->host.collection(QStringLiteral("noest_parcels"))
                                           : server().collection(QStringLiteral("carrier_parcels"));
    for (const auto& parcel : held)
      if ((noest || parcel.value("carrier", "") == GetParam().carrier) &&
          QString::fromStdString(parcel["body"].dump()).contains(orderId))
        found << parcel;
    return found;
  }
  [[nodiscard]] int parcelsOf(const QString& orderId) { return int(parcelsAt(orderId).size()); }
  // The tracking of the carrier's parcel of the order; empty without one.
  [[nodiscard]] QString trackingOf(const QString& orderId) {
    const QList<fake_platform::Json> found = parcelsAt(orderId);
    return found.isEmpty() ? QString() : QString::fromStdString(found.first().value("tracking", ""));
  }
  [[nodiscard]] int parcelsMade() {
    int count = 0;
    for (const quelva::Order& order : std::as_const(orders)) count += parcelsOf(order.id);
    return count;
  }
  [[nodiscard]] qsizetype sendsOut() {
    qsizetype out = 0;
    for (const fake_platform::Request& request : server().requests())
      if (request.method == "POST" && request.path.contains(QStringLiteral("/integrations/") + carrier() + u'/') &&
          (request.path.endsWith(QStringLiteral("/send")) || request.path.endsWith(QStringLiteral("/sendMany"))))
        ++out;
    return out;
  }
  // The recordings of a parcel on one of the orders the platform was asked for.
  [[nodiscard]] qsizetype recordingsOut() {
    qsizetype out = 0;
    for (const quelva::Order& order : std::as_const(orders))
      out += server().requests("PUT", QStringLiteral("/v1/orders/") + order.id).size() +
             server().requests("PATCH", QStringLiteral("/v1/stores/%1/orders/%2").arg(store.id, order.id)).size();
    return out;
  }

  // The double holds the send at the step; then the child starts, and is
  // killed once the send is there.
  void killAtStep() {
    const QString base = QStringLiteral("/v1/stores/:storeId/integrations/") + carrier();
    switch (step()) {
      case Step::unread:
        for (const char* operation : {"/send", "/sendMany"})
          server().overrideRoute("POST", base + QString::fromLatin1(operation), Override::hold());
        break;
      case Step::madeUnanswered:
        fake_platform::answerCarrierSendsWith(server(), carrier(), fake_platform::CarrierFault::silent);
        break;
      case Step::answeredUnrecorded:
        server().overrideRoute(recordMethod(), recordRoute(), Override::hold());
        break;
      case Step::recordedUnanswered:
        server().overrideRoute(recordMethod(), recordRoute(), Override::applyUnanswered());
        break;
    }
    quelva::Json given = quelva::Json::object();
    given.set(QStringLiteral("api"), apiBaseUrl());
    given.set(QStringLiteral("token"), sampleMerchantToken());
    given.set(QStringLiteral("user"), quelva::Json(server().record(QStringLiteral("users"), kSampleMerchantId)));
    given.set(QStringLiteral("atlas"), quelva::Json(server().record(fake_platform::FakePlatform::kStores,
                                                                        QStringLiteral("sto_atlas01"))));
    given.set(QStringLiteral("sahel"), quelva::Json(server().record(fake_platform::FakePlatform::kStores,
                                                                        QStringLiteral("sto_sahel02"))));
    quelva::Json sent = quelva::Json::array();
    for (const quelva::Order& order : std::as_const(orders))
      sent.append(quelva::Json(server().record(QStringLiteral("orders"), order.id)));
    given.set(QStringLiteral("orders"), sent);
    given.set(QStringLiteral("carrier"), carrier());
    given.set(QStringLiteral("bulk"), bulk());
    if (noest) {
      given.set(QStringLiteral("noestHost"), noest->host.hostUrl());
      given.set(QStringLiteral("noestGuid"), store.integrations.noest->guid);
      given.set(QStringLiteral("noestToken"), store.integrations.noest->token);
    }
    QFile file(dataFolder.filePath(kCaseFile));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(given.dumpString().toUtf8());
    file.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kCaseVariable), file.fileName());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=CarrierCrashChild.DISABLED_SendsUntilKilled"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted());
    const int parcels = made() ? int(orders.size()) : 0;
    const auto there = [&] {
      switch (step()) {
        case Step::unread: return sendsOut() >= 1;
        case Step::madeUnanswered: return parcelsMade() >= parcels;
        case Step::answeredUnrecorded:
        case Step::recordedUnanswered: return parcelsMade() >= parcels && recordingsOut() >= 1;
      }
      return false;
    };
    // The child ends on its own only when it failed.
    ASSERT_TRUE(waitUntil([&] { return there() || child.state() == QProcess::NotRunning; }, 90s));
    ASSERT_TRUE(there()) << "the child ended: " << child.readAll().toStdString();
    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(parcelsMade(), parcels);
    // The double answers as usual from now on; what it held stays unread.
    server().clearOverrides();
    fake_platform::clearCarrierControls(server());
  }

  // A new program over the same data folder, signed in from the kept session.
  void startAgain() { restartProgramOver(dataFolder.filePath(QStringLiteral("quelva.ini")), preferences, AppLocale::en); }

  // The question asked before a send, if one shows: the merchant looks at
  // the carrier and sends again only an order it holds no parcel of. True
  // when it was asked.
  bool answerQuestion(const QString& orderId) {
    QPushButton* confirm = screen->window.findChild<QPushButton*>(QStringLiteral("confirmDialogConfirm"));
    if (confirm == nullptr || !confirm->isVisible()) return false;
    const bool sendAgain = parcelsOf(orderId) == 0;
    if (!sendAgain) declined.insert(orderId);
    const char* name = sendAgain ? "confirmDialogConfirm" : "confirmDialogCancel";
    pressOnScreen(screen->window.findChild<QPushButton*>(QString::fromLatin1(name)));
    EXPECT_TRUE(waitUntil([&] { return screen->window.findChild<QPushButton*>(QString::fromLatin1(name)) == nullptr; }));
    ++asked;
    return true;
  }
  [[nodiscard]] bool questionShows() const {
    QPushButton* confirm = screen->window.findChild<QPushButton*>(QStringLiteral("confirmDialogConfirm"));
    return confirm != nullptr && confirm->isVisible();
  }
  [[nodiscard]] bool shows(QWidget* shown, const QString& text) const {
    for (QLabel* label : shown->findChildren<QLabel*>())
      if (label->isVisible() && label->text().contains(text)) return true;
    return false;
  }

  // The panel again, and its Save; Procolis's action again.
  void sendAgainInPanel() {
    const QString id = orders.first().id;
    if (carrier() == u"procolis") {
      test_support::PendingTask<void> action = startProcolis(&screen->window, storedOrder(id), store);
      ASSERT_TRUE(waitUntil([&] { return action.done() || questionShows(); }));
      if (answerQuestion(id)) ASSERT_TRUE(waitUntil([&] { return action.done(); }));
      return;
    }
    QPointer<QWidget> shown = openSend(&screen->window, carrier(), false, storedOrders(orders), store);
    if (!shown) {
      // It refuses an order that shows its dispatch.
      EXPECT_TRUE(knownSent());
      EXPECT_TRUE(quelva::orderShowsDispatch(storedOrder(id)));
      return;
    }
    // What the last run left, as the panel tells it.
    if (!knownSent()) {
      EXPECT_TRUE(waitUntil([&] { return shows(shown, dispatchOutcomeUnknownText()); }))
          << "the panel tells the send's outcome is unknown";
    }
    auto* button = qobject_cast<DispatchSubmitButton*>(sendButton(shown, carrier(), false));
    ASSERT_TRUE(button);
    pressOnScreen(button);
    ASSERT_TRUE(waitUntil([&] { return !shown || questionShows() || !button->isBusy(); }));
    if (answerQuestion(id)) ASSERT_TRUE(waitUntil([&] { return !shown || !button->isBusy(); }));
    // Sent again once asked, or recorded: the panel closes.
    if (!made() || answered()) EXPECT_TRUE(waitUntil([&] { return !shown; })) << "the panel closes";
  }

  // The bulk dialog again: its Send, then each row's own button while a row
  // waits for a check or a recording.
  void sendAgainInBulk() {
    QPointer<QWidget> shown = openSend(&screen->window, carrier(), true, storedOrders(orders), store);
    if (!shown) {
      // It refuses a selection that shows its dispatch.
      EXPECT_TRUE(knownSent());
      return;
    }
    auto* send = shown->findChild<CarrierBulkSend*>();
    ASSERT_TRUE(send);
    // What the last run left, as the rows tell it.
    for (int row = 0; row < send->rows().size(); ++row) {
      const QString id = send->rows().at(row).order->id;
      const quelva::DispatchStanding standing = quelva::DispatchLedger::current().standing(id);
      // A row of unknown outcome is to check, unless its order shows the
      // dispatch (the platform recorded it within the send).
      if (standing == quelva::DispatchStanding::outcomeUnknown && !quelva::orderShowsDispatch(storedOrder(id))) {
        EXPECT_TRUE(send->paintedRow(row).checkFirst) << id.toStdString();
      }
      if (!made()) {
        EXPECT_EQ(standing, quelva::DispatchStanding::outcomeUnknown) << id.toStdString();
      }
    }
    // Nothing under way: no run, no row sending or recording, no question.
    const auto idle = [&] {
      for (const CarrierBulkRow& row : send->rows())
        if (row.status == CarrierBulkStatus::sending || row.status == CarrierBulkStatus::validating) return false;
      return !send->isProcessing() && !questionShows();
    };
    for (int round = 0; round < 3; ++round) {
      QWidget* button = sendButton(shown, carrier(), true);
      // Send while there is something to send: rows to check or to record
      // are each the row's own.
      if (send->canSend()) {
        ASSERT_TRUE(button);
        ASSERT_NO_FATAL_FAILURE(pressOnScreen(button));
        ASSERT_TRUE(waitUntil(idle));
      }
      for (int row = 0; row < send->rows().size(); ++row) {
        const auto [list, index] = shownRow(shown, *send, row);
        if (list == nullptr || index < 0) continue;
        const QRect place = list->resendButtonRect(index);
        if (place.isEmpty()) continue;
        const CarrierBulkRow before = send->rows().at(row);
        // Only the rows the last run left: to check (once: one the merchant
        // kept stays to check) or to record.
        if (before.status != CarrierBulkStatus::failed || (!before.outcomeUnknown && !before.unrecorded)) continue;
        if (before.outcomeUnknown && declined.contains(before.order->id)) continue;
        ASSERT_TRUE(test_support::clickReaches(list->viewport(), place.center()));
        if (before.outcomeUnknown) {
          // The row's button checks the order: a fresh read shows nothing,
          // so it asks.
          ASSERT_TRUE(waitUntil([&] { return questionShows(); }));
          answerQuestion(before.order->id);
        } else {
          // A parcel kept unrecorded is recorded.
          ASSERT_TRUE(waitUntil([&] { return send->rows().at(row).status != before.status; }));
        }
        ASSERT_TRUE(waitUntil(idle));
      }
    }
  }

  QTemporaryDir dataFolder;
  std::unique_ptr<PreferencesStore> preferences;
  QList<quelva::Order> orders;
  QProcess child;
  // Noest's own host, for its sends.
  std::optional<NoestHostStandIn> noest;
  int asked = 0;
  // The orders the merchant was asked about and kept to check.
  QSet<QString> declined;
};

TEST_P(CarrierCrashTest, TheNextSendLeavesOneParcelAnOrder) {
  preferences = std::make_unique<PreferencesStore>(dataFolder.filePath(QStringLiteral("quelva.ini")));
  ASSERT_NO_FATAL_FAILURE(killAtStep());
  ASSERT_NO_FATAL_FAILURE(startAgain());
  for (const quelva::Order& order : std::as_const(orders)) {
    const quelva::DispatchStanding standing = quelva::DispatchLedger::current().standing(order.id);
    if (answered()) {
      EXPECT_TRUE(standing == quelva::DispatchStanding::unrecorded || quelva::orderShowsDispatch(storedOrder(order.id)))
          << order.id.toStdString();
    } else {
      EXPECT_EQ(standing, quelva::DispatchStanding::outcomeUnknown) << order.id.toStdString();
    }
  }

  if (bulk()) {
    ASSERT_NO_FATAL_FAILURE(sendAgainInBulk());
  } else {
    ASSERT_NO_FATAL_FAILURE(sendAgainInPanel());
  }

  for (const quelva::Order& order : std::as_const(orders)) {
    SCOPED_TRACE(order.id.toStdString());
    EXPECT_EQ(parcelsOf(order.id), 1);
    const quelva::Order now = storedOrder(order.id);
    if (step() == Step::madeUnanswered && !recordsWithinTheSend(carrier())) {
      // Nothing tells the parcel's number: the order stays to check.
      EXPECT_EQ(quelva::DispatchLedger::current().standing(order.id), quelva::DispatchStanding::outcomeUnknown);
      EXPECT_FALSE(quelva::orderShowsDispatch(now));
    } else {
      // The order records the carrier's one parcel (the platform's own mark
      // of those it records itself).
      EXPECT_TRUE(quelva::orderShowsDispatch(now));
      if (recordsWithinTheSend(carrier())) continue;
      const std::string kept = server().record(QStringLiteral("orders"), order.id)["metadata"].dump();
      EXPECT_NE(kept.find(trackingOf(order.id).toStdString()), std::string::npos)
          << trackingOf(order.id).toStdString() << " in " << kept;
      EXPECT_NE(quelva::DispatchLedger::current().standing(order.id), quelva::DispatchStanding::outcomeUnknown);
    }
  }
  // Asked before a send of each order of unknown outcome, and only then.
  EXPECT_EQ(asked, knownSent() ? 0 : int(orders.size()));
}

std::vector<Case> everyStep() {
  std::vector<Case> cases;
  for (const char* carrier : {"yalidine", "ecotrack", "maystroDelivery"})
    for (const bool bulk : {false, true})
      for (const Step step : {Step::unread, Step::madeUnanswered, Step::answeredUnrecorded, Step::recordedUnanswered})
        cases.push_back({carrier, bulk, step});
  // One step at each of the others, so that every step is crossed again.
  const std::vector<Case> others = {{"zrexpress", false, Step::answeredUnrecorded},
                                    {"zrexpress", true, Step::recordedUnanswered},
                                    {"zimou", false, Step::recordedUnanswered},
                                    {"zimou", true, Step::unread},
                                    {"procolis", false, Step::madeUnanswered},
                                    {"noest", false, Step::answeredUnrecorded},
                                    {"orderdz", false, Step::madeUnanswered},
                                    {"ecomanager", false, Step::unread},
                                    {"ecomanager", true, Step::madeUnanswered}};
  cases.insert(cases.end(), others.begin(), others.end());
  return cases;
}
INSTANTIATE_TEST_SUITE_P(EveryStep, CarrierCrashTest, testing::ValuesIn(everyStep()), caseName);

}  // namespace
}  // namespace ravureda
