// The double's orders list as the orders screen asks for it, over real HTTP.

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

}  // namespace
