/*
 * Checks the ZR Express delivery integration at two levels. The plain tests call the body writer,
 * the record comparison and the row-to-payload conversion directly, while the fixture tests run
 * the service against a fake platform server. There an order and its request go out through a
 * send, the reply is attached to the stored order, and the test then reads the result back from
 * the stored order, the server's parcel count, the last request body or the dispatch ledger.
 * Overrides registered with a count of 1 answer a single request, after which the server's own
 * handling resumes, so they must be set just before the call they are meant for.
 */
#include "quelva/core/format_error.h"
#include "quelva/core/http_error.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/zrexpress/zrexpress_delivery_service.h"
#include "tests/quelva/integrations/delivery/carrier_service_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;
using test_support::runTask;

// Builds a filled-in request that the fake platform accepts as it stands. The phone is a parameter
// because the refusal test needs one parcel with an empty number.
ZrexpressParcelCreateRequest zrRequest(const QString& orderId, const QString& phone = QStringLiteral("+213550123456")) {
  ZrexpressParcelCreateRequest r;
  r.externalId = orderId;
  r.customer.name = QStringLiteral("Amina Haddad");
  r.customer.phone.number1 = phone;
  r.deliveryAddress.street = QStringLiteral("Rue Didouche");
  r.deliveryAddress.country = QStringLiteral("DZ");
  // The last member, SKU1, is set here but does not appear in the body text expected below. The
  // line's 2 x 2500 gives the amount of 5000.
  r.orderedProducts = {{QStringLiteral("Caftan - Rouge/L"), 2, 2500, QStringLiteral("none"), QStringLiteral("SKU1")}};
  r.amount = 5000;
  r.stateCode = QStringLiteral("16");
  return r;
}

TEST(ZrexpressParcelBody, SingleAndBulkLeaveOutDifferentEmptyValues) {
  ZrexpressParcelCreateRequest r = zrRequest(QStringLiteral("o1"));
  // Description, hub and second phone number are set but empty. The single body writes them as "",
  // whereas the bulk body drops the keys.
  r.description = QString();
  r.hubId = QString();
  r.customer.phone.number2 = QString();
  r.deliveryType = ZrexpressDeliveryType::pickupPoint;
  const Json single = zrexpressParcelBody(r, false);
  // Comparing the dumped text pins key order and number form as well as values: the quantity stays
  // 2, while prices are written as 2500.0 and 5000.0.
  EXPECT_EQ(single.dump(),
            R"({"externalId":"o1","customer":{"name":"Amina Haddad","phone":{"number1":"+213550123456","number2":""}},)"
            R"("deliveryAddress":{"street":"Rue Didouche","country":"DZ"},"orderedProducts":[{"productName":"Caftan - Rouge/L",)"
            R"("quantity":2,"unitPrice":2500.0,"stockType":"none"}],"amount":5000.0,"deliveryType":"pickup-point",)"
            R"("hubId":"","description":"","stateCode":"16"})");
  // Cleared only now, because the single body above expects the state "16". An empty state code is
  // one more key the bulk body must leave out.
  r.stateCode.clear();
  const Json bulk = zrexpressParcelBody(r, true);
  // Besides dropping hubId, description and stateCode, the bulk form adds "reference", the key by
  // which the reply rows in the later tests name their orders.
  EXPECT_EQ(bulk.keys(), (QStringList{"externalId", "reference", "customer", "deliveryAddress", "orderedProducts",
                                      "amount", "deliveryType"}));
  EXPECT_FALSE(bulk.value("customer").value("phone").contains("number2"));
  EXPECT_EQ(r.toJson().value("deliveryType"), Json("pickup-point"));  // the record's own writer too
}

TEST(ZrexpressRecords, EqualityFollowsTheProductLinesInOrder) {
  ZrexpressParcelCreateRequest a = zrRequest(QStringLiteral("o1"));
  a.orderedProducts << ZrexpressOrderedProduct{QStringLiteral("Ceinture"), 1, 800, QStringLiteral("none"), std::nullopt};
  ZrexpressParcelCreateRequest b = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));
  // Both requests still hold the same two lines, only in another order, and that is enough to make
  // them unequal. Hashes are not compared here, since unequal values may share one.
  std::swap(b.orderedProducts[0], b.orderedProducts[1]);
  EXPECT_FALSE(a == b);
}

TEST(ZrexpressCreatedRow, ParcelIdFromTheRowOrItsProvider) {
  Order order;
  order.id = QStringLiteral("o1");
  // The row has no parcelId of its own, so the provider's id is used, trimmed from " P9 " to "P9".
  // The externalId comes from the order, not from the row.
  EXPECT_EQ(zrexpressBulkCreatedRowToAttachPayload(JsonObject(Json::parse(QByteArray(R"({"provider": {"id": " P9 "}, "tracking": "T9"})"))), order)->dump(),
            R"({"parcelId":"P9","trackingNumber":"T9","externalId":"o1"})");
  // An id that is blank once trimmed counts as missing, and without an id there is no payload at
  // all.
  EXPECT_FALSE(zrexpressBulkCreatedRowToAttachPayload(JsonObject(Json::parse(QByteArray(R"({"parcelId": " "})"))), order));
}

class ZrexpressService : public test_support::CarrierServiceTest {
 protected:
  // Each call builds a new service, so whatever one send must remember for the next has to live in
  // the stored order or in the ledger, not in the service object. The temporary lasts until the
  // end of the full expression, by which time runTask has returned the result.
  ZrexpressDeliveryService service() { return ZrexpressDeliveryService(ZrexpressDeliveryIntegration{}, qv().client(), kStore); }
  void answerBulk(int status, const char* body) {
    server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/zrexpress/sendMany"),
                           fake_platform::Override::reply(status, QByteArray(body), 1));
  }
  QList<Order> three() {
    return {sampleOrder(QStringLiteral("ord_0120")), sampleOrder(QStringLiteral("ord_0119")),
            sampleOrder(QStringLiteral("ord_0118"))};
  }
  // Returns one request per order, in the same order. The index withoutPhone gets an empty phone;
  // the default of -1 matches no index, so every request is then complete.
  static QList<ZrexpressParcelCreateRequest> requestsFor(const QList<Order>& orders, int withoutPhone = -1) {
    QList<ZrexpressParcelCreateRequest> requests;
    for (int i = 0; i < orders.size(); ++i) requests << zrRequest(orders[i].id, i == withoutPhone ? QString() : QStringLiteral("+213550000000"));
    return requests;
  }
};

TEST_F(ZrexpressService, SendAttachesACreatedReplyAndRefusesASecondSend) {
  Order order = sampleOrder(QStringLiteral("ord_0120"));
  const ZrexpressParcelCreateResponse sent = runTask(service().send(order, zrRequest(order.id)));
  // Read back from the server, because the second send is refused on the strength of the parcel
  // data attached to the stored order.
  order = storedOrder(order.id);
  EXPECT_EQ(zrexpressParcelId(order), sent.parcelId);
  EXPECT_EQ(zrexpressTrackingNumber(order), sent.trackingNumber);
  EXPECT_THROW(runTask(service().send(order, zrRequest(order.id))), StateError);
  EXPECT_EQ(parcelCount("zrexpress"), 1);

  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/zrexpress/send"),
                         fake_platform::Override::reply(201, QByteArray(R"({"trackingNumber": "T"})"), 1));
  // Created, but without the parcel's id: of unknown outcome, not refused.
  const Order other = sampleOrder(QStringLiteral("ord_0119"));
  EXPECT_THROW(runTask(service().send(other, zrRequest(other.id))), DispatchOutcomeUnknown);
  // Nothing is attached without a parcel id, so the order alone looks unsent. The ledger entry is
  // what shows that a parcel may exist.
  EXPECT_FALSE(zrexpressData(storedOrder(other.id)));
  EXPECT_EQ(DispatchLedger::current().standing(other.id), DispatchStanding::outcomeUnknown);
}

TEST_F(ZrexpressService, AFieldRefusalOfOneParcelFailsTheOthersAsTheBatch) {
  const QList<Order> orders = three();
  // Index 1 is ord_0119, the only order sent without a phone.
  const DeliveryBulkSendApiResult result = runTask(service().sendMany(orders, requestsFor(orders, 1)));
  EXPECT_TRUE(result.created.isEmpty());
  ASSERT_EQ(result.failed.size(), 3);
  // The refused parcel comes first, ahead of its place in the batch, with its own message. The
  // others follow with a general batch error, since one bad field keeps the whole batch from being
  // created.
  EXPECT_EQ(result.failed[0].value("reference"), Json("ord_0119"));
  EXPECT_EQ(result.failed[0].value("message"), Json("The phone is required."));
  EXPECT_EQ(result.failed[0].value("details").dump(), R"({"errors":{"customer.phone.number1":["The phone is required."]}})");
  EXPECT_EQ(result.failed[1].value("reference"), Json("ord_0120"));
  EXPECT_EQ(result.failed[1].value("message"), Json("Batch failure"));
  EXPECT_EQ(result.failed[2].value("details").dump(), R"({"errors":{"batch":["Fix and retry"]}})");
  EXPECT_EQ(parcelCount("zrexpress"), 0);
}

TEST_F(ZrexpressService, OtherRefusalsOfTheBatch) {
  const QList<Order> orders = three();
  // The error names parcel 7 in a batch of three, so it cannot be tied to one order and all three
  // rows carry the reply's general message.
  answerBulk(422, R"({"message": "Invalid batch", "errors": {"parcels.7.amount": ["too high"]}})");
  DeliveryBulkSendApiResult result = runTask(service().sendMany(orders, requestsFor(orders)));
  ASSERT_EQ(result.failed.size(), 3);
  EXPECT_EQ(result.failed[2].value("message"), Json("Invalid batch"));

  // With no "message" in the reply, its "error" text is used, and the other members, such as the
  // code 12, stay available under details. The same orders can be sent again because a refusal
  // does not block them.
  answerBulk(400, R"({"error": "Quota exceeded", "code": 12})");
  result = runTask(service().sendMany(orders, requestsFor(orders)));
  ASSERT_EQ(result.failed.size(), 3);
  EXPECT_EQ(result.failed[0].value("message"), Json("Quota exceeded"));
  EXPECT_EQ(result.failed[0].value("details").value("code"), Json(12));

  // A 5xx is no refusal: the carrier may have made the parcels.
  answerBulk(500, R"({"detail": "Carrier down"})");
  EXPECT_THROW(runTask(service().sendMany(orders, requestsFor(orders))), DispatchOutcomeUnknown);
  for (const Order& order : orders)
    EXPECT_EQ(DispatchLedger::current().standing(order.id), DispatchStanding::outcomeUnknown);
}

TEST_F(ZrexpressService, BulkRepliesUnderDataOrAtTheTopAreReadAlikeAndRecorded) {
  QList<Order> orders = three();
  const DeliveryBulkSendApiResult first = runTask(service().sendMany(orders, requestsFor(orders)));
  EXPECT_EQ(first.created.size(), 3);
  EXPECT_EQ(parcelCount("zrexpress"), 3);

  // Here "created" stands at the top of the reply, and its row gives the id only under provider.
  answerBulk(200, R"({"created": [{"reference": "ord_0117", "provider": {"id": "ZR-77"}}], "skipped": [1]})");
  const Order fourth = sampleOrder(QStringLiteral("ord_0117"));
  // The first order was sent in the batch above, so its stored copy already carries a parcel. The
  // service itself reports it as already_sent, as the reply's only skipped entry is the number 1.
  orders = {storedOrder(QStringLiteral("ord_0120")), fourth};
  const DeliveryBulkSendApiResult second = runTask(service().sendMany(orders, requestsFor(orders)));
  ASSERT_EQ(second.skipped.size(), 1);  // the non-object skipped entry is dropped
  EXPECT_EQ(second.skipped[0].value("reason"), Json("already_sent"));
  EXPECT_TRUE(second.failed.isEmpty());
  EXPECT_EQ(zrexpressParcelId(storedOrder(QStringLiteral("ord_0117"))), QStringLiteral("ZR-77"));
}

TEST_F(ZrexpressService, BulkSendListsTheCreatedRowsWhoseRecordingFailed) {
  const QList<Order> orders = three();
  // Only the first order update fails; the two after it go through.
  server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"), fake_platform::Override::reply(500, QByteArray("{}"), 1));
  const DeliveryBulkSendApiResult result = runTask(service().sendMany(orders, requestsFor(orders)));
  // All three parcels exist at the carrier and stay listed as created. The failed recording is
  // reported separately and does not stop the later orders from being recorded.
  EXPECT_EQ(result.created.size(), 3);
  ASSERT_EQ(result.unrecorded.size(), 1);
  EXPECT_EQ(result.unrecorded[0].orderId, orders[0].id);
  EXPECT_FALSE(zrexpressParcelId(storedOrder(orders[0].id)));
  EXPECT_TRUE(zrexpressParcelId(storedOrder(orders[1].id)));
}

TEST_F(ZrexpressService, LabelsAreReadStrictly) {
  const auto labels = runTask(service().getLabels(kStore, {QStringLiteral("T1")}));
  EXPECT_TRUE(labels.fileUrl.endsWith(QStringLiteral("/labels/batch.pdf")));
  EXPECT_EQ(lastBody("POST", QStringLiteral("/stores/sto_atlas01/integrations/zrexpress/labels")).dump(),
            R"({"trackingNumbers":["T1"],"format":"A6"})");
  const auto route = QStringLiteral("/v1/stores/:storeId/integrations/zrexpress/labels");
  // A null list of failures reads as empty, but the missing fileUrl in the next reply is an error.
  server().overrideRoute("POST", route, fake_platform::Override::reply(200, QByteArray(R"({"fileUrl": "u", "failedTrackingNumbers": null})"), 1));
  EXPECT_TRUE(runTask(service().getLabels(kStore, {})).failedTrackingNumbers.isEmpty());
  server().overrideRoute("POST", route, fake_platform::Override::reply(200, QByteArray(R"({})"), 1));
  EXPECT_THROW(runTask(service().getLabels(kStore, {})), TypeError);

  const auto individual = QStringLiteral("/v1/stores/:storeId/integrations/zrexpress/labelIndividual");
  server().overrideRoute("POST", individual, fake_platform::Override::reply(200, QByteArray("{}"), 1));
  EXPECT_TRUE(runTask(service().getIndividualLabels(kStore, {})).parcelLabelFiles.isEmpty());
  // A missing list of files is read as empty above, yet an entry holding only a fileUrl is
  // refused.
  server().overrideRoute("POST", individual,
                         fake_platform::Override::reply(200, QByteArray(R"({"parcelLabelFiles": [{"fileUrl": "u"}]})"), 1));
  EXPECT_THROW(runTask(service().getIndividualLabels(kStore, {})), TypeError);
}

TEST_F(ZrexpressService, DetachWaitsForTheCarriersDeletion) {
  Order order = sampleOrder(QStringLiteral("ord_0120"));
  runTask(service().send(order, zrRequest(order.id)));
  order = storedOrder(order.id);
  server().overrideRoute("DELETE", QStringLiteral("/v1/stores/:storeId/integrations/zrexpress/orders"),
                         fake_platform::Override::reply(502, fake_platform::Json{{"message", "carrier down"}}, 1));
  // When the carrier's deletion fails, the order keeps its delivery data, and with it the parcel
  // id that the retry below has to send.
  EXPECT_THROW(runTask(service().detach(order)), HttpError);
  EXPECT_TRUE(zrexpressData(storedOrder(order.id)));

  runTask(service().detach(order));
  EXPECT_EQ(lastBody("DELETE", QStringLiteral("/stores/sto_atlas01/integrations/zrexpress/orders")).dump(),
            QStringLiteral(R"({"parcelIds":["%1"]})").arg(*zrexpressParcelId(order)).toUtf8());
  EXPECT_FALSE(zrexpressData(storedOrder(order.id)));
  EXPECT_EQ(parcelCount("zrexpress"), 0);
  // The parcel is gone at the carrier now: a second detach still clears.
  runTask(service().detach(order));
  // The variable order was read before the detach and still holds the parcel id, which let the
  // repeated detach run. The stored copy has lost it, so this call throws.
  try {
    runTask(service().detach(storedOrder(order.id)));
    FAIL();
  } catch (const DeliveryException& error) {
    EXPECT_EQ(error.toString(), QStringLiteral("Exception: Order has no ZR Express parcel ID"));
  }
}

}  // namespace
