// The carrier bulk send of Ecotrack, ZR Express and Maystro over the
// platform test double: the carriers' checks, the counters, one request per
// run, an edit while the run's request is out, odd reply rows read one by
// one, a parcel created but not recorded, the refusals of a whole run and a
// run whose answer comes too late; and what the merchant reads after a
// bulk send of each of the six carriers.

#include "quelva/core/http_client.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_bulk.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/maystro_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_bulk_send.h"
#include "quelva_ravureda/src/orders/list/views/order_carrier_dispatch.h"
#include "tests/quelva_ravureda/orders/list/views/dialogs/carrier_send_fixture.h"
#include "testing/fake_platform/carrier_host_controls.h"
#include "tests/support/clock_steps.h"
#include "tests/support/log_capture.h"
#include "timing/test_clock.h"

#include <QSignalSpy>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace ravureda {
namespace {

using fake_platform::Override;
using test_support::runTask;
using test_support::waitUntil;

// Each test builds a bulk send from the fixture's `orders` and `store`, drives its tasks to the
// end with `runTask`, and then reads both ends: the rows and errors the send holds, and the
// requests the platform double took in. Overrides on these routes stage the answers, so they are
// set before the request they are meant for goes out. The first fixture takes the rules of a send
// one at a time. The second, parameterized by a table, compares only the texts that come out of a
// whole run for each carrier and outcome.
const QString kEcotrackBulkSendMany = QStringLiteral("/v1/stores/:storeId/integrations/ecotrack/sendMany");
const QString kZrBulkSendMany = QStringLiteral("/v1/stores/:storeId/integrations/zrexpress/sendMany");
const QString kMaystroBulkSendMany = QStringLiteral("/v1/stores/:storeId/integrations/maystroDelivery/sendMany");
// The route that records a created parcel on its order. Failing it with a PUT override separates
// "the carrier made the parcel" from "the order knows of it".
const QString kBulkOrderUpdate = QStringLiteral("/v1/orders/:id");

// Holds three orders that a test may change or replace before it builds a send from them. The
// helpers work on these members, so a change to `orders` counts only for the sends created after
// it.
class CarrierBulkSendTest : public CarrierSendTest {
 protected:
  // The base set-up comes first, because the orders are then read from its server. The order of
  // the ids is the order of the rows: row 0 is ord_0120.
  void SetUp() override {
    CarrierSendTest::SetUp();
    for (const char* id : {"ord_0120", "ord_0119", "ord_0001"}) orders << read(id);
  }
  // Decodes the record as the double holds it at this moment. Read before a run it gives an
  // untouched order; read after one it shows what the run recorded on it.
  quelva::Order read(const char* id) {
    return quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), QString::fromLatin1(id))));
  }
  // Creating an Ecotrack send is a task, so it is run to its end here and the rows are ready on
  // return. The user id matters to the notes: its beginning is put in front of each note sent, as
  // the first test shows.
  std::unique_ptr<EcotrackBulkSend> ecotrack(const QString& user = QStringLiteral("usr_merchant01")) {
    return runTask(EcotrackBulkSend::create(orders, store, quelva::qv().client(), user));
  }
  // Gives the local copy the delivery metadata by which a new send takes the order as already sent
  // and starts its row as skipped. The double's record is untouched, so reading the order again
  // gives it unmarked.
  static void markSentToEcotrack(quelva::Order& order) {
    order.metadata.set(QStringLiteral("delivery"),
                       quelva::Json::parse(QByteArrayLiteral(R"({"service": "ecotrack", "payload": {"tracking": "ECO-9"}})")));
  }
  // The lines of all rows in row order, so that one comparison covers every row and their number
  // too.
  static QStringList statuses(const CarrierBulkSend& send) {
    QStringList lines;
    for (const CarrierBulkRow& row : send.rows()) lines << send.statusMessage(row);
    return lines;
  }

  QList<quelva::Order> orders;
};

// The length limit is held against the note as typed, before the user's tag is added, so a note
// that passes the check may go out longer than 500 characters.
TEST_F(CarrierBulkSendTest, EcotrackChecksTheWilayaAndTheNoteAsTypedAndSendsItTagged) {
  auto send = ecotrack(QStringLiteral("usr_abcdefgh"));
  quelva::ParcelCreate parcel = send->request(0);
  // The names of the fields the check refuses. The wilaya loop asks only whether one name is among
  // them, so a refusal of another field cannot disturb it.
  const auto keys = [&](const quelva::ParcelCreate& p) {
    QStringList found;
    for (const auto& [key, messages] : send->checkParcel(p)) found << key;
    return found;
  };
  // Both sides of each end of the accepted range: 0 and 59 are refused, 1 and 58 pass.
  for (const auto& [code, fails] : {std::pair{"0", true}, {"59", true}, {"1", false}, {"58", false}}) {
    quelva::ParcelCreate changed = parcel;
    changed.address.stateCode = QString::fromLatin1(code);
    EXPECT_EQ(keys(changed).contains(QStringLiteral("code_wilaya")), fails) << code;
  }
  // One character past the limit, with the rest of the parcel as it was built, so the note has to
  // be the single field refused.
  quelva::ParcelCreate longNote = parcel;
  longNote.note = QString(501, u'x');
  // The message is worded when the check runs, in the locale of that moment, so the locale change
  // has to be finished before `checkParcel` is called. The same send gives both wordings.
  for (const auto& [locale, message] : {std::pair{AppLocale::ar, "الملاحظات يجب أن لا تتجاوز 500 حرف"},
                                        std::pair{AppLocale::en, "Notes must not exceed 500 characters"}}) {
    runTask(LocaleSettings::instance().setLocale(locale));
    const auto refused = send->checkParcel(longNote);
    // Fatal, since the next line takes the first refusal and needs one to exist.
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.first().second.first(), QString::fromUtf8(message));
  }

  // Chosen so that the tag carries it over the limit: 495 typed characters and a tag of 10 make
  // 505. Counted with its tag, this note would be refused and never reach the request.
  parcel.note = QString(495, u'x');
  // Row 0 now holds the edited parcel, which the run sends in place of the one built from the
  // order.
  send->updateOrderRequest(0, parcel);
  EXPECT_TRUE(send->checkParcel(parcel).isEmpty());
  runTask(send->sendAll());
  const auto posted = posts(QStringLiteral("ecotrack/sendMany"));
  ASSERT_EQ(posted.size(), 1);
  const std::string note = posted.first().json["orders"][0].value("remarque", "");
  EXPECT_EQ(QString::fromStdString(note).size(), 505);
  // The tag is "@", the first seven characters of the user id, a space and a line break: 1 + 7 + 1
  // + 1 = 10 characters. The eleventh is therefore the first typed x.
  EXPECT_EQ(QString::fromStdString(note).left(11), QStringLiteral("@usr_abc \n") + u'x');
}

// Three sends in turn: one with nothing left to send, one that ends with rows in different states,
// and one whose row is skipped by the carrier's answer instead of by the order's own metadata.
// Progress is the share of rows already sent, failed or skipped.
TEST_F(CarrierBulkSendTest, CountersProgressAndARunOverSettledRows) {
  openWindow(AppLocale::ar, QSize(1400, 900));
  for (quelva::Order& order : orders) markSentToEcotrack(order);
  auto allSent = ecotrack();
  EXPECT_EQ(statuses(*allSent), QStringList(3, QStringLiteral("تم تخطيه (مرسل مسبقاً)")));
  EXPECT_FALSE(allSent->canSend());
  // The spy is attached once the send is built, so it counts the signals of the run alone. A run
  // that finds no pending row must announce no change and post nothing.
  QSignalSpy quiet(allSent.get(), &CarrierBulkSend::changed);
  {
    // The capture lives only in this block, around the one run. The line is compared by its end,
    // because a prefix closed by "]" stands before the text.
    test_support::LogCapture log;
    runTask(allSent->sendAll());
    EXPECT_TRUE(log.texts().last().endsWith(QStringLiteral("] EcotrackBulkSend: No pending orders to send")));
  }
  EXPECT_EQ(quiet.count(), 0);
  EXPECT_TRUE(posts(QStringLiteral("ecotrack/sendMany")).isEmpty());

  // One of each: sent, failed, skipped, pending.
  orders = {read("ord_0120"), read("ord_0119"), read("ord_0001"), read("ord_0118")};
  // Without a phone the order fails the check, but only once the run reaches it: until then its
  // row counts as pending.
  orders[1].customerPhone = QString();
  markSentToEcotrack(orders[2]);
  auto mixed = ecotrack();
  // Only the row marked as sent is settled, 1 of 4. After the run there are two sent, one failed
  // and one skipped, 4 of 4, which gives 1.0.
  EXPECT_EQ(mixed->progress(), 0.25);
  runTask(mixed->sendAll());
  EXPECT_EQ(mixed->count(CarrierBulkStatus::success), 2);
  mixed->updateOrderRequest(0, mixed->request(0));  // a sent row stays sent
  EXPECT_EQ(mixed->count(CarrierBulkStatus::success), 2);
  EXPECT_EQ(mixed->count(CarrierBulkStatus::failed), 1);
  EXPECT_DOUBLE_EQ(mixed->progress(), 1.0);
  // Puts the failed row back to pending and sends nothing itself: 3 of 4 rows stay settled, hence
  // 0.75, and there is something to send again.
  mixed->retryAllFailed();
  EXPECT_DOUBLE_EQ(mixed->progress(), 0.75);
  EXPECT_TRUE(mixed->canSend());

  // A row the carrier skips as sent before reads so.
  orders = {read("ord_0120"), read("ord_0119")};
  // Both orders were just read again and carry no mark, so both rows start pending and both are
  // asked for. Only the reply can turn ord_0120 into a skipped row, while ord_0119 is created,
  // which leaves no row to send.
  server().overrideRoute("POST", kEcotrackBulkSendMany,
                         Override::reply(200, QByteArray(R"({"data": {"created": [{"reference": "ord_0119",
      "tracking": "T-2"}], "failed": [], "skipped": [{"reference": "ord_0120", "reason": "already_sent"}]}})"), 1));
  auto skippedByCarrier = ecotrack();
  runTask(skippedByCarrier->sendAll());
  EXPECT_EQ(skippedByCarrier->rows().at(0).status, CarrierBulkStatus::skipped);
  EXPECT_EQ(statuses(*skippedByCarrier).first(), QStringLiteral("تم تخطيه (مرسل مسبقاً)"));
  EXPECT_FALSE(skippedByCarrier->canSend());
}

// An edit normally frees a row to be sent again. Here the parcel is already on its way, so the
// reply has to settle the row in spite of the edit, or the next send would create a second parcel.
TEST_F(CarrierBulkSendTest, ARowEditedWhileItsRunIsOutTakesTheParcelThatWasCreated) {
  auto send = ecotrack();
  // The delay keeps the request open long enough for the edit to fall between the sending and the
  // reply.
  server().overrideRoute("POST", kEcotrackBulkSendMany, Override::delayed(std::chrono::milliseconds(150), 1));
  // The task is kept and not waited for, so that the test can act while the run goes on.
  auto run = send->sendAll();
  ASSERT_TRUE(waitUntil([&] { return send->rows().at(0).status == CarrierBulkStatus::sending; }));
  // The same parcel is handed back unchanged: the call alone makes the row pending, whatever the
  // edit contains.
  send->updateOrderRequest(0, send->request(0));
  EXPECT_EQ(send->rows().at(0).status, CarrierBulkStatus::pending);
  ASSERT_TRUE(waitUntil([&] { return !send->isProcessing(); }));
  EXPECT_EQ(send->rows().at(0).status, CarrierBulkStatus::success);
  EXPECT_FALSE(send->canSend());
  // Asks for the row by itself, which must send nothing now that it is settled. The double still
  // counts 3 parcels, one for each order; a fourth would be a duplicate of row 0.
  runTask(send->sendSingle(0));
  EXPECT_EQ(parcels("ecotrack"), 3);
}

TEST_F(CarrierBulkSendTest, OddReplyRowsAreReadOneByOneAndSettledRowsKeepTheirResult) {
  // One usable row, for ord_0120, beside a reference that is a number and one that is an array.
  // The other two orders are not named at all, and an order the reply does not name ends as
  // failed.
  const QByteArray reply = R"({"data": {"created": [{"reference": "ord_0120", "trackingNumber": "T-1"},
      {"reference": 12345, "trackingNumber": "T-X"}], "failed": [{"reference": ["odd"], "message": "x"}],
      "skipped": []}})";
  for (const QString& route : {kZrBulkSendMany, kMaystroBulkSendMany}) {
    SCOPED_TRACE(route.toStdString());
    server().overrideRoute("POST", route, Override::reply(200, reply, 1));
    // Held by the common base, since the two carriers are built differently: ZR Express through a
    // task, Maystro by its constructor.
    std::unique_ptr<CarrierBulkSend> send;
    if (route == kZrBulkSendMany)
      send = runTask(ZrexpressBulkSend::create(orders, store, quelva::qv().client()));
    else
      send = std::make_unique<MaystroBulkSend>(orders, store, quelva::qv().client());
    runTask(send->sendAll());
    EXPECT_EQ(send->rows().at(0).status, CarrierBulkStatus::success);
    EXPECT_EQ(send->rows().at(0).trackingNumber, QStringLiteral("T-1"));
    EXPECT_EQ(send->rows().at(1).status, CarrierBulkStatus::failed);
    // The odd rows must not turn the whole reply into an error of the run, which would also cost
    // row 0 its result.
    EXPECT_FALSE(send->globalError());
    // The retry sends the failed rows alone.
    server().clearRequests();
    // The canned reply was meant for one request, so the double itself answers this second run.
    // Row 0 has to keep its success through both the reset and the run.
    send->retryAllFailed();
    runTask(send->sendAll());
    EXPECT_EQ(send->rows().at(0).status, CarrierBulkStatus::success);
  }
}

// Once the carrier has the parcel, sending the row again as usual would create another. The row
// therefore remembers the parcel in `unrecorded`, stays out of the bulk retry, and is finished by
// a single send that only repeats the recording.
TEST_F(CarrierBulkSendTest, ACreatedParcelWhoseRecordingFailedIsRecordedByItsResendAlone) {
  auto send = std::make_unique<MaystroBulkSend>(orders, store, quelva::qv().client());
  // Fails one recording only. The carrier's request is untouched, so all the parcels are created,
  // and the later attempt to record finds the route working again.
  server().overrideRoute("PUT", kBulkOrderUpdate, Override::reply(500, QByteArray("{}"), 1));
  runTask(send->sendAll());
  // The row is looked up by its state, so the test does not depend on which order's recording
  // meets the failure.
  const auto failed = std::find_if(send->rows().cbegin(), send->rows().cend(),
                                   [](const CarrierBulkRow& row) { return row.unrecorded.has_value(); });
  ASSERT_NE(failed, send->rows().cend());
  // The position is kept because the row is read again after the retry and after the resend.
  const int row = static_cast<int>(failed - send->rows().cbegin());
  EXPECT_EQ(failed->status, CarrierBulkStatus::failed);
  EXPECT_TRUE(send->statusMessage(*failed).contains(QStringLiteral("no second parcel")));
  // Counted before the retry, so that a parcel created by either the retry or the single send
  // would show in the comparison below.
  const int before = parcels("maystroDelivery");
  send->retryAllFailed();
  EXPECT_EQ(send->rows().at(row).status, CarrierBulkStatus::failed);
  runTask(send->sendSingle(row));
  EXPECT_EQ(send->rows().at(row).status, CarrierBulkStatus::success);
  EXPECT_EQ(parcels("maystroDelivery"), before);
  // Read afresh from the double: the success must rest on the order's stored record and not only
  // on the row's state. The temporary byte array behind `constData()` lives until the end of the
  // full expression, so the pointer is good for the call.
  EXPECT_TRUE(quelva::maystroDeliveryOrderId(read(send->rows().at(row).order->id.toLatin1().constData())));
}

// The field checks are made on a loose copy of row 0's request. The second half replaces the
// orders and shows that ten of them travel in one request.
TEST_F(CarrierBulkSendTest, ZrexpressChecksAndOneRequestForTenOrders) {
  auto send = runTask(ZrexpressBulkSend::create(orders, store, quelva::qv().client()));
  quelva::ZrexpressParcelCreateRequest request = send->request(0);
  // Looks for one field and ignores the others. That matters in the loop below, where the request
  // still carries the refused state code.
  const auto fails = [&](const quelva::ZrexpressParcelCreateRequest& r, const char* key) {
    for (const auto& [field, messages] : send->checkRequest(r, QStringLiteral("o")))
      if (field == QLatin1String(key)) return true;
    return false;
  };
  request.stateCode = QStringLiteral("00");
  EXPECT_TRUE(fails(request, "stateCode"));
  // An empty description passes and 250 characters pass, while 1 and 251 are refused. The shortest
  // text accepted above one character is not fixed by these cases.
  for (const auto& [length, refused] : {std::pair{1, true}, {0, false}, {250, false}, {251, true}}) {
    request.description = QString(length, u'd');
    EXPECT_EQ(fails(request, "description"), refused) << length;
  }

  QList<quelva::Order> ten;
  for (const char* id : {"ord_0120", "ord_0119", "ord_0118", "ord_0117", "ord_0116", "ord_0115", "ord_0114",
                         "ord_0113", "ord_0112", "ord_0111"})
    ten << read(id);
  orders = ten;
  auto many = runTask(ZrexpressBulkSend::create(orders, store, quelva::qv().client()));
  // All ten must start pending, or the figures expected in the log and in the request would not be
  // met.
  ASSERT_EQ(many->count(CarrierBulkStatus::pending), 10);
  test_support::LogCapture log;
  runTask(many->sendAll());
  EXPECT_TRUE(log.contains(QStringLiteral("] ZrexpressBulkSend: Bulk send completed. Success: 10, Failed: 0, Skipped: 0")));
  const auto posted = posts(QStringLiteral("zrexpress/sendMany"));
  ASSERT_EQ(posted.size(), 1);
  EXPECT_EQ(posted.first().json["parcels"].size(), 10u);
  EXPECT_EQ(many->count(CarrierBulkStatus::success), 10);
}

// Two ways an order may name its place: `typed` with codes and `named` with words. Everything
// missing is filled from the built-in table or by a fixed default, never by a request.
TEST_F(CarrierBulkSendTest, ZrexpressBuildsItsParcelsFromTheOrdersAloneWithoutALookUp) {
  quelva::Order typed = orders.at(0);
  typed.shippingState = QStringLiteral("wilaya 5");
  typed.shippingCity = QStringLiteral("3");
  typed.shippingCountry = QStringLiteral("DZ");
  quelva::Order named = orders.at(1);
  named.shippingState = QStringLiteral("Alger");
  named.shippingCity = QStringLiteral("Bab El Oued");
  named.shippingCountry.reset();
  named.shippingAddress.reset();
  orders = {typed, named};
  // Clears what set-up asked for, so that the count of commune reads belongs to `create` alone.
  server().clearRequests();
  auto send = runTask(ZrexpressBulkSend::create(orders, store, quelva::qv().client()));
  EXPECT_EQ(cityReads(), 0);

  const quelva::ZrexpressParcelCreateRequest first = send->request(0);
  // The number is taken out of "wilaya 5" and padded to two digits, "05"; the postal code is that
  // code followed by "000". The district keeps the text as typed, while the commune code "3" is
  // turned into its name through the table.
  EXPECT_EQ(first.stateCode, QStringLiteral("05"));
  EXPECT_EQ(first.cityCode, QStringLiteral("3"));
  EXPECT_EQ(first.deliveryAddress.city, getCityByCode(QStringLiteral("3"), QStringLiteral("wilaya 5"))->name);
  EXPECT_EQ(first.deliveryAddress.district, QStringLiteral("wilaya 5"));
  EXPECT_EQ(first.deliveryAddress.postalCode, QStringLiteral("05000"));
  EXPECT_EQ(first.deliveryAddress.country, QStringLiteral("DZ"));
  EXPECT_FALSE(first.deliveryAddress.cityTerritoryId);
  EXPECT_FALSE(first.deliveryAddress.districtTerritoryId);
  EXPECT_FALSE(first.hubId);
  EXPECT_FALSE(first.customer.phone.number2);
  EXPECT_EQ(first.externalId, typed.id);

  const quelva::ZrexpressParcelCreateRequest second = send->request(1);
  // "Alger" holds no number, so the code falls back to "00" and no postal code is made. "00" is
  // the value `checkRequest` refuses, so building a request does not mean that it may be sent.
  EXPECT_EQ(second.stateCode, QStringLiteral("00"));
  // A commune given by name serves as both code and city, unchanged. The missing address and
  // country come out as "Unknown" and "algeria".
  EXPECT_EQ(second.cityCode, QStringLiteral("Bab El Oued"));
  EXPECT_EQ(second.deliveryAddress.city, QStringLiteral("Bab El Oued"));
  EXPECT_EQ(second.deliveryAddress.district, QStringLiteral("Alger"));
  EXPECT_EQ(second.deliveryAddress.street, QStringLiteral("Unknown"));
  EXPECT_TRUE(second.deliveryAddress.postalCode.isEmpty());
  EXPECT_EQ(second.deliveryAddress.country, QStringLiteral("algeria"));

  // A bare "16" is a code the table knows, so the district becomes the wilaya's name, unlike
  // "wilaya 5" above, which was left as typed. The first send is not affected, since `typed` is a
  // copy of its own.
  typed.shippingState = QStringLiteral("16");
  orders = {typed};
  auto wilaya16 = runTask(ZrexpressBulkSend::create(orders, store, quelva::qv().client()));
  EXPECT_EQ(wilaya16->request(0).deliveryAddress.district, getStateByCode(QStringLiteral("16"))->name.trimmed());
  EXPECT_EQ(wilaya16->request(0).deliveryAddress.city,
            getCityByCode(QStringLiteral("3"), QStringLiteral("16"), AlgeriaScript::latin)->name);
}

// The lines are asked for rows made by hand, without any run, so each state can be shown to all
// three carriers side by side.
TEST_F(CarrierBulkSendTest, EachCarrierWordsTheRowStatusesInItsOwnTexts) {
  MaystroBulkSend maystro(orders, store, quelva::qv().client());
  auto zr = runTask(ZrexpressBulkSend::create(orders, store, quelva::qv().client()));
  auto eco = ecotrack();
  // Builds a row from what the wording needs: a status, perhaps a tracking number, perhaps a
  // reason. It has no order, so `statusMessage` must do without one here.
  const auto row = [](CarrierBulkStatus status, std::optional<QString> tracking = std::nullopt,
                      std::optional<QString> error = std::nullopt) {
    CarrierBulkRow made;
    made.status = status;
    made.trackingNumber = std::move(tracking);
    if (error) made.failure = CarrierLine::asCame(*error);
    return made;
  };
  struct StatusLineCase {
    CarrierBulkRow row;
    const char* maystro;
    const char* zrexpress;
    const char* ecotrack;
  };
  const QString tracking = QStringLiteral("T-1");
  const QString reason = QStringLiteral("Sent before");
  // The locale checks at the end pick entries by position, 1 for validating and 4 for sent with a
  // tracking number. A new case placed before them shifts both.
  const StatusLineCase cases[] = {
      {row(CarrierBulkStatus::pending), "Pending", "Pending", "Pending"},
      {row(CarrierBulkStatus::validating), "Validating", "Validating...", "Checking..."},
      {row(CarrierBulkStatus::sending), "Sending", "Sending...", "Sending..."},
      {row(CarrierBulkStatus::success), "Sent", "Sent successfully", "Sent successfully"},
      {row(CarrierBulkStatus::success, tracking), "Sent (T-1)", "Sent - T-1", "Sent - T-1"},
      {row(CarrierBulkStatus::failed), "Failed", "Failed to send", "Failed to send"},
      {row(CarrierBulkStatus::failed, std::nullopt, QStringLiteral("Refused")), "Refused", "Refused", "Refused"},
      {row(CarrierBulkStatus::skipped), "Skipped", "Skipped (already sent)", "Skipped (already sent)"},
      // Maystro and Ecotrack word every skipped row alike; ZR Express gives the reason.
      {row(CarrierBulkStatus::skipped, std::nullopt, reason), "Skipped", "Sent before", "Skipped (already sent)"},
  };
  for (const StatusLineCase& c : cases) {
    EXPECT_EQ(maystro.statusMessage(c.row), QString::fromUtf8(c.maystro)) << c.maystro;
    EXPECT_EQ(zr->statusMessage(c.row), QString::fromUtf8(c.zrexpress)) << c.zrexpress;
    EXPECT_EQ(eco->statusMessage(c.row), QString::fromUtf8(c.ecotrack)) << c.ecotrack;
  }
  // Ecotrack's lines are the carrier's Arabic ones in Arabic.
  runTask(LocaleSettings::instance().setLocale(AppLocale::ar));
  // The same send answers in Arabic without being rebuilt: the line is worded on each call, not
  // stored in the row.
  EXPECT_EQ(eco->statusMessage(cases[1].row), QStringLiteral("جاري التحقق..."));
  EXPECT_EQ(eco->statusMessage(cases[4].row), QStringLiteral("تم الإرسال - T-1"));
}

// Three ways a whole run can fail: a refusal with 400, a server error with 500 and a lost
// connection. Only the refusal says for certain that no parcel was made, so only its rows avoid
// the line of unknown outcome.
TEST_F(CarrierBulkSendTest, ARefusedRunShowsItsErrorOnTheRunAndItsRows) {
  server().overrideRoute("POST", kMaystroBulkSendMany,
                         Override::reply(400, QByteArray(R"({"message": "Quota exceeded"})"), 1));
  MaystroBulkSend maystro(orders, store, quelva::qv().client());
  runTask(maystro.sendAll());
  // The run's line carries the carrier's own message, while each row gets only the general words.
  EXPECT_EQ(maystro.globalError(), QStringLiteral("Unexpected error: Exception: Quota exceeded"));
  EXPECT_EQ(statuses(maystro), QStringList(3, QStringLiteral("Unexpected error")));

  // A 500 is no refusal: the carrier may hold the parcels, and the line
  // says so in the interface's words.
  server().overrideRoute("POST", kZrBulkSendMany,
                         Override::reply(500, QByteArray(R"({"message": "Quota exceeded"})"), 1));
  auto zr = runTask(ZrexpressBulkSend::create(orders, store, quelva::qv().client()));
  runTask(zr->sendAll());
  EXPECT_EQ(zr->globalError(), dispatchOutcomeUnknownText());
  EXPECT_EQ(statuses(*zr), QStringList(3, QStringLiteral("Outcome unknown - check before sending again")));
  // Checked at the carrier: nothing was made.
  for (const quelva::Order& sent : orders) quelva::DispatchLedger::current().clear(sent.id);

  // A connection lost once the request went out reads as such on the run;
  // the carrier may hold the parcels, so every row's outcome is unknown
  // (every attempt is dropped: the network layer tries a dropped request
  // again).
  server().overrideRoute("POST", kEcotrackBulkSendMany, Override::drop());
  auto eco = ecotrack();
  runTask(eco->sendAll());
  // The run names the cause and the rows name the consequence: the two texts differ on purpose of
  // the check, and neither may replace the other.
  EXPECT_EQ(eco->globalError(), QStringLiteral("Connection error - check your internet"));
  EXPECT_EQ(statuses(*eco), QStringList(3, QStringLiteral("Outcome unknown - check before sending again")));
}

TEST_F(CarrierBulkSendTest, AnAnswerTooLateReadsAsAReceiveTimeoutOnTheRunAndLeavesItsRowsOfUnknownOutcome) {
  // Stands before the send is built, so that the whole wait for the answer is measured on this
  // clock and no real time has to pass.
  timing::TestClock clock;
  fake_platform::holdCarrierReplies(server(), QStringLiteral("ecotrack"));
  auto eco = ecotrack();
  {
    test_support::PendingTask<void> run(eco->sendAll());
    // The carrier must hold the parcels before time is moved. The timeout then falls on the
    // missing answer, which is what the error text and the unknown outcome depend on.
    ASSERT_TRUE(waitUntil([&] { return parcels("ecotrack") == 3; }));
    // The wait counts from the last bytes taken in: a second at a time, so
    // that they land first however late the network thread gives them.
    ASSERT_TRUE(test_support::advanceInSteps(clock, [&] { return run.done(); }, std::chrono::seconds(1), 4 * 34));
  }
  // The carrier answers again from here on, so a parcel sent by the second run would go through
  // and be counted.
  fake_platform::clearCarrierControls(server());
  EXPECT_EQ(eco->globalError(), QStringLiteral("Receiving data from the server timed out"));
  EXPECT_EQ(statuses(*eco), QStringList(3, QStringLiteral("Outcome unknown - check before sending again")));
  // Rows of unknown outcome are not pending, so a new run leaves them alone: the count stays at 3
  // instead of rising to 6.
  runTask(eco->sendAll());
  EXPECT_EQ(parcels("ecotrack"), 3);
}

// A send takes the client it is handed: over the client of a second
// double, its commune reads and its carrier requests reach that double, and
// none of them the one the app's own client talks to. (The parcel's
// recording on the order is the carrier service's own business.)
TEST_F(CarrierBulkSendTest, EachSendGoesThroughTheClientItIsHanded) {
  fake_platform::FakePlatform elsewhere;
  ASSERT_TRUE(elsewhere.start(0));
  quelva::HttpClient http{QUrl(elsewhere.apiBaseUrl())};
  // The token is issued by the second double, since that is the server this client signs in to.
  http.setHeader("Authorization", "Bearer " + elsewhere.issueToken(kSampleMerchantId).toUtf8());
  const quelva::Store sahel = quelva::Store::fromJson(
      quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_sahel02"))));
  // Only the Procolis settings are borrowed. The store keeps its own id, which is why the paths
  // below still name sto_atlas01.
  store.integrations.procolis = sahel.integrations.procolis;
  const QString integrations = QStringLiteral("/v1/stores/sto_atlas01/integrations/");

  // One send with the requests it must cause. The functions capture the test's locals by
  // reference, so the list is used only inside this test.
  struct HandedSend {
    const char* name;
    std::function<void()> send;
    QStringList reached;  // "METHOD path" on the second double
  };
  const QList<HandedSend> sends = {
      // As the orders screen opens it: through the carriers' table, with the
      // client in the dispatch's context.
      {"one order to Procolis",
       [&] {
         const auto procolis = std::find_if(carrierDispatches().cbegin(), carrierDispatches().cend(),
                                            [](const CarrierDispatch& d) { return d.service == u"procolis"; });
         // A fatal assertion needs a function returning void, which this lambda is. It leaves the
         // lambda only, and the test goes on with its checks.
         ASSERT_NE(procolis, carrierDispatches().cend());
         procolis->sendOne(CarrierDispatchContext{&screen->window, store, {}, http, http}, orders.first());
         // `sendOne` hands back nothing to wait on here, so the snack bar's text marks the end of
         // the send.
         EXPECT_TRUE(waitUntil([] { return snackText() == QStringLiteral("Order sent to Procolis successfully"); }));
       },
       {QStringLiteral("POST ") + integrations + QStringLiteral("procolis/send")}},
      {"a Maystro bulk run",
       [&] {
         MaystroBulkSend send(orders, store, http);
         runTask(send.sendAll());
         EXPECT_EQ(send.count(CarrierBulkStatus::success), 3);
       },
       {QStringLiteral("POST ") + integrations + QStringLiteral("maystroDelivery/sendMany")}},
      // A commune beyond the built-in table sends the default parcel's
      // builder to the platform's communes.
      {"an Ecotrack bulk run with a commune to look up",
       [&] {
         // Changed on a copy, so the shared orders stay as the other sends expect them.
         QList<quelva::Order> unlisted = orders;
         unlisted[0].shippingState = QStringLiteral("16");
         unlisted[0].shippingCity = QStringLiteral("999");
         auto send = runTask(EcotrackBulkSend::create(unlisted, store, http, QStringLiteral("usr_merchant01")));
         runTask(send->sendAll());
         EXPECT_EQ(send->count(CarrierBulkStatus::success), 3);
       },
       {QStringLiteral("GET /v1/cities"), QStringLiteral("POST ") + integrations + QStringLiteral("ecotrack/sendMany")}},
  };
  for (const HandedSend& handed : sends) {
    SCOPED_TRACE(handed.name);
    // Each send has to account for its own requests on the second double. The first double is not
    // cleared, so the check on it covers everything since the test began.
    elsewhere.clearRequests();
    handed.send();
    for (const QString& reached : handed.reached) {
      // The one space parts method from path: "GET /v1/cities" gives "GET" and "/v1/cities".
      const QStringList parts = reached.split(u' ');
      EXPECT_FALSE(elsewhere.requests(parts.first().toLatin1(), parts.last()).isEmpty()) << reached.toStdString();
    }
    for (const fake_platform::Request& request : server().requests())
      EXPECT_FALSE(request.path.startsWith(integrations) || request.path == u"/v1/cities")
          << request.method.toStdString() << " " << request.path.toStdString();
  }
}

// What the merchant reads after a bulk send of each carrier: every order
// sent, one refused, the whole request failed, and no answer in time. One
// row a carrier and outcome: the message on the orders screen and the line
// the dialog shows (above the list, else the first failed row's).

enum class BulkOutcome { allSent, oneRefused, requestFailed, noAnswer };

// One line of the table below. `carrier` serves three times: it selects the send in `make`, forms
// the path in `route` and begins the name of the test.
struct BulkOutcomeCase {
  const char* carrier;
  BulkOutcome outcome;
  const char* message;  // the snack bar after the run; "" for none
  const char* line;     // the line above the list, else the first failed row's
};

// `WithParamInterface` adds the parameter to a fixture that already has a base of its own. Two
// orders are the least that can show one sent beside one refused.
class CarrierBulkOutcomesTest : public CarrierSendTest, public ::testing::WithParamInterface<BulkOutcomeCase> {
 protected:
  // The Yalidine settings come from another store's record. `make` dereferences them, so they must
  // be in place before it runs.
  void SetUp() override {
    CarrierSendTest::SetUp();
    const quelva::Store sahel = quelva::Store::fromJson(
        quelva::Json(server().record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_sahel02"))));
    store.integrations.yalidine = sahel.integrations.yalidine;
    for (const char* id : {"ord_0120", "ord_0116"})
      orders << quelva::Order::fromJson(quelva::Json(server().record(QStringLiteral("orders"), QString::fromLatin1(id))));
  }

  // Builds the send from `orders` as they stand, so a test changes them first. Yalidine needs its
  // communes matched before its session exists. A name not tested for falls through to Zimou,
  // which is given an empty list of states.
  std::unique_ptr<CarrierBulkSend> make(const QString& carrier) {
    if (carrier == u"ecotrack")
      return runTask(EcotrackBulkSend::create(orders, store, quelva::qv().client(),
                                              quelva::qv().signedInUserId().value_or(QString())));
    if (carrier == u"zrexpress") return runTask(ZrexpressBulkSend::create(orders, store, quelva::qv().client()));
    if (carrier == u"maystroDelivery") return std::make_unique<MaystroBulkSend>(orders, store, quelva::qv().client());
    if (carrier == u"yalidine")
      return std::make_unique<YalidineBulkSession>(
          runTask(initializeOrderStatesWithCityMatching(orders, store, *store.integrations.yalidine,
                                                        quelva::qv().client())),
          store, quelva::qv().client());
    if (carrier == u"ecomanager") return std::make_unique<EcomanagerBulkSession>(orders, store, quelva::qv().client());
    return std::make_unique<ZimouBulkSend>(orders, QList<quelva::places::ZimouState>{}, store, quelva::qv().client());
  }
  // Ecomanager posts to `/send`, the other carriers to `/sendMany`. An override on the wrong one
  // would never be met, and the run would simply succeed.
  static QString route(const QString& carrier) {
    return QStringLiteral("/v1/stores/:storeId/integrations/") + carrier +
           (carrier == u"ecomanager" ? QStringLiteral("/send") : QStringLiteral("/sendMany"));
  }
  // The run's error comes first; without one, the first failed row speaks, read as the dialog
  // paints it. With no failure the line is empty, as the table expects for a run that sent
  // everything.
  static QString shownLine(const CarrierBulkSend& send) {
    if (send.globalError()) return *send.globalError();
    for (int row = 0; row < send.rows().size(); ++row)
      if (const DispatchBulkRow painted = send.paintedRow(row); painted.failed()) return painted.statusMessage.value_or(QString());
    return {};
  }

  QList<quelva::Order> orders;
};

// The order of steps counts: the outcome is staged, then the send is built from the changed
// orders, then it runs. `sendOrders` gives back the notice for the orders screen, while the
// dialog's line is read from the send afterwards.
TEST_P(CarrierBulkOutcomesTest, TheMerchantReadsTheCarriersText) {
  const BulkOutcomeCase& c = GetParam();
  const QString carrier = QString::fromLatin1(c.carrier);
  switch (c.outcome) {
    case BulkOutcome::allSent:
      break;
    case BulkOutcome::oneRefused:
      // The carriers, and the checks before a run, refuse an order without
      // a phone.
      orders[1].customerPhone = QString();
      break;
    case BulkOutcome::requestFailed:
      // The body's "Server error" appears nowhere in the expected texts: after a 500 the merchant
      // reads that the outcome is unknown, not the server's words.
      server().overrideRoute("POST", route(carrier), Override::reply(500, QByteArray(R"({"message": "Server error"})"), 1));
      break;
    case BulkOutcome::noAnswer:
      // A gateway timeout answered at once, so the case needs neither a held reply nor a moved
      // clock.
      server().overrideRoute("POST", route(carrier), Override::reply(504, QByteArray("{}"), 1));
      break;
  }
  std::unique_ptr<CarrierBulkSend> send = make(carrier);
  const DispatchBulkNotice notice = runTask(send->sendOrders());
  // Compared as UTF-8 standard strings, which keeps signs such as the middle dot intact and
  // readable when a case fails.
  EXPECT_EQ(notice.text.toStdString(), std::string(c.message));
  EXPECT_EQ(shownLine(*send).toStdString(), std::string(c.line));
}

// A 500 and a gateway's 504 are no refusals: the carrier may hold the
// parcels, and every dialog says so in the interface's words.
const BulkOutcomeCase kBulkOutcomeCases[] = {
    {"ecotrack", BulkOutcome::allSent, "2 order(s) sent successfully", ""},
    {"ecotrack", BulkOutcome::oneRefused, "1 sent, 1 failed", "Phone number is required"},
    {"ecotrack", BulkOutcome::requestFailed, "0 sent, 0 failed · 2 to check (outcome unknown or parcel not recorded)", "The carrier gave no clear answer, and the parcel may have been created. Check it before sending again."},
    {"ecotrack", BulkOutcome::noAnswer, "0 sent, 0 failed · 2 to check (outcome unknown or parcel not recorded)", "The carrier gave no clear answer, and the parcel may have been created. Check it before sending again."},
    {"zrexpress", BulkOutcome::allSent, "Successfully sent 2 orders", ""},
    {"zrexpress", BulkOutcome::oneRefused, "Sent 1 orders, 1 orders failed", "Phone number is required"},
    {"zrexpress", BulkOutcome::requestFailed, "Sent 0 orders, 0 orders failed · 2 to check (outcome unknown or parcel not recorded)", "The carrier gave no clear answer, and the parcel may have been created. Check it before sending again."},
    {"zrexpress", BulkOutcome::noAnswer, "Sent 0 orders, 0 orders failed · 2 to check (outcome unknown or parcel not recorded)", "The carrier gave no clear answer, and the parcel may have been created. Check it before sending again."},
    {"maystroDelivery", BulkOutcome::allSent, "", ""},
    {"maystroDelivery", BulkOutcome::oneRefused, "", "Invalid phone"},
    {"maystroDelivery", BulkOutcome::requestFailed, "", "The carrier gave no clear answer, and the parcel may have been created. Check it before sending again."},
    {"maystroDelivery", BulkOutcome::noAnswer, "", "The carrier gave no clear answer, and the parcel may have been created. Check it before sending again."},
    {"yalidine", BulkOutcome::allSent, "Successfully sent 2 orders", ""},
    {"yalidine", BulkOutcome::oneRefused, "Sent 1 orders, 1 orders failed", "Invalid contact phone"},
    {"yalidine", BulkOutcome::requestFailed, "Sent 0 orders, 0 orders failed · 2 to check (outcome unknown or parcel not recorded)", "The carrier gave no clear answer, and the parcel may have been created. Check it before sending again."},
    {"yalidine", BulkOutcome::noAnswer, "Sent 0 orders, 0 orders failed · 2 to check (outcome unknown or parcel not recorded)", "The carrier gave no clear answer, and the parcel may have been created. Check it before sending again."},
    {"ecomanager", BulkOutcome::allSent, "2 order(s) sent to Ecomanager successfully", ""},
    {"ecomanager", BulkOutcome::oneRefused, "1 of 2 order(s) sent", "The given data was invalid."},
    {"ecomanager", BulkOutcome::requestFailed, "0 of 2 order(s) sent · 2 to check (outcome unknown or parcel not recorded)", "The carrier gave no clear answer, and the parcel may have been created. Check it before sending again."},
    {"ecomanager", BulkOutcome::noAnswer, "0 of 2 order(s) sent · 2 to check (outcome unknown or parcel not recorded)", "The carrier gave no clear answer, and the parcel may have been created. Check it before sending again."},
    {"zimou", BulkOutcome::allSent, "2 order(s) sent to Zimou Express successfully", ""},
    {"zimou", BulkOutcome::oneRefused, "1 of 2 order(s) sent. 1 order(s) failed.", "The given data was invalid."},
    {"zimou", BulkOutcome::requestFailed, "The carrier gave no clear answer, and the parcel may have been created. Check it before sending again.", "The carrier gave no clear answer, and the parcel may have been created. Check it before sending again."},
    {"zimou", BulkOutcome::noAnswer, "The carrier gave no clear answer, and the parcel may have been created. Check it before sending again.", "The carrier gave no clear answer, and the parcel may have been created. Check it before sending again."},
};

// Gives each case a name such as "zimou_noAnswer". GoogleTest wants these unique and made of
// letters, digits and underscores. The array is indexed by the enum's value, so its order must
// follow that of `BulkOutcome`.
std::string bulkOutcomeName(const ::testing::TestParamInfo<BulkOutcomeCase>& info) {
  static const char* const kOutcomes[] = {"allSent", "oneRefused", "requestFailed", "noAnswer"};
  return std::string(info.param.carrier) + "_" + kOutcomes[static_cast<int>(info.param.outcome)];
}

// Six carriers with four outcomes each make 24 tests. A carrier added to the table also needs its
// branch in `make`, or it would be run as Zimou.
INSTANTIATE_TEST_SUITE_P(EveryCarrier, CarrierBulkOutcomesTest, ::testing::ValuesIn(kBulkOutcomeCases), bulkOutcomeName);

}  // namespace
}  // namespace ravureda
