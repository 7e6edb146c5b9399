/*
 * Checks what DeliveryServiceBase writes to an order when a carrier takes it or lets it go, and
 * what the getters of order_delivery.h read back. Attach and detach run against the platform
 * double, and the tests look at the body of the PUT as well as the order stored afterwards. The
 * getter test works on orders built in memory and needs no server.
 */
#include "quelva/core/format_error.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "tests/quelva/integrations/delivery/carrier_service_fixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

using namespace quelva;
using test_support::runTask;

// Supplies nothing but a name, so attach and detach run as the base class defines them. The name
// is that of a real carrier so that ecotrackData and ecotrackTrackingId can read back what was
// written.
class PlainCarrierService final : public DeliveryServiceBase {
 public:
  // Takes the client that the fixture's SetUp initialises, so a service is built inside the test
  // body.
  PlainCarrierService() : DeliveryServiceBase(qv().client()) {}
  [[nodiscard]] QString name() const override { return QStringLiteral("ecotrack"); }
};

using DeliveryBookkeeping = test_support::CarrierServiceTest;

TEST_F(DeliveryBookkeeping, AttachReplacesTheDispatchKeepsOtherMetadataAndPrependsHistory) {
  const Order order = sampleOrder(QStringLiteral("ord_0120"), parse(R"({
    "riskOfReturnScoreInEcotrack": 0.5,
    "delivery": {"status": "pending", "service": "yalidine", "payload": {"tracking": "old"}},
    "history": [{"code": "a"}, {"code": "b"}]})"));
  // The status has to differ from pending beforehand, or the change made by attach and the old
  // status kept in the history entry could not be told apart.
  ASSERT_EQ(order.deliveryStatus, DeliveryStatus::delivering);
  PlainCarrierService service;
  const Order stored = runTask(service.attach(order, parse(R"({"tracking": "ECO-1"})")));

  const Json body = lastBody("PUT", QStringLiteral("/orders/ord_0120"));
  // The list is compared in order, so both the set of members sent and their sequence are fixed.
  EXPECT_EQ(body.keys(), (QStringList{"storeId", "deliveryStatus", "metadata"}));
  EXPECT_EQ(body.value("deliveryStatus"), Json("pending"));
  const Json metadata = body.value("metadata");
  // The body carries the whole metadata, so a member that has nothing to do with the dispatch must
  // come along unchanged.
  EXPECT_EQ(metadata.value("riskOfReturnScoreInEcotrack"), Json(0.5));
  EXPECT_EQ(metadata.value("delivery").dump(),
            R"({"status":"pending","service":"ecotrack","payload":{"tracking":"ECO-1"}})");
  const Json history = metadata.value("history");
  // The two old entries and the new one in front of them; "a" therefore moves from index 0 to 1.
  ASSERT_EQ(history.size(), 3);
  const Json entry = history.at(0);
  EXPECT_EQ(entry.keys(),
            (QStringList{"status", "deliveryStatus", "paymentStatus", "createdAt", "message", "code", "userId"}));
  EXPECT_EQ(entry.value("deliveryStatus"), Json("delivering"));  // as it was before
  EXPECT_EQ(entry.value("status"), Json("processing"));
  EXPECT_EQ(entry.value("message"), Json("order sent to delivery service ecotrack"));
  EXPECT_EQ(entry.value("code"), Json("order.attach:ecotrack"));
  EXPECT_EQ(entry.value("userId"), Json("usr_merchant01"));
  // Accepts three or six digits of a second and no zone suffix: 2024-05-01T10:20:30.123 matches,
  // and the same text with a Z at the end does not.
  EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(\d{3})?$)"))
                  .match(entry.value("createdAt").toString())
                  .hasMatch())
      << entry.value("createdAt").toString().toStdString();
  EXPECT_EQ(history.at(1).value("code"), Json("a"));

  EXPECT_EQ(stored.deliveryStatus, DeliveryStatus::pending);
  // Reads the order from the double again, so the result doesn't rest on the value that attach
  // returned.
  EXPECT_EQ(ecotrackTrackingId(storedOrder(order.id)), QStringLiteral("ECO-1"));
}

TEST_F(DeliveryBookkeeping, AttachWithoutHistoryStartsOneAndDetachClearsTheDispatchOnly) {
  PlainCarrierService service;
  const Order attached = runTask(service.attach(sampleOrder(QStringLiteral("ord_0119")), parse(R"({"tracking": "T"})")));
  EXPECT_EQ(attached.metadata.value("history").size(), 1);

  // Detach gets the order that attach returned, whose history already holds one entry; the new one
  // makes two.
  runTask(service.detach(attached));
  const Json body = lastBody("PUT", QStringLiteral("/orders/ord_0119"));
  EXPECT_EQ(body.keys(), (QStringList{"storeId", "metadata"}));  // the delivery status stays
  const Json metadata = body.value("metadata");
  // The member stays with a null value instead of being left out, and the getters take null as no
  // dispatch.
  EXPECT_TRUE(metadata.contains("delivery"));
  EXPECT_TRUE(metadata.value("delivery").isNull());
  ASSERT_EQ(metadata.value("history").size(), 2);
  EXPECT_EQ(metadata.value("history").at(0).value("code"), Json("order.detach:ecotrack"));
  EXPECT_EQ(metadata.value("history").at(0).value("message"), Json("order detached from delivery service ecotrack"));
  EXPECT_FALSE(ecotrackData(storedOrder(QStringLiteral("ord_0119"))));
}

TEST_F(DeliveryBookkeeping, AHistoryThatIsNoListStopsAttachBeforeAnyRequest) {
  PlainCarrierService service;
  const Order order = sampleOrder(QStringLiteral("ord_0120"), parse(R"({"history": "broken"})"));
  EXPECT_THROW(runTask(service.attach(order, Json::object())), TypeError);
  EXPECT_TRUE(server().requests("PUT", QStringLiteral("/v1/orders/ord_0120")).isEmpty());
}

// The payload is there throughout, but the service name decides who may read it: the other
// carriers' getters stay empty, while deliveryData and ecomanagerData don't depend on the carrier.
TEST(OrderDeliveryGetters, EachCarrierReadsOnlyItsOwnDispatch) {
  Order order;
  order.trackingCode = QStringLiteral("TC-9");
  order.metadata = JsonObject(Json::parse(QByteArray(
      R"({"delivery": {"status": "pending", "service": "maystroDelivery",
                       "payload": {"orderId": "", "trackingNumber": ""}},
          "ecomanager": {"id": 3}})")));
  EXPECT_FALSE(yalidineData(order));
  EXPECT_FALSE(noestData(order));
  EXPECT_FALSE(procolisData(order));
  EXPECT_FALSE(zimouData(order));
  EXPECT_FALSE(ecotrackTrackingId(order));
  EXPECT_TRUE(deliveryData(order));
  EXPECT_TRUE(ecomanagerData(order));
  EXPECT_EQ(maystroDeliveryOrderId(order), QString());  // present though empty
  // An empty trackingNumber falls back to the order's own trackingCode, unlike the empty orderId,
  // which is returned as it is.
  EXPECT_EQ(maystroTrackingNumber(order), QStringLiteral("TC-9"));

  order.metadata = JsonObject(Json::parse(QByteArray(
      R"({"delivery": {"service": "ecotrack", "payload": {"tracking": ""}}})")));
  EXPECT_EQ(ecotrackTrackingId(order), QString());
  // The tracking id is present but empty, and that does not count as sent.
  EXPECT_FALSE(isSentToEcotrack(order));
  order.metadata = JsonObject(Json::parse(QByteArray(R"({"delivery": null})")));
  EXPECT_FALSE(deliveryData(order));
  order.metadata = JsonObject(Json::parse(QByteArray(R"({"delivery": "sent"})")));
  // Null means no dispatch, but a value of another type is an error and must not pass for an order
  // that was never sent.
  EXPECT_THROW((void)deliveryData(order), TypeError);
}

}  // namespace
