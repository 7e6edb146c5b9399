// The double's orders list as the orders screen asks for it, and the update
// of an order as its screens send it, over real HTTP.

#include "quelva/core/http_client.h"
#include "testing/fake_platform/order_generator.h"
#include "tests/fake_platform/test_http.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

namespace {

using fake_platform::Json;

class OrderListRoutesTest : public test_support::FakePlatformTest {
 protected:
  fake_platform_test::HttpResult get(const QString& pathAndQuery) {
    return fake_platform_test::send(client, "GET", apiBaseUrl() + pathAndQuery, {},
                                    {{"Authorization", sampleMerchantBearer()}});
  }
  quelva::HttpClient client;
};

TEST_F(OrderListRoutesTest, StoreOrdersFilteredByStatusesNewestFirstWithGeneratedOnes) {
  ASSERT_EQ(fake_platform::addGeneratedOrders(server(), QStringLiteral("sto_sahel02"), 30), 30);
  EXPECT_EQ(fake_platform::addGeneratedOrders(server(), QStringLiteral("sto_unknown"), 5), 0);
  const auto reply = get(QStringLiteral("/orders?page=1&store_id=sto_sahel02&status=pending&status=review"
                                        "&orderBy%5Bcolumn%5D=created_at&orderBy%5Bdirection%5D=desc&limit=500"));
  ASSERT_EQ(reply.status, 200);
  const Json body = reply.json();
  int expected = 0;
  for (const Json& order : server().collection(QStringLiteral("orders")))
    if (order["storeId"] == "sto_sahel02" && (order["status"] == "pending" || order["status"] == "review")) ++expected;
  ASSERT_GT(expected, 10);
  EXPECT_EQ(body["meta"]["total"], expected);
  std::string previous = "9999";
  for (const Json& order : body["data"]) {
    EXPECT_EQ(order["storeId"], "sto_sahel02");
    EXPECT_TRUE(order["status"] == "pending" || order["status"] == "review");
    EXPECT_LE(order["createdAt"].get<std::string>(), previous);
    previous = order["createdAt"].get<std::string>();
  }
  EXPECT_EQ(get(QStringLiteral("/orders?store_id=sto_missing")).status, 404);
}

// A change of an order's status, of the store's own status or of its
// payment or delivery writes an entry first in its history, by the user who
// sent it; an update that changes no status writes none, nor one whose
// caller wrote its own entry.
TEST_F(OrderListRoutesTest, AStatusChangeIsWrittenFirstIntoTheOrdersHistory) {
  const auto put = [&](const QString& id, const Json& body) {
    return fake_platform_test::send(client, "PUT", apiBaseUrl() + QStringLiteral("/orders/") + id,
                                    QByteArray::fromStdString(body.dump()),
                                    {{"Authorization", sampleMerchantBearer()}});
  };
  const auto history = [&](const QString& id) {
    return server().record(QStringLiteral("orders"), id)["metadata"].value("history", Json::array());
  };
  const QString id = QStringLiteral("ord_0120");
  const std::size_t before = history(id).size();
  ASSERT_EQ(put(id, Json{{"storeId", "sto_atlas01"}, {"customerNote", "Call first"}}).status, 200);
  EXPECT_EQ(history(id).size(), before);

  const auto reply = put(id, Json{{"storeId", "sto_atlas01"}, {"status", "cancelled"}});
  ASSERT_EQ(reply.status, 200);
  const Json written = reply.json()["metadata"]["history"];
  ASSERT_EQ(written.size(), before + 1);
  EXPECT_EQ(written[0]["status"], "cancelled");
  EXPECT_EQ(written[0]["message"], "status changed to cancelled");
  EXPECT_EQ(written[0]["code"], "order.status");
  EXPECT_EQ(written[0]["userId"], "usr_merchant01");
  EXPECT_TRUE(written[0]["createdAt"].is_string());
  EXPECT_EQ(history(id), written);

  ASSERT_EQ(put(id, Json{{"storeId", "sto_atlas01"}, {"customStatus", "Confirmée"}}).status, 200);
  ASSERT_EQ(history(id).size(), before + 2);
  EXPECT_EQ(history(id)[0]["message"], "status changed to Confirmée");
  EXPECT_EQ(history(id)[0]["code"], "order.customStatus");
  ASSERT_EQ(put(id, Json{{"storeId", "sto_atlas01"}, {"paymentStatus", "paid"}}).status, 200);
  EXPECT_EQ(history(id).size(), before + 3);
  EXPECT_EQ(history(id)[0]["paymentStatus"], "paid");

  // A caller that writes its own entry with the change (a carrier's
  // dispatch) gets no second one.
  Json metadata = server().record(QStringLiteral("orders"), id)["metadata"];
  Json own = metadata["history"];
  own.insert(own.begin(), Json{{"code", "order.attach:ecotrack"}});
  metadata["history"] = own;
  ASSERT_EQ(put(id, Json{{"storeId", "sto_atlas01"}, {"deliveryStatus", "pending"}, {"metadata", metadata}}).status,
            200);
  EXPECT_EQ(history(id), own);
}

}  // namespace
