/*
 * Puts the lor report request of three repositories, for a store, a product and a landing page,
 * through one test body against a fake platform. A table row pairs the repository call with the
 * concrete path it must reach and the route pattern under which its reply can be replaced. The
 * fixture seeds a pending order first, so that a genuine report has something to count. Each case
 * then reads that report, a 200 reply of another shape and a 500 reply, in this order, because the
 * overrides would otherwise hide the genuine one.
 */
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva/products/product_repository.h"
#include "quelva/stores/store_repository.h"

#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using fake_platform::Override;
using quelva::LiteOrdersReport;
using test_support::runTask;

class LiteOrdersReportRequestsTest : public test_support::FakePlatformTest {
 protected:
  void SetUp() override {
    FakePlatformTest::SetUp();
    client_.setBaseUrl(apiBaseUrl());
    client_.setHeader("Authorization", sampleMerchantBearer());
    // One order of the first product today, still pending.
    fake_platform::Json order = server().collection(QStringLiteral("orders"))[0];
    // Only the fields set below are replaced; the rest keep the values of the first seeded order.
    order["id"] = "ord_lor_1";
    order["storeId"] = "sto_atlas01";
    order["status"] = "pending";
    // The time comes from the fake's own clock, not from a fixed date, so the order still counts
    // as today's on whatever day the test runs.
    order["createdAt"] = fake_platform::FakePlatform::nowText().toStdString();
    order["items"] = fake_platform::Json::parse(
        R"([{"productId": "prd_001", "productName": "Caftan", "quantity": 1, "price": 12500}])");
    server().putRecord(QStringLiteral("orders"), order);
  }

 public:
  // These are public because the lambdas in kRequests are not members of the fixture. The client
  // must stay declared first: the repositories are constructed from it, and members are
  // initialised in declaration order.
  quelva::HttpClient client_{QUrl()};
  quelva::StoreRepository stores_{client_};
  quelva::ProductRepository products_{client_};
  quelva::ProductLandingPageRepository pages_{client_};
};

struct ReportRequest {
  const char* name;
  const char* path;   // what the request must reach
  const char* route;  // the test double's pattern for it
  // Takes the fixture as an argument because the table is built before gtest creates a fixture.
  std::function<QCoro::Task<LiteOrdersReport>(LiteOrdersReportRequestsTest&, QString storeId)> run;
};

class LiteOrdersReportRequestTest : public LiteOrdersReportRequestsTest,
                                    public ::testing::WithParamInterface<ReportRequest> {};

const ReportRequest kRequests[] = {
    {"Store", "/v1/stores/sto_atlas01/analytics/lor", "/v1/stores/:storeId/analytics/lor",
     [](LiteOrdersReportRequestsTest& t, QString store) { return t.stores_.liteOrdersReport(store); }},
    {"Product", "/v1/stores/sto_atlas01/products/prd_001/analytics/lor", "/v1/stores/:storeId/products/:id/analytics/lor",
     [](LiteOrdersReportRequestsTest& t, QString store) {
       // The same product id as in the seeded order's item, so the pending order belongs to this
       // report too.
       return t.products_.liteOrdersReport(QStringLiteral("prd_001"), store);
     }},
    {"LandingPage", "/v1/stores/sto_atlas01/product_landing_pages/lpg_001/analytics/lor",
     "/v1/stores/:storeId/product_landing_pages/:id/analytics/lor",
     [](LiteOrdersReportRequestsTest& t, QString store) {
       return t.pages_.liteOrdersReport(QStringLiteral("lpg_001"), store);
     }},
};

TEST_P(LiteOrdersReportRequestTest, ReadsTheReportOfItsPathAndPassesErrorsOn) {
  const ReportRequest& request = GetParam();
  const LiteOrdersReport report = runTask(request.run(*this, QStringLiteral("sto_atlas01")));
  const auto sent = server().lastRequest("GET", QString::fromLatin1(request.path));
  ASSERT_TRUE(sent.has_value());
  // The ids travel in the path alone; no filter is sent in the query and no body goes with the
  // GET.
  EXPECT_TRUE(sent->rawQuery.isEmpty());
  EXPECT_TRUE(sent->body.isEmpty());
  // Today's pending order is counted in the "other" column of some row.
  EXPECT_GE(report.totalOrders, 1);
  EXPECT_FALSE(report.lastSync.isEmpty());
  // Adds up the third cell of each row, so the check does not depend on which row holds today.
  qint64 others = 0;
  for (const LiteOrdersReport::Row& row : report.rows) others += row[2];
  EXPECT_GE(others, 1);

  // A reply of another shape reads as the empty report; an error reaches the caller.
  server().overrideRoute("GET", QString::fromLatin1(request.route),
                         Override::reply(200, fake_platform::Json::parse(R"({"data": []})"), 1));
  EXPECT_TRUE(runTask(request.run(*this, QStringLiteral("sto_atlas01"))).isEmpty());
  server().overrideRoute("GET", QString::fromLatin1(request.route),
                         Override::reply(500, fake_platform::Json::parse(R"({"message": "down"})"), 1));
  try {
    runTask(request.run(*this, QStringLiteral("sto_atlas01")));
    // Without this line a call that swallowed the 500 would let the test pass.
    FAIL() << "no error";
  } catch (const quelva::HttpError& error) {
    EXPECT_EQ(error.statusCode(), 500);
  }
}

// The suffix becomes part of the test's name, so a row's name must be unique and hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Owners, LiteOrdersReportRequestTest, ::testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
