/*
 * Checks the pure rules that decide whether a popup may appear: where, how often, and how
 * placeholders in its addresses are filled. Route and strategy rules run as tables, one named case
 * a row, with a single test body that compares the rule's answer with the row's last field. The
 * strategy cases work from a fixed present time, so no real clock is involved.
 */
#include "quelva_ravureda/src/remote_config/popup_rules.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ravureda {
namespace {

using quelva::PopupStrategy;
using namespace std::chrono_literals;

// Shared by every route case: ":storeId" becomes "s1", while ":productId" has no value here.
const QMap<QString, QString> kStoreOrder{{QStringLiteral("storeId"), QStringLiteral("s1")},
                                         {QStringLiteral("orderId"), QStringLiteral("o7")}};

struct RouteCase {
  const char* name;
  const char* pattern;
  const char* location;
  bool matches;
};

class MatchesRouteTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(MatchesRouteTest, Decides) {
  const RouteCase& c = GetParam();
  EXPECT_EQ(matchesRoute(QString::fromUtf8(c.pattern), QString::fromUtf8(c.location), kStoreOrder), c.matches);
}

// The name lambda turns each row's name into part of the test's name, so names must be unique and
// hold only letters, digits or underscores. In the first row the pattern fills in to
// "stores/s1/orders/" and matches the order "o7" below it; the root pattern gets no such reach.
INSTANTIATE_TEST_SUITE_P(
    PopupRoutes, MatchesRouteTest,
    ::testing::Values(
        RouteCase{"NoLeadingButTrailingSlashMatchesBelow", "stores/:storeId/orders/", "/stores/s1/orders/o7", true},
        RouteCase{"ItsOwnPath", "/stores/:storeId/orders", "/stores/s1/orders", true},
        RouteCase{"QueryIgnored", "/stores/:storeId/orders", "/stores/s1/orders?status=new#top", true},
        RouteCase{"PrefixOfASegmentIsNoMatch", "/stores/:storeId/order", "/stores/s1/orders/o7", false},
        RouteCase{"LongerSegmentIsNoMatch", "/stores/:storeId/orders", "/stores/s1/ordersX", false},
        RouteCase{"OtherStoreIsNoMatch", "/stores/s2/orders", "/stores/s1/orders", false},
        RouteCase{"RootMatchesRoot", "/", "/", true},
        RouteCase{"RootMatchesOnlyRoot", "/", "/stores", false},
        RouteCase{"UnfilledPlaceholderCannotMatch", "/stores/:productId", "/stores/:productId", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InjectParamsTest, FillsKnownPlaceholdersOnly) {
  // The map iterates in key order, "store" before "storeId", so plain replacement one key after
  // another would turn ":storeId" into "XId".
  const QMap<QString, QString> params{{QStringLiteral("store"), QStringLiteral("X")},
                                      {QStringLiteral("storeId"), QStringLiteral("s1")}};
  // ":store" must not eat the start of ":storeId"; a port or an unknown name stays.
  EXPECT_EQ(injectParams(QStringLiteral("/stores/:storeId/products"), params), u"/stores/s1/products");
  EXPECT_EQ(injectParams(QStringLiteral("https://shop.dz:8443/:store/:other"), params),
            u"https://shop.dz:8443/X/:other");
  // A value holding a placeholder is not read again.
  EXPECT_EQ(injectParams(QStringLiteral(":store"), {{QStringLiteral("store"), QStringLiteral(":storeId")}}),
            u":storeId");
}

struct StrategyCase {
  const char* name;
  PopupStrategy strategy;
  // Empty means never shown.
  std::optional<std::chrono::minutes> shownAgo;
  bool interacted;
  bool allowed;
};

class StrategyTest : public ::testing::TestWithParam<StrategyCase> {};

TEST_P(StrategyTest, Decides) {
  const StrategyCase& c = GetParam();
  const qint64 now = 1'765'000'000'000;
  PopupRecord record;
  // For 24h this gives 1'765'000'000'000 - 86'400'000 = 1'764'913'600'000; without a value the
  // record keeps its default time.
  if (c.shownAgo) record.lastShownMs = now - std::chrono::duration_cast<std::chrono::milliseconds>(*c.shownAgo).count();
  record.interacted = c.interacted;
  EXPECT_EQ(strategyAllows(c.strategy, record, now), c.allowed);
}

// The two eachDay rows a minute apart pin the limit: a full 24 hours is already enough.
// TillInteractTapped has no showing, so the tap alone must refuse it, and DailyTillInteractTapped
// refuses although two days have passed.
INSTANTIATE_TEST_SUITE_P(
    PopupStrategies, StrategyTest,
    ::testing::Values(
        StrategyCase{"OnceNeverShown", PopupStrategy::once, std::nullopt, false, true},
        StrategyCase{"OnceShownInAnEarlierRun", PopupStrategy::once, 60 * 24 * 30min, false, false},
        StrategyCase{"AlwaysJustShown", PopupStrategy::always, 1min, true, true},
        StrategyCase{"EachDayAt23h59", PopupStrategy::eachDay, 23h + 59min, false, false},
        StrategyCase{"EachDayAt24h", PopupStrategy::eachDay, 24h, false, true},
        StrategyCase{"EachDayNeverShown", PopupStrategy::eachDay, std::nullopt, false, true},
        StrategyCase{"TillInteractUntapped", PopupStrategy::tillInteract, 1min, false, true},
        StrategyCase{"TillInteractTapped", PopupStrategy::tillInteract, std::nullopt, true, false},
        StrategyCase{"DailyTillInteractAfterADay", PopupStrategy::dailyTillInteract, 25h, false, true},
        StrategyCase{"DailyTillInteractSameDay", PopupStrategy::dailyTillInteract, 2h, false, false},
        StrategyCase{"DailyTillInteractTapped", PopupStrategy::dailyTillInteract, 48h, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ravureda
