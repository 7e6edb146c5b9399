/*
 * Exercises the Maystro delivery service at two levels: static helpers that turn an order into a
 * request, and asynchronous calls run against a fake platform server. The helper tests need no
 * server, while the fixture tests drive each task to its end with runTask and then read the order
 * back from the server to see what was recorded. Two kinds of state outlive a call: the server's
 * orders and parcels, and the dispatch ledger, which holds the standing of a send whose result is
 * in doubt. Route overrides are set just before the call they should disturb, and the normal route
 * answers again once they are used up.
 */
#include "quelva/core/http_client.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/integrations/maystro_delivery/maystro_delivery_service.h"
#include "tests/quelva/integrations/delivery/carrier_service_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;
using namespace std::chrono_literals;
using test_support::runTask;

// Spaces are dropped first. A leading 0 then gives way to +213, a number that already starts with
// + keeps its own country code, and bare national digits get +213 in front. A missing phone yields
// an empty string, not a lone prefix.
TEST(MaystroPhone, NationalNumbersGetTheCountryCode) {
  EXPECT_EQ(MaystroDeliveryService::formatPhone(QStringLiteral("0550 12 34 56")), QStringLiteral("+213550123456"));
  EXPECT_EQ(MaystroDeliveryService::formatPhone(QStringLiteral("+33 6 12")), QStringLiteral("+33612"));
  EXPECT_EQ(MaystroDeliveryService::formatPhone(QStringLiteral("550123456")), QStringLiteral("+213550123456"));
  EXPECT_EQ(MaystroDeliveryService::formatPhone(std::nullopt), QString());
}

TEST(MaystroDefaultRequest, FromTheOrdersAddressAndLines) {
  Order order;
  order.id = QStringLiteral("o1");
  order.shippingState = QStringLiteral("Alger 16");
  order.shippingCity = QStringLiteral("Bab Ezzouar");
  order.shippingCountry = QStringLiteral("DZ");
  order.customerPhone = QStringLiteral("0550123456");
  order.shippingNote = QStringLiteral("Sonner deux fois");
  order.total = 5000;
  OrderItem item;
  item.productId = QStringLiteral("prd_1");
  item.productName = QStringLiteral("Caftan");
  item.variantPath = QStringLiteral("Rouge/L");
  item.quantity = 2;
  item.price = 2500;
  order.items = {item};
  MaystroCreateOrderRequest request = MaystroDeliveryService::buildDefaultRequest(order);
  // The state code is the number inside the state text, so "Alger 16" gives "16", and the postal
  // code is that code followed by "000". The order sets no street or customer name, hence the
  // "Unknown" and "Client" fallbacks below.
  EXPECT_EQ(request.stateCode, QStringLiteral("16"));
  EXPECT_EQ(request.deliveryAddress.postalCode, QStringLiteral("16000"));
  EXPECT_EQ(request.deliveryAddress.street, QStringLiteral("Unknown"));
  EXPECT_EQ(request.customer.name, QStringLiteral("Client"));
  EXPECT_EQ(request.customer.phone, QStringLiteral("+213550123456"));
  EXPECT_EQ(request.description, QStringLiteral("Sonner deux fois"));
  ASSERT_EQ(request.orderedProducts.size(), 1);
  EXPECT_EQ(request.orderedProducts[0].productName, QStringLiteral("Caftan - Rouge/L"));
  EXPECT_EQ(request.orderedProducts[0].productSku, QStringLiteral("prd_1"));

  // A one-digit state is padded to two digits, "5" to "05", and a missing country falls back to
  // "algeria". With no state at all the code is "00".
  order.shippingState = QStringLiteral("5");
  order.shippingCountry.reset();
  request = MaystroDeliveryService::buildDefaultRequest(order);
  EXPECT_EQ(request.stateCode, QStringLiteral("05"));
  EXPECT_EQ(request.deliveryAddress.country, QStringLiteral("algeria"));
  // The address in the parcel body has just these two keys, in this order, even though the order
  // still has a shipping city.
  EXPECT_EQ(maystroParcelBody(request).value("deliveryAddress").keys(), (QStringList{"street", "country"}));
  order.shippingState.reset();
  EXPECT_EQ(MaystroDeliveryService::buildDefaultRequest(order).stateCode, QStringLiteral("00"));
}

class MaystroService : public test_support::CarrierServiceTest {
 protected:
  // Each call builds a new service, so nothing in these tests may depend on state kept in the
  // service object between two calls.
  MaystroDeliveryService service() { return MaystroDeliveryService(MaystroDeliveryIntegration{}, qv().client(), kStore); }
  // Passing withPhone as false clears the phone after the default request is built, which gives
  // bulk send a row that ends up in its failed list.
  static MaystroCreateOrderRequest requestFor(const Order& order, bool withPhone = true) {
    MaystroCreateOrderRequest request = MaystroDeliveryService::buildDefaultRequest(order);
    if (!withPhone) request.customer.phone.clear();
    return request;
  }
};

TEST_F(MaystroService, SendRecordsAnObjectReplyAndLeavesAnyOtherOfUnknownOutcome) {
  Order order = sampleOrder(QStringLiteral("ord_0120"));
  const MaystroCreateOrderResponse sent = runTask(service().send(order, requestFor(order)));
  EXPECT_EQ(maystroDeliveryOrderId(storedOrder(order.id)), sent.orderId);
  EXPECT_TRUE(lastBody("POST", QStringLiteral("/stores/sto_atlas01/integrations/maystroDelivery/send"))
                  .value("orderedProducts").at(0).contains("productSku"));

  // The body is valid JSON but a string, not an object, so no order id can be taken from it. The
  // last argument limits the override to one request.
  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/maystroDelivery/send"),
                         fake_platform::Override::reply(200, QByteArray("\"queued\""), 1));
  // Taken, but the parcel's id cannot be read: it may exist.
  const Order other = sampleOrder(QStringLiteral("ord_0119"));
  EXPECT_THROW(runTask(service().send(other, requestFor(other))), DispatchOutcomeUnknown);
  EXPECT_FALSE(maystroData(storedOrder(other.id)));
  EXPECT_EQ(DispatchLedger::current().standing(other.id), DispatchStanding::outcomeUnknown);

  // A Maystro payload with an empty orderId is neither a usable dispatch nor a clean unsent order,
  // so send throws StateError instead of treating it as either.
  const Order emptyId = sampleOrder(QStringLiteral("ord_0118"),
                                    parse(R"({"delivery": {"service": "maystroDelivery", "payload": {"orderId": ""}}})"));
  EXPECT_THROW(runTask(service().send(emptyId, requestFor(emptyId))), StateError);
}

// A refused recording used to be logged only: the caller could not tell
// which created parcel its order lacked.
TEST_F(MaystroService, BulkSendListsTheCreatedRowsWhoseRecordingFailed) {
  const QList<Order> orders{sampleOrder(QStringLiteral("ord_0118")), sampleOrder(QStringLiteral("ord_0116"))};
  // Just one PUT fails, and recordings follow the order of the list: ord_0118 meets the 500 and
  // ord_0116 is stored. Both stay in created, because the parcels exist whatever happens to the
  // recording.
  server().overrideRoute("PUT", QStringLiteral("/v1/orders/:id"), fake_platform::Override::reply(500, QByteArray("{}"), 1));
  const DeliveryBulkSendApiResult result =
      runTask(service().sendMany(orders, {requestFor(orders[0]), requestFor(orders[1])}));
  EXPECT_EQ(result.created.size(), 2);
  ASSERT_EQ(result.unrecorded.size(), 1);
  EXPECT_EQ(result.unrecorded[0].orderId, QStringLiteral("ord_0118"));
  EXPECT_FALSE(maystroDeliveryOrderId(storedOrder(QStringLiteral("ord_0118"))));
  EXPECT_TRUE(maystroDeliveryOrderId(storedOrder(QStringLiteral("ord_0116"))));
}

TEST_F(MaystroService, BulkSendSkipsSentOrdersAndRecordsTheCreatedOnes) {
  const char* sent = R"({"delivery": {"service": "maystroDelivery", "payload": {"orderId": "M1", "trackingNumber": ""}}})";
  // The tracking code goes onto the server's record before the orders are built and sent, so that
  // the skipped row for ord_0120 can report it.
  fake_platform::Json withCode = server().record(QStringLiteral("orders"), QStringLiteral("ord_0120"));
  withCode["trackingCode"] = "TRK-0120";
  server().putRecord(QStringLiteral("orders"), withCode);
  QList<Order> orders{sampleOrder(QStringLiteral("ord_0120"), parse(sent)), sampleOrder(QStringLiteral("ord_0119"), parse(sent)),
                      sampleOrder(QStringLiteral("ord_0118")), sampleOrder(QStringLiteral("ord_0117")),
                      sampleOrder(QStringLiteral("ord_0116"))};
  QList<MaystroCreateOrderRequest> requests;
  // Requests pair with orders by position. Index 3 is ord_0117, the row left without a phone, so
  // the five rows split into two skipped, two created and one failed.
  for (int i = 0; i < orders.size(); ++i) requests << requestFor(orders[i], i != 3);
  const DeliveryBulkSendApiResult result = runTask(service().sendMany(orders, requests));
  ASSERT_EQ(result.skipped.size(), 2);
  EXPECT_EQ(result.skipped[0].value("externalId"), Json("ord_0120"));
  // An empty tracking number in the payload gives way to the order's own tracking code.
  EXPECT_EQ(result.skipped[0].keys(), (QStringList{"externalId", "reason", "orderId", "trackingNumber"}));
  EXPECT_EQ(result.skipped[0].value("trackingNumber"), Json(QStringLiteral("TRK-0120")));
  EXPECT_EQ(result.created.size(), 2);
  ASSERT_EQ(result.failed.size(), 1);
  // Failed rows name their order under "reference", whereas skipped rows use "externalId".
  EXPECT_EQ(result.failed[0].value("reference"), Json("ord_0117"));
  EXPECT_TRUE(maystroDeliveryOrderId(storedOrder(QStringLiteral("ord_0118"))));
  EXPECT_FALSE(maystroData(storedOrder(QStringLiteral("ord_0117"))));
  // The two parcels belong to ord_0118 and ord_0116; skipped and failed rows add none.
  EXPECT_EQ(parcelCount("maystroDelivery"), 2);

  const auto route = QStringLiteral("/v1/stores/:storeId/integrations/maystroDelivery/sendMany");
  server().overrideRoute("POST", route, fake_platform::Override::reply(503, fake_platform::Json{{"message", "Maystro indisponible"}}, 1));
  const Order fresh = sampleOrder(QStringLiteral("ord_0115"));
  // A 5xx is no refusal: the carrier may have made the parcel.
  EXPECT_THROW(runTask(service().sendMany({fresh}, {requestFor(fresh)})), DispatchOutcomeUnknown);
  EXPECT_EQ(DispatchLedger::current().standing(fresh.id), DispatchStanding::outcomeUnknown);
  // Checked with the carrier: nothing there.
  DispatchLedger::current().confirmSendAgain(fresh.id);
  // This body is not JSON at all. A 200 status does not settle the matter: without a readable
  // result the send ends in the same standing as after the 503.
  server().overrideRoute("POST", route, fake_platform::Override::reply(200, QByteArray("accepted"), 1));
  EXPECT_THROW(runTask(service().sendMany({fresh}, {requestFor(fresh)})), DispatchOutcomeUnknown);
  EXPECT_FALSE(maystroData(storedOrder(fresh.id)));
  EXPECT_EQ(DispatchLedger::current().standing(fresh.id), DispatchStanding::outcomeUnknown);
}

// A label entry without a file URL is kept with an empty fileUrl rather than dropped or rejected.
// The call names no format, yet the body asks for "A6"; comparing the dumped text also fixes the
// key order.
TEST_F(MaystroService, LabelsAreReadLeniently) {
  server().overrideRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/maystroDelivery/labelIndividual"),
                         fake_platform::Override::reply(200, QByteArray(R"({"parcelLabelFiles": [{"trackingNumber": "M1"}]})"), 1));
  const auto labels = runTask(service().getIndividualLabels(kStore, {QStringLiteral("M1")}));
  ASSERT_EQ(labels.parcelLabelFiles.size(), 1);
  EXPECT_EQ(labels.parcelLabelFiles[0].fileUrl, QString());
  EXPECT_EQ(lastBody("POST", QStringLiteral("/stores/sto_atlas01/integrations/maystroDelivery/labelIndividual")).dump(),
            R"({"trackingNumbers":["M1"],"format":"A6"})");
}

TEST_F(MaystroService, DetachKeepsTheDispatchUntilTheCarrierDeletes) {
  Order order = sampleOrder(QStringLiteral("ord_0120"));
  runTask(service().send(order, requestFor(order)));
  // Detach needs the dispatch that send stored on the server; the local copy was made earlier and
  // does not have it.
  order = storedOrder(order.id);
  server().overrideRoute("DELETE", QStringLiteral("/v1/stores/:storeId/integrations/maystroDelivery/orders"),
                         fake_platform::Override::reply(500, fake_platform::Json{{"message", "down"}}, 1));
  // The recorded dispatch is cleared only after the carrier's delete succeeds. The 500 therefore
  // leaves it in place, and the same detach can be repeated once the single override is spent.
  EXPECT_THROW(runTask(service().detach(order)), HttpError);
  EXPECT_TRUE(maystroData(storedOrder(order.id)));
  runTask(service().detach(order));
  EXPECT_FALSE(maystroData(storedOrder(order.id)));
  EXPECT_EQ(parcelCount("maystroDelivery"), 0);
}

}  // namespace
