/*
 * Drives three analytics queries against a fake platform server and checks both directions: the
 * exact JSON body that goes out and the result read from the reply. The fixture builds an HTTP
 * client with a merchant's bearer and an Analytics on top of it. A test then either lets the
 * server answer by itself or replaces a route's reply before running the query. Bodies are
 * compared as raw text, so key order and date format are part of what is pinned down.
 */
#include "quelva/analytics/analytics.h"
#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;
using test_support::runTask;

class AnalyticsTest : public test_support::FakePlatformTest {
 protected:
  // The base fixture is set up first, then the client is built from its apiBaseUrl(), and last the
  // Analytics from that client.
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_ = std::make_unique<HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    analytics_ = std::make_unique<Analytics>(*http_);
  }
  // Sets just the store and the two ends of the range, so a body sent with it shows which keys go
  // out without optional filters. The upper end is the last whole second of the month, written as
  // 23:59:59.000Z.
  [[nodiscard]] static AnalyticsFilter december() {
    return {QStringLiteral("sto_atlas01"), DateTime::utc(2026, 12, 1), DateTime::utc(2026, 12, 31, 23, 59, 59)};
  }
  // Call it after the query has run: the recorded request is dereferenced at once to get its body.
  [[nodiscard]] QByteArray lastBody(const char* action) {
    return server().lastRequest("POST", QStringLiteral("/v1/actions/analytics/") + QLatin1String(action))->body;
  }
  // The status is 200, so a failure after this call comes from reading the body and not from the
  // HTTP status. Install it before the query.
  void answer(const char* action, const char* body) {
    server().overrideRoute("POST", QStringLiteral("/v1/actions/analytics/") + QLatin1String(action),
                           fake_platform::Override::reply(200, QByteArray(body)));
  }

  std::unique_ptr<HttpClient> http_;
  // Built from *http_ and declared after it, so it is destroyed before the client.
  std::unique_ptr<Analytics> analytics_;
};

TEST_F(AnalyticsTest, SendsTheFixedKeysThenTheGivenFiltersInOrder) {
  const auto counts = runTask(analytics_->getStoreOrdersCountByField(december()));
  EXPECT_EQ(lastBody("getOrdersCountByField"),
            R"({"storeId":"sto_atlas01","field":"shipping_state","from":"2026-12-01T00:00:00.000Z",)"
            R"("to":"2026-12-31T23:59:59.000Z","limit":60})");
  EXPECT_GT(counts.total, 0);
  EXPECT_EQ(counts.field, QStringLiteral("shipping_state"));
  EXPECT_EQ(counts.from, DateTime::utc(2026, 12, 1));

  AnalyticsFilter filter = december();
  // A local time is written without the trailing Z: 08:30 local goes out as "08:30:00.000", while
  // the UTC start keeps its Z. No shift to UTC takes place.
  filter.to = DateTime::local(2026, 12, 2, 8, 30);
  // These are set as status, confirmer, product but expected in the body as product, status,
  // confirmer: the writer fixes the order, not the caller.
  filter.status = QStringLiteral("completed");
  filter.confirmerId = QStringLiteral("usr_9");
  filter.productId = QStringLiteral("prd_1");
  const auto timeline = runTask(analytics_->getOrdersTimeline(filter));
  EXPECT_EQ(lastBody("getOrdersTimeline"),
            R"({"storeId":"sto_atlas01","from":"2026-12-01T00:00:00.000Z","to":"2026-12-02T08:30:00.000",)"
            R"("step":86400,"groupBy":"status","productId":"prd_1","status":"completed","confirmerId":"usr_9"})");
  EXPECT_EQ(timeline.totalOrders, 0);

  const auto money = runTask(analytics_->getFinancialTimeline(december()));
  // This query has a step but no field, limit or groupBy, so the full-text comparison also catches
  // a key that slips in from one of the other two.
  EXPECT_EQ(lastBody("getFinancialTimeline"),
            R"({"storeId":"sto_atlas01","from":"2026-12-01T00:00:00.000Z","to":"2026-12-31T23:59:59.000Z",)"
            R"("step":86400})");
  EXPECT_GT(money.totals.orders, 0);
  EXPECT_FALSE(money.revenues.isEmpty());
}

TEST_F(AnalyticsTest, ReadersAreTolerantOnlyWhereTheReplyMayBeSparse) {
  // The reply leaves out "from" and "to"; both must read as unset instead of failing the read.
  answer("getOrdersCountByField",
         R"({"counts":{"16":3},"field":"shipping_state","limit":60,"storeId":"s","total":3,"truncated":false})");
  const auto counts = runTask(analytics_->getStoreOrdersCountByField(december()));
  EXPECT_EQ(counts.counts.value(QStringLiteral("16")), 3);
  EXPECT_FALSE(counts.from);
  EXPECT_FALSE(counts.to);

  // Two kinds of gap are covered: a day whose amount is null, and totals without "orders".
  answer("getFinancialTimeline",
         R"({"revenues":{"2026-12-01":null,"2026-12-02":1500.5},"costs":{},"profits":{},"orders":{"2026-12-01":null},)"
         R"("totals":{"revenues":1500.5},"from":"a","to":"b","storeId":"s","step":86400})");
  const auto money = runTask(analytics_->getFinancialTimeline(december()));
  // The -1 fallback tells two outcomes apart. A dropped day would give -1, so getting 0 proves the
  // null day was kept in the map with a zero amount.
  EXPECT_EQ(money.revenues.value(QStringLiteral("2026-12-01"), -1), 0);
  EXPECT_EQ(money.revenues.value(QStringLiteral("2026-12-02")), 1500.5);
  EXPECT_EQ(money.totals.orders, 0);
  EXPECT_EQ(money.totals.revenues, 1500.5);
}

// One broken reply: the action picks both the route to override and the query to run, and the
// reply is complete except for one required key.
struct AnalyticsFailureCase {
  const char* name;
  const char* action;
  const char* reply;
};

class AnalyticsRefusesReply : public AnalyticsTest, public testing::WithParamInterface<AnalyticsFailureCase> {};

TEST_P(AnalyticsRefusesReply, WithATypeError) {
  answer(GetParam().action, GetParam().reply);
  const QString action = QLatin1String(GetParam().action);
  // The queries return different types, so each result is discarded and the branches share one
  // callable for EXPECT_THROW. The last branch takes whatever is not named above it, so a case for
  // a further action needs its own branch.
  auto run = [&] {
    if (action == u"getOrdersCountByField") (void)runTask(analytics_->getStoreOrdersCountByField(december()));
    else if (action == u"getOrdersTimeline") (void)runTask(analytics_->getOrdersTimeline(december()));
    else (void)runTask(analytics_->getFinancialTimeline(december()));
  };
  EXPECT_THROW(run(), TypeError);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, AnalyticsRefusesReply,
    testing::Values(
        AnalyticsFailureCase{"CountsWithoutTruncated", "getOrdersCountByField",
                             R"({"counts":{},"field":"f","limit":60,"storeId":"s","total":0})"},
        AnalyticsFailureCase{"TimelineWithoutGroupBy", "getOrdersTimeline",
                             R"({"timeline":{},"statusCounts":{},"totalOrders":0,"from":"a","to":"b","storeId":"s","step":1})"},
        AnalyticsFailureCase{"FinancialWithoutTotals", "getFinancialTimeline",
                             R"({"revenues":{},"costs":{},"profits":{},"orders":{},"from":"a","to":"b","storeId":"s","step":1})"}),
    [](const auto& info) { return info.param.name; });

TEST_F(AnalyticsTest, AnotherMerchantsStoreIsRefusedAndTheErrorPassesOn) {
  // Replaces the bearer on the client that analytics_ already uses, so the next query goes out as
  // a different user asking for the same store.
  http_->setHeader("Authorization", "Bearer " + server().issueToken(QStringLiteral("usr_stranger")).toUtf8());
  // A try block is used so that the status can be inspected. An exception of another type is not
  // caught here and fails the test.
  try {
    (void)runTask(analytics_->getOrdersTimeline(december()));
    FAIL() << "the query went through";
  } catch (const HttpError& error) {
    EXPECT_EQ(error.statusCode(), 403);
  }
}

}  // namespace
