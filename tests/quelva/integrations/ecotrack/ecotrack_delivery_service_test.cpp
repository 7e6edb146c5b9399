/*
 * Follows Ecotrack parcels from the send to the detach, with the fake platform holding the orders
 * and the parcels. A send is guarded first by the tracking in the order passed in, then by the
 * order's standing in DispatchLedger::current(); after a created reply the parcel is recorded on
 * the order. A refusal, a failed recording and an unknown outcome are kept apart, because only
 * some of them may be sent again. The ledger outlives the service objects, so a test that sends
 * again after an unknown outcome has to clear the standing itself.
 */
#include "quelva/core/http_client.h"
#include "quelva/core/json_raw.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/ecotrack/ecotrack_delivery_service.h"
#include "testing/fake_platform/carrier_host_controls.h"
#include "tests/quelva/integrations/delivery/carrier_service_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;
using namespace std::chrono_literals;
using test_support::runTask;

class EcotrackService : public test_support::CarrierServiceTest {
 protected:
  // Each call makes another service, so a block seen on a later call comes from the ledger or the
  // stored order and not from a member of the service.
  EcotrackDeliveryService service() {
    EcotrackDeliveryIntegration integration;
    integration.baseUrl = QStringLiteral("https://ecotrack.example");
    integration.token = QStringLiteral("eco-secret");
    return EcotrackDeliveryService(integration, qv().client(), kStore);
  }
  // The dialog's reference is a decoy: the bulk test finds the order's id in its place in the sent
  // body. Without the phone, the telephone is an empty text, which the platform refuses with a
  // 422. The symbol in the product lets the send test see that it is cleaned.
  static EcotrackOrderCreateRequest requestFor(const Order& order, bool withPhone = true) {
    EcotrackOrderCreateRequest request;
    request.reference = QStringLiteral("set by the dialog");
    request.nomClient = order.customerName.value_or(QStringLiteral("Client"));
    request.telephone = withPhone ? order.customerPhone.value_or(QString()) : QString();
    request.adresse = QStringLiteral("Cité 200 logements");
    request.commune = QStringLiteral("Bejaia");
    request.codeWilaya = 6;
    request.montant = 4500;
    request.produit = QStringLiteral("Caftan \U0001F60D");
    request.quantite = QStringLiteral("1");
    request.boutique = QStringLiteral("Atlas");
    return request;
  }
  // Takes the orders from sampleOrder; a test that needs what an earlier send wrote on them reads
  // storedOrder instead.
  QList<Order> freshOrders(const QStringList& ids) {
    QList<Order> orders;
    for (const QString& id : ids) orders << sampleOrder(id);
    return orders;
  }
  // Counts the attachments in the stored history, so 0 means the send was not recorded and 2 would
  // mean it was recorded twice. The history is kept in a local so that it lives through the loop,
  // and an entry without a code reads as an empty text.
  int attachEntries(const QString& id) {
    int count = 0;
    const Json history = storedOrder(id).metadata.value("history");
    for (const auto& entry : history.raw())
      if (entry.value("code", "") == "order.attach:ecotrack") ++count;
    return count;
  }
};

TEST_F(EcotrackService, ACreatedReplyAttachesWithTheCustomersRecord) {
  // With 3 delivered and 1 failed, the total is 3 + 1 = 4 and the score is 3 / 4 = 0.75. The score
  // stored on the order is therefore the delivered share, whatever its key suggests.
  server().setCollection(QStringLiteral("ecotrack_scores"),
                         fake_platform::Json::array({{{"phone", "0502945992"}, {"delivered", 3}, {"failed", 1}}}));
  const Order order = sampleOrder(QStringLiteral("ord_0120"));
  const EcotrackSendResult sent = runTask(service().send(order, requestFor(order)));

  const Json body = lastBody("POST", QStringLiteral("/stores/sto_atlas01/integrations/ecotrack/send"));
  EXPECT_EQ(body.value("produit"), Json("Caftan"));
  // The token stays out of the body. The count of 20 members pins the body's shape, so a member
  // added to the request must be counted here too, and the amount set as the integer 4500 is
  // written as a real.
  EXPECT_FALSE(body.contains("api_token"));
  EXPECT_EQ(body.keys().size(), 20);
  EXPECT_EQ(body.value("montant").dump(), "4500.0");
  const Order stored = storedOrder(order.id);
  EXPECT_EQ(ecotrackTrackingId(stored), sent.tracking);
  EXPECT_EQ(stored.metadata.value("riskOfReturnScoreInEcotrack"), Json(0.75));
  EXPECT_EQ(stored.metadata.value("totalPreviousOrdersInEcotrack"), Json(4));
  EXPECT_EQ(parcelCount("ecotrack"), 1);
}

TEST_F(EcotrackService, AnOrderAlreadySentIsRefusedWithoutARequest) {
  // The tracking in the order passed in is enough for the refusal; the fake platform holds no
  // parcel for it and sees no send.
  const Order order = sampleOrder(QStringLiteral("ord_0120"),
                                  parse(R"({"delivery": {"service": "ecotrack", "payload": {"tracking": "ECO-7"}}})"));
  try {
    runTask(service().send(order, requestFor(order)));
    FAIL() << "sent twice";
  } catch (const StateError& error) {
    EXPECT_EQ(error.toString(), QStringLiteral("Bad state: Order ord_0120 is already sent to Ecotrack (tracking: ECO-7)"));
  }
  EXPECT_EQ(parcelCount("ecotrack"), 0);
  EXPECT_TRUE(server().requests("POST", QStringLiteral("/v1/stores/sto_atlas01/integrations/ecotrack/send")).isEmpty());
}

// A success whose body is not Ecotrack's reply: the carrier took the send
// and may hold the parcel, so the order is of unknown outcome, never
// refused, and nothing is recorded.
TEST_F(EcotrackService, AReplyOfAnotherShapeIsOfUnknownOutcomeAndRecordsNothing) {
  // The three bodies fail in different ways: JSON without the expected members, nothing at all,
  // and text that is not JSON. All come with status 200, so the status alone does not count as
  // success.
  const Order order = sampleOrder(QStringLiteral("ord_0120"));
  const QString send = QStringLiteral("/v1/stores/:storeId/integrations/ecotrack/send");
  for (const QByteArray& reply : {QByteArray(R"({"success": true})"), QByteArray(), QByteArray("OK")}) {
    server().overrideRoute("POST", send, fake_platform::Override::reply(200, reply, 1));
    EXPECT_THROW(runTask(service().send(order, requestFor(order))), DispatchOutcomeUnknown) << reply.toStdString();
    EXPECT_EQ(DispatchLedger::current().standing(order.id), DispatchStanding::outcomeUnknown);
    // Without this the next pass would be stopped by the standing left here and would throw
    // DispatchBlockedError, never reaching the next reply.
    DispatchLedger::current().clear(order.id);
  }
  // The bulk route has its own reader: an array at the root is valid JSON but not its reply, and
  // the order of the batch gets the same standing as after a single send.
  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/ecotrack/sendMany"),
                         fake_platform::Override::reply(200, QByteArray("[1, 2]"), 1));
  EXPECT_THROW(runTask(service().sendMany({order}, {requestFor(order)})), DispatchOutcomeUnknown);
  EXPECT_EQ(DispatchLedger::current().standing(order.id), DispatchStanding::outcomeUnknown);
  DispatchLedger::current().clear(order.id);
  // No write to the order went out in any of the four attempts.
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/orders/ord_0120")).isEmpty());
}

TEST_F(EcotrackService, AValidationRefusalKeepsItsFieldKeys) {
  const Order order = sampleOrder(QStringLiteral("ord_0120"));
  try {
    // The refusal stays an HttpError with the platform's body, so a caller can find the text for a
    // field under that field's key, here "telephone".
    runTask(service().send(order, requestFor(order, false)));
    FAIL() << "no refusal";
  } catch (const HttpError& error) {
    EXPECT_EQ(error.statusCode(), 422);
    EXPECT_EQ(error.body().value("errors").value("telephone").at(0), Json("The telephone field is required."));
  }
}

// Five orders, two refused; the retry of the batch, with the orders as the
// screen holds them after the first send, creates only the two missing
// parcels, and every order carries its dispatch once.
TEST_F(EcotrackService, BulkSendListsTheCreatedRowsWhoseRecordingFailed) {
  const QList<Order> orders = freshOrders({QStringLiteral("ord_0120"), QStringLiteral("ord_0119")});
  // The failure is meant for one write, and the orders are recorded in the order of the batch: the
  // first one, ord_0120, loses its recording and ord_0119 is written normally.
  server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"), fake_platform::Override::reply(500, QByteArray("{}"), 1));
  const DeliveryBulkSendApiResult result =
      runTask(service().sendMany(orders, {requestFor(orders[0]), requestFor(orders[1])}));
  // Both rows stay in created, since the carrier holds both parcels; unrecorded names in addition
  // the order that does not show its parcel.
  EXPECT_EQ(result.created.size(), 2);
  ASSERT_EQ(result.unrecorded.size(), 1);
  EXPECT_EQ(result.unrecorded[0].orderId, QStringLiteral("ord_0120"));
  EXPECT_EQ(attachEntries(QStringLiteral("ord_0120")), 0);
  EXPECT_EQ(attachEntries(QStringLiteral("ord_0119")), 1);
}

TEST_F(EcotrackService, ARetriedBulkSendNeverCreatesASecondParcel) {
  const QStringList ids{"ord_0120", "ord_0119", "ord_0118", "ord_0117", "ord_0116"};

  QList<Order> orders = freshOrders(ids);
  QList<EcotrackOrderCreateRequest> requests;
  // Positions 1 and 3 go without a phone, so ord_0119 and ord_0117 are refused and 5 - 2 = 3
  // parcels are created.
  for (qsizetype i = 0; i < orders.size(); ++i) requests << requestFor(orders.at(i), i != 1 && i != 3);
  const DeliveryBulkSendApiResult first = runTask(service().sendMany(orders, requests));
  EXPECT_EQ(first.created.size(), 3);
  ASSERT_EQ(first.failed.size(), 2);
  EXPECT_EQ(first.failed.at(0).value("reference"), Json("ord_0119"));
  const Json sentBodies = lastBody("POST", QStringLiteral("/stores/sto_atlas01/integrations/ecotrack/sendMany"));
  EXPECT_EQ(sentBodies.value("orders").at(0).value("reference"), Json("ord_0120"));

  // The orders are read again from the platform, because the skip goes by the tracking they carry.
  // The requests are rebuilt as well, this time all with a phone, so nothing is left to refuse.
  orders.clear();
  requests.clear();
  for (const QString& id : ids) {
    orders << storedOrder(id);
    requests << requestFor(orders.last());
  }
  const DeliveryBulkSendApiResult retry = runTask(service().sendMany(orders, requests));
  // The retry covers all five orders: 3 are skipped as already sent and the 2 refused before are
  // created, which brings the carrier to 3 + 2 = 5 parcels.
  EXPECT_EQ(retry.created.size(), 2);
  ASSERT_EQ(retry.skipped.size(), 3);
  EXPECT_EQ(retry.skipped.at(0).value("reference"), Json("ord_0120"));
  EXPECT_EQ(retry.skipped.at(0).value("reason"), Json("already_sent"));
  EXPECT_EQ(retry.skipped.at(0).value("message"), Json("هذا الطلب مرسل مسبقاً إلى Ecotrack"));

  EXPECT_EQ(parcelCount("ecotrack"), 5);
  for (const QString& id : ids) EXPECT_EQ(attachEntries(id), 1) << id.toStdString();
}

// A carrier that answers after the time-out (30 s and 1 s a parcel) has
// created the parcels all the same: the send's outcome is unknown, and no
// later send of those orders goes out until someone has checked them.
TEST_F(EcotrackService, ALateAnswerLeavesTheOrdersOfUnknownOutcomeAndUnsent) {
  const QStringList ids{"ord_0120", "ord_0119", "ord_0118", "ord_0117", "ord_0116"};
  QList<Order> orders = freshOrders(ids);
  QList<EcotrackOrderCreateRequest> requests;
  for (const Order& order : orders) requests << requestFor(order);
  timing::TestClock clock;
  // The replies are held before the send starts, so the request reaches the carrier while its
  // answer never comes within the time allowed.
  fake_platform::holdCarrierReplies(server(), QStringLiteral("ecotrack"));
  const HeldSend held = runHeldSend(clock, service().sendMany(orders, requests), "ecotrack", 5);
  // For a batch of five the wait is 30 s + 5 x 1 s = 35 s, measured on the test clock.
  EXPECT_EQ(held.waited, std::chrono::milliseconds(35s));
  ASSERT_TRUE(held.failure);
  try {
    std::rethrow_exception(held.failure);
  } catch (const DispatchOutcomeUnknown& unknown) {
    // The unknown outcome can still be recognised as a receive time-out, and it names the orders
    // in the order of the batch.
    EXPECT_TRUE(isReceiveTimeout(unknown));
    EXPECT_EQ(unknown.orderIds(), ids);
  } catch (...) {
    ADD_FAILURE() << "not an unknown outcome";
  }
  for (const QString& id : ids)
    EXPECT_EQ(DispatchLedger::current().standing(id), DispatchStanding::outcomeUnknown) << id.toStdString();

  // With the carrier answering again, the two refusals below can only come from the ledger. The
  // block holds for a batch and for a single send alike, and the count stays at the five parcels
  // the first send made.
  fake_platform::clearCarrierControls(server());
  EXPECT_THROW(runTask(service().sendMany(freshOrders(ids), requests)), DispatchBlockedError);
  const Order single = storedOrder(QStringLiteral("ord_0120"));
  EXPECT_THROW(runTask(service().send(single, requestFor(single))), DispatchBlockedError);
  EXPECT_EQ(parcelCount("ecotrack"), 5);
}

TEST_F(EcotrackService, BulkSendChecksItsListsAndSkipsWithoutARequestWhenAllAreSent) {
  const Order sent = sampleOrder(QStringLiteral("ord_0120"),
                                 parse(R"({"delivery": {"service": "ecotrack", "payload": {"tracking": "E1"}}})"));
  try {
    // Two orders against three requests. The lengths are compared before the orders already sent
    // are skipped, otherwise this call would return a result instead of throwing.
    runTask(service().sendMany({sent, sent}, {requestFor(sent), requestFor(sent), requestFor(sent)}));
    FAIL();
  } catch (const ArgumentError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("Orders and requests lists must have the same length"));
  }
  const DeliveryBulkSendApiResult result = runTask(service().sendMany({sent}, {requestFor(sent)}));
  EXPECT_TRUE(result.created.isEmpty());
  ASSERT_EQ(result.skipped.size(), 1);
  EXPECT_EQ(result.skipped.at(0).value("tracking"), Json("E1"));
  // Covers both calls above: neither the length error nor the batch with nothing to send made a
  // request of any kind.
  EXPECT_TRUE(server().requests().isEmpty());
}

TEST_F(EcotrackService, ACreatedRowNamingNoOrderOfTheBatchChangesNothing) {
  // The reply lists a row for an order outside the batch, a row without a reference, and the
  // number 7. The two objects are kept in created and the number is dropped; with no key for the
  // failed rows, that list is empty.
  server().overrideRoute(
      "POST", QStringLiteral("/v1/stores/:storeId/integrations/ecotrack/sendMany"),
      fake_platform::Override::reply(
          200, fake_platform::Json{{"data", {{"created", fake_platform::Json::array({{{"reference", "ord_9999"}, {"tracking", "X"}},
                                                                                   {{"tracking", "Y"}}, 7})}}}}));
  const Order order = sampleOrder(QStringLiteral("ord_0120"));
  const DeliveryBulkSendApiResult result = runTask(service().sendMany({order}, {requestFor(order)}));
  EXPECT_EQ(result.created.size(), 2);
  EXPECT_TRUE(result.failed.isEmpty());
  // Neither row can be tied to the order that was sent, so that order is left unwritten.
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/orders/ord_0120")).isEmpty());
}

TEST_F(EcotrackService, ScoringAsksFiftyPhonesAndNeverFails) {
  QStringList phones;
  // The index is padded to two digits, which gives 60 distinct numbers of ten digits; index 1
  // gives 0550000001, the phone scored below.
  for (int i = 0; i < 60; ++i) phones << QStringLiteral("05500000%1").arg(i, 2, 10, QLatin1Char('0'));
  server().setCollection(QStringLiteral("ecotrack_scores"),
                         fake_platform::Json::array({{{"phone", "0550000001"}, {"delivered", 2.0}}}));
  const auto scores = runTask(service().getScoring(phones, kStore));
  // The request is cut to 50 of the 60 phones. A phone without a score is absent from the result,
  // and a score without "failed" reads as 0 failures.
  EXPECT_EQ(lastBody("POST", QStringLiteral("/stores/sto_atlas01/integrations/ecotrack/scoring")).value("phones").size(), 50);
  ASSERT_EQ(scores.size(), 1);
  EXPECT_EQ(scores.value(QStringLiteral("0550000001")), (EcotrackPhoneScore{2, 0}));

  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/ecotrack/scoring"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}));
  // A server error gives an empty map rather than an exception, so scoring cannot stop the work it
  // accompanies.
  EXPECT_TRUE(runTask(service().getScoring(phones, kStore)).isEmpty());
}

TEST_F(EcotrackService, DeleteManyTrimsAndSkipsTheRequestWhenNothingIsLeft) {
  // A blank and a null tracking both trim to nothing; the report with its zero counts is then made
  // locally, in the same form as the platform's.
  const JsonObject none = runTask(service().deleteManyOrders({QStringLiteral(" "), QString()}));
  EXPECT_EQ(none.dump(), R"({"results":[],"summary":{"total":0,"succeeded":0,"failed":0}})");
  EXPECT_TRUE(server().requests().isEmpty());

  const JsonObject report = runTask(service().deleteManyOrders({QStringLiteral(" ECO-1 ")}));
  EXPECT_EQ(lastBody("POST", QStringLiteral("/stores/sto_atlas01/integrations/ecotrack/orders/deleteMany")).dump(),
            R"({"trackings":["ECO-1"]})");
  EXPECT_EQ(report.value("summary").value("total"), Json(1));
}

TEST_F(EcotrackService, DetachDeletesAtTheCarrierFirstAndStaysAttachedWhenThatFails) {
  Order order = sampleOrder(QStringLiteral("ord_0120"));
  runTask(service().send(order, requestFor(order)));
  // The order is read again because the label and the detach take the tracking from the order they
  // are given, and the local copy dates from before the send.
  order = storedOrder(order.id);
  const QString tracking = *ecotrackTrackingId(order);
  EXPECT_EQ(runTask(service().downloadLabelUri(order)).path(), QStringLiteral("/labels/%1.pdf").arg(tracking));

  // Only the first deletion fails. The order keeps its tracking after it, so the same detach can
  // be tried again and then removes both the parcel and the order's Ecotrack data.
  server().overrideRoute("DELETE", QStringLiteral("/v1/stores/:storeId/integrations/ecotrack/orders/:tracking"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "carrier down"}}, 1));
  EXPECT_THROW(runTask(service().detach(order)), HttpError);
  EXPECT_EQ(ecotrackTrackingId(storedOrder(order.id)), tracking);

  runTask(service().detach(order));
  EXPECT_FALSE(ecotrackData(storedOrder(order.id)));
  EXPECT_EQ(parcelCount("ecotrack"), 0);
}

}  // namespace
