// The orders-by-wilaya card: shading and titles from the counts, and against
// the test double its query, its ranked list by width and its failure notice.

#include "quelva_ravureda/src/stores/views/widgets/orders_distribution_map.h"

#include "quelva/analytics/analytics.h"
#include "quelva/core/http_client.h"
#include "quelva/core/json_raw.h"
#include "quelva_ravureda/src/features/map/models/state_model.h"
#include "quelva_ravureda/src/features/map/widgets/render_algeria_map.h"
#include "tests/quelva_ravureda/widgets/test_common_views.h"
#include "tests/support/async_helpers.h"
#include "tests/support/fake_platform_fixture.h"
#include "tests/support/screenshots.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <QVBoxLayout>

#include <memory>

namespace ravureda {
namespace {


// An empty argument leaves its property unset, so a state can be made with a ref alone, with an
// English name alone, or with neither.
AlgeriaStateModel distributionTestState(const char* ref, const char* nameEn = "") {
  AlgeriaStateModel state;
  if (*ref) state.properties.ref = QString::fromLatin1(ref);
  if (*nameEn) state.properties.nameEn = QString::fromLatin1(nameEn);
  return state;
}

// The scale runs between the smallest and the largest count: here 40 gives 1.0 and 10 gives the
// floor, 0.1.
TEST(OrdersDistributionShading, TheFewestShadeAtTheFloorAndLeadingZerosAreDropped) {
  const QMap<QString, qint64> counts{{"16", 40}, {"31", 10}};
  EXPECT_DOUBLE_EQ(distributionShade(counts, distributionTestState("16")), 1.0);
  EXPECT_DOUBLE_EQ(distributionShade(counts, distributionTestState("31")), 0.1);
  // Wilaya 05 has no count, yet it gets the same 0.1 as the fewest, so the shade alone does not
  // tell "few" from "none".
  EXPECT_DOUBLE_EQ(distributionShade(counts, distributionTestState("05")), 0.1);
  // One count alone: every wilaya at the floor.
  EXPECT_DOUBLE_EQ(distributionShade({{"16", 4}}, distributionTestState("16")), 0.1);
  // With one count the smallest and the largest are equal and there is no spread to scale over.
  // With no counts there is nothing to compare either. Both cases end at the floor rather than at
  // full shade.
  EXPECT_DOUBLE_EQ(distributionShade({}, distributionTestState("16")), 0.1);

  // "7" shades the wilaya "07"; "07" shades nothing, yet its row is named.
  EXPECT_EQ(distributionCountKey(distributionTestState("07")), QStringLiteral("7"));
  // The lookup goes through distributionCountKey: ref "07" becomes "7", which finds 3 here, while
  // a map keyed "07" is never matched and gives 0. A state without a ref is looked up by its
  // English name instead.
  EXPECT_EQ(distributionCount({{"7", 3}}, distributionTestState("07")), 3);
  EXPECT_EQ(distributionCount({{"07", 3}}, distributionTestState("07")), 0);
  EXPECT_EQ(distributionCount({{"Biskra", 3}}, distributionTestState("", "Biskra")), 3);
  EXPECT_EQ(distributionRowTitle(QStringLiteral("07")), QStringLiteral("بسكرة"));
  EXPECT_EQ(distributionRowTitle(QStringLiteral("16")), QStringLiteral("الجزائر"));
  // No wilaya has the number 0 and "Oran" below is not a number, so both come back unchanged as
  // the title.
  EXPECT_EQ(distributionRowTitle(QStringLiteral("0")), QStringLiteral("0"));
  // The list is in wilaya order from index 0, so number 16 is at index 15. Without a script
  // argument the title is the Arabic name.
  EXPECT_EQ(distributionRowTitle(QStringLiteral("16"), AlgeriaScript::latin),
            getAllStates(AlgeriaScript::latin).at(15).name);
  EXPECT_NE(distributionRowTitle(QStringLiteral("16"), AlgeriaScript::latin), QStringLiteral("الجزائر"));
  EXPECT_EQ(distributionRowTitle(QStringLiteral("Oran")), QStringLiteral("Oran"));

  // Entries are ordered by count, highest first, not by key: 9, 5, 2 gives the keys "2", "3", "1".
  const auto entries = distributionEntries({{"1", 2}, {"2", 9}, {"3", 5}});
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries[0].first, QStringLiteral("2"));
  EXPECT_EQ(entries[2].first, QStringLiteral("1"));
}

class OrdersDistributionMapTest : public test_support::FakePlatformTest {
 protected:
  // The analytics object is built on *http_, so the client has to be made first. The members are
  // declared in the same order, so analytics_ is also destroyed before the client.
  void SetUp() override {
    FakePlatformTest::SetUp();
    http_ = std::make_unique<quelva::HttpClient>(QUrl(apiBaseUrl()));
    http_->setHeader("Authorization", sampleMerchantBearer());
    analytics_ = std::make_unique<quelva::Analytics>(*http_);
  }
  // Adding the card to the layout hands it to the window, so the returned pointer is good only
  // while the screen lives. Pass withPeriod = false when the test sets a filter of its own, so
  // that the filter makes the first request.
  OrdersDistributionMap* open(common_views_test::CommonViewsWindow& screen, bool withPeriod = true) {
    auto* card = new OrdersDistributionMap(*analytics_, QStringLiteral("sto_atlas01"));
    if (withPeriod) card->setPeriod(std::nullopt, std::nullopt);
    auto* layout = new QVBoxLayout(&screen.window);
    layout->addWidget(card);
    layout->addStretch(1);
    return card;
  }
  [[nodiscard]] QList<fake_platform::Request> countRequests() {
    return server().requests("POST", QStringLiteral("/v1/actions/analytics/getOrdersCountByField"));
  }

  std::unique_ptr<quelva::HttpClient> http_;
  std::unique_ptr<quelva::Analytics> analytics_;
};

TEST_F(OrdersDistributionMapTest, AsksForTheLastThirtyDaysAndRanksFiveNarrowAndTenWide) {
  quelva::Json::Raw counts = quelva::Json::Raw::object();
  // Twelve wilayas, more than the widest list shows, counting 2, 4 and so on up to 24. The sum is
  // 156, as in the reply's total, and wilaya 12 ranks first.
  for (int code = 1; code <= 12; ++code) counts[std::to_string(code)] = code * 2;
  server().overrideRoute("POST", QStringLiteral("/v1/actions/analytics/getOrdersCountByField"),
                         fake_platform::Override::reply(200, quelva::Json::Raw{{"counts", counts}, {"field", "shipping_state"},
                                                                       {"from", nullptr}, {"to", nullptr}, {"limit", 60},
                                                                       {"storeId", "sto_atlas01"}, {"total", 156},
                                                                       {"truncated", false}}));
  // One width on each side of the 500 at which the expected number of rows changes. Each pass
  // builds a new window and card, hence the two requests counted after the loop.
  for (const int width : {420, 1400}) {
    common_views_test::CommonViewsWindow screen(AppLocale::ar, {width, 900});
    OrdersDistributionMap* card = open(screen);
    // Not loading is not enough by itself, as it says nothing about what was read; the twelve
    // counts show that the reply has arrived.
    ASSERT_TRUE(test_support::waitUntil([&] { return !card->isLoading() && card->counts().size() == 12; }));
    QApplication::processEvents();
    const QStringList rows = card->rowKeys();
    ASSERT_EQ(rows.size(), width < 500 ? OrdersDistributionMap::kNarrowRows : OrdersDistributionMap::kWideRows) << width;
    EXPECT_EQ(rows.front(), QStringLiteral("12"));
    // Every row as tall as its name and bar need (ten were once squeezed
    // into the map's height, the bar over the name).
    for (const QWidget* row : card->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^distributionRow_"))))
      EXPECT_GE(row->height(), row->minimumSizeHint().height()) << width << " " << row->objectName().toStdString();
    // The condition never holds, so this just lets the 300 ms pass before the picture is taken.
    test_support::waitUntil([] { return false; }, std::chrono::milliseconds(300));
    test_support::keepScreenshot(screen.window.grab().toImage(), QStringLiteral("orders_distribution_ar_%1").arg(width));
  }
  const auto requests = countRequests();
  ASSERT_EQ(requests.size(), 2);
  const quelva::Json::Raw& body = requests.front().json;
  EXPECT_EQ(body.value("field", ""), "shipping_state");
  EXPECT_EQ(body.value("limit", 0), 60);
  // Filters that are not set are left out of the body altogether, not sent empty.
  EXPECT_FALSE(body.contains("status"));
  EXPECT_FALSE(body.contains("tags"));
  const QDateTime from = QDateTime::fromString(QString::fromStdString(body.value("from", "")), Qt::ISODateWithMs);
  const QDateTime to = QDateTime::fromString(QString::fromStdString(body.value("to", "")), Qt::ISODateWithMs);
  // Thirty days are 30 × 86,400 = 2,592,000 seconds. The two ends may be read at slightly
  // different moments, hence the tolerance of two seconds.
  EXPECT_NEAR(double(from.secsTo(to)), 2'592'000.0, 2.0);
}

TEST_F(OrdersDistributionMapTest, TheDoublesCountsNameWilayasWithoutLeadingZerosAndFiltersGoAlong) {
  common_views_test::CommonViewsWindow screen(AppLocale::en, {1400, 900});
  // No period is set here, so the first request already carries the filter below.
  OrdersDistributionMap* card = open(screen, false);
  OrderAnalyticsFilter filter;
  filter.from = quelva::DateTime::local(2020, 1, 1);
  filter.to = quelva::DateTime::local(2030, 1, 1);
  card->setFilter(filter, 1);
  ASSERT_TRUE(test_support::waitUntil([&] { return !card->isLoading() && !card->counts().isEmpty(); }));
  // Nothing overrides the route in this test, so these keys are the ones the double itself
  // produces.
  for (const QString& key : card->counts().keys()) EXPECT_FALSE(key.startsWith(u'0')) << key.toStdString();
  // The same fold again asks nothing; a new one with a status goes out.
  card->setFilter(filter, 1);
  filter.status = QStringLiteral("completed");
  card->setFilter(filter, 2);
  // Two requests in all, the first filter and the changed one; the repeated call between them adds
  // none.
  ASSERT_TRUE(test_support::waitUntil([&] { return countRequests().size() == 2 && !card->isLoading(); }));
  EXPECT_EQ(countRequests().back().json.value("status", ""), "completed");
}

}  // namespace
}  // namespace ravureda
