// The double's analytics actions over a period that holds sample orders:
// each answers with figures that add up, over real HTTP.

#include "quelva/core/http_client.h"
#include "tests/fake_platform/test_http.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

namespace {

using fake_platform::Json;

// Asks every analytics action about one store and one period, so the figures of different actions
// can be compared with each other.
class AnalyticsRoutesTest : public test_support::FakePlatformTest {
 protected:
  // The body is taken by value because the store and the period are written into it, replacing any
  // the caller gave.
  fake_platform_test::HttpResult ask(const char* action, Json body) {
    body["storeId"] = "sto_atlas01";
    body["from"] = "2026-01-01T00:00:00.000";
    body["to"] = "2027-12-31T23:59:59.000";
    return fake_platform_test::send(client, "POST", apiBaseUrl() + QStringLiteral("/actions/analytics/") + QLatin1String(action),
                                    QByteArray::fromStdString(body.dump()), {{"Authorization", sampleMerchantBearer()}});
  }
  quelva::HttpClient client;
};

TEST_F(AnalyticsRoutesTest, TheOrdersTimelineCountsEveryDayByStatus) {
  const auto reply = ask("getOrdersTimeline", Json{{"step", 86400}, {"groupBy", "status"}});
  ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
  const Json body = reply.json();
  const int total = body["totalOrders"].get<int>();
  // Without orders each sum below would be 0 and equal the total, proving nothing.
  EXPECT_GT(total, 1);
  // The timeline holds an object of counts by status for each day: a day with {"a": 2, "b": 1}
  // adds 3.
  int byDay = 0;
  for (const auto& [day, counts] : body["timeline"].items())
    for (const auto& [status, count] : counts.items()) byDay += count.get<int>();
  int byStatus = 0;
  for (const auto& [status, count] : body["statusCounts"].items()) byStatus += count.get<int>();
  EXPECT_EQ(byDay, total);
  EXPECT_EQ(byStatus, total);

  // The same orders by wilaya, and in money.
  const auto wilayas = ask("getOrdersCountByField", Json{{"field", "shipping_state"}, {"limit", 60}});
  ASSERT_EQ(wilayas.status, 200) << wilayas.body.toStdString();
  // Only an upper bound: orders may be left out of this count, but it may not exceed the orders
  // there are.
  EXPECT_LE(wilayas.json()["total"].get<int>(), total);
  const auto money = ask("getFinancialTimeline", Json{{"step", 86400}});
  ASSERT_EQ(money.status, 200) << money.body.toStdString();
  // Cancelled orders bring no money: of 10 orders with 3 cancelled, 7 are expected. The default 0
  // covers a period whose counts have no such status.
  EXPECT_EQ(money.json()["totals"]["orders"].get<int>(), total - body["statusCounts"].value("cancelled", 0));
}

}  // namespace
