/*
 * Checks how date presets become ranges and how a list of filter chips folds into one filter,
 * which then yields the query for a card. Tests that depend on the current time hold a test clock
 * fixed at one local moment, so their expected dates are constants. The remaining tests cover
 * equality, hashing and the text form, which use no clock.
 */
#include "quelva_ravureda/src/stores/analytics/order_analytics_filter.h"

#include "quelva/analytics/analytics.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ravureda {
namespace {

using quelva::DateTime;

// 10 March 2025, 10:15:00.123456 local time.
timing::WallTime analyticsFilterTestNow() {
  // Goes through microseconds since the epoch, so the fraction .123456 survives and shows up in
  // the rolling ranges below.
  return timing::WallTime(std::chrono::microseconds(DateTime::local(2025, 3, 10, 10, 15, 0, 123, 456).microsecondsSinceEpoch()));
}

// The name becomes the test's suffix, so it may hold only letters, digits and underscores. The two
// ends are compared as ISO text.
struct PresetCase {
  const char* name;
  AnalyticsDateFilter preset;
  const char* from;
  const char* to;
};

class AnalyticsPresetRange : public testing::TestWithParam<PresetCase> {};

TEST_P(AnalyticsPresetRange, OnTheLocalClock) {
  // Must live until dateRange has run: the call takes no time, so it reads the current one from
  // the clock.
  timing::TestClock clock(analyticsFilterTestNow());
  const AnalyticsDateRange range = dateRange(GetParam().preset);
  EXPECT_EQ(range.start.toIso8601(), QString::fromLatin1(GetParam().from));
  EXPECT_EQ(range.end.toIso8601(), QString::fromLatin1(GetParam().to));
  EXPECT_FALSE(range.start.isUtc());
}

// Day presets run from midnight to 23:59:59 with no fraction, while the rolling ones keep the time
// of day at both ends. The month is 30 days and not a calendar month: 10 March less 10 days is 28
// February, and 20 more give 8 February. A custom preset without dates gives that same range.
INSTANTIATE_TEST_SUITE_P(
    Presets, AnalyticsPresetRange,
    testing::Values(
        PresetCase{"today", AnalyticsDateFilter::today, "2025-03-10T00:00:00.000", "2025-03-10T23:59:59.000"},
        PresetCase{"yesterday", AnalyticsDateFilter::yesterday, "2025-03-09T00:00:00.000", "2025-03-09T23:59:59.000"},
        PresetCase{"lastWeek", AnalyticsDateFilter::lastWeek, "2025-03-03T10:15:00.123456", "2025-03-10T10:15:00.123456"},
        PresetCase{"lastMonth", AnalyticsDateFilter::lastMonth, "2025-02-08T10:15:00.123456",
                   "2025-03-10T10:15:00.123456"},
        PresetCase{"customWithoutDates", AnalyticsDateFilter::custom, "2025-02-08T10:15:00.123456",
                   "2025-03-10T10:15:00.123456"}),
    [](const testing::TestParamInfo<PresetCase>& info) { return std::string(info.param.name); });

// The key fills two of the chip's fields, since these tests need no separate text for it.
AppliedFilter analyticsChip(AnalyticsFilterType type, const QString& key, std::variant<AnalyticsDateFilter, QString> value) {
  return AppliedFilter{key, type, key, std::move(value), QColor()};
}

// Dates and the other kinds fold in opposite ways. Today comes before yesterday, so 10 March
// stays; completed comes after pending, so it replaces it.
TEST(OrderAnalyticsFilter, FoldsTheFirstDateAndTheLastOfEachKind) {
  timing::TestClock clock(analyticsFilterTestNow());
  const QList<AppliedFilter> chips = {
      analyticsChip(AnalyticsFilterType::dateRange, QStringLiteral("date_today"), AnalyticsDateFilter::today),
      analyticsChip(AnalyticsFilterType::status, QStringLiteral("status_pending"), QStringLiteral("pending")),
      analyticsChip(AnalyticsFilterType::dateRange, QStringLiteral("date_yesterday"), AnalyticsDateFilter::yesterday),
      analyticsChip(AnalyticsFilterType::product, QStringLiteral("product_p1"), QStringLiteral("p1")),
      analyticsChip(AnalyticsFilterType::tag, QStringLiteral("tag_VIP"), QStringLiteral("VIP")),
      analyticsChip(AnalyticsFilterType::status, QStringLiteral("status_completed"), QStringLiteral("completed")),
      analyticsChip(AnalyticsFilterType::confirmer, QStringLiteral("confirmer_u1"), QStringLiteral("u1")),
  };
  const OrderAnalyticsFilter folded = OrderAnalyticsFilter::fromAppliedFilters(chips, std::nullopt, std::nullopt);
  EXPECT_EQ(folded.from, DateTime::local(2025, 3, 10));
  EXPECT_EQ(folded.to, DateTime::local(2025, 3, 10, 23, 59, 59));
  EXPECT_EQ(folded.status, QStringLiteral("completed"));
  EXPECT_EQ(folded.productId, QStringLiteral("p1"));
  EXPECT_EQ(folded.tags, QStringLiteral("VIP"));
  EXPECT_EQ(folded.confirmerId, QStringLiteral("u1"));
  EXPECT_EQ(folded, OrderAnalyticsFilter::fromAppliedFilters(chips, std::nullopt, std::nullopt));
  // Equal filters must hash alike, or a hash container would fail to find one by an equal key.
  EXPECT_EQ(qHash(folded), qHash(OrderAnalyticsFilter::fromAppliedFilters(chips, std::nullopt, std::nullopt)));
}

TEST(OrderAnalyticsFilter, CustomChipTakesThePickedDaysAndNoDateChipGivesNone) {
  timing::TestClock clock(analyticsFilterTestNow());
  const QList<AppliedFilter> custom = {
      analyticsChip(AnalyticsFilterType::dateRange, QStringLiteral("date_custom"), AnalyticsDateFilter::custom)};
  const OrderAnalyticsFilter picked =
      OrderAnalyticsFilter::fromAppliedFilters(custom, DateTime::local(2025, 3, 1), DateTime::local(2025, 3, 5));
  EXPECT_EQ(picked.from, DateTime::local(2025, 3, 1));
  EXPECT_EQ(picked.to, DateTime::local(2025, 3, 5));
  // Without both dates the custom chip is the last 30 days.
  const OrderAnalyticsFilter half = OrderAnalyticsFilter::fromAppliedFilters(custom, DateTime::local(2025, 3, 1), std::nullopt);
  // A lone start date is ignored: the result begins on 8 February and not on 1 March. The
  // comparison is exact because the fixed clock gives both calls the same moment.
  EXPECT_EQ(half.from, dateRange(AnalyticsDateFilter::lastMonth).start);

  const OrderAnalyticsFilter none = OrderAnalyticsFilter::fromAppliedFilters(
      {analyticsChip(AnalyticsFilterType::status, QStringLiteral("status_draft"), QStringLiteral("draft"))}, std::nullopt,
      std::nullopt);
  EXPECT_FALSE(none.from.has_value());
  EXPECT_FALSE(none.to.has_value());
  // The query then uses the card's own range.
  const quelva::AnalyticsFilter query =
      none.toAnalyticsFilter(QStringLiteral("sto_1"), {DateTime::local(2025, 1, 1), DateTime::local(2025, 1, 2)});
  EXPECT_EQ(query.storeId, QStringLiteral("sto_1"));
  // The filter has no dates, so the range passed in fills them; a filter that has a status still
  // keeps it.
  EXPECT_EQ(query.from, DateTime::local(2025, 1, 1));
  EXPECT_EQ(query.status, QStringLiteral("draft"));
  // A field that was never set stays absent in the query and does not turn into an empty text.
  EXPECT_FALSE(query.tags.has_value());
}

TEST(OrderAnalyticsFilter, EqualityIsByValueToTheMicrosecondAndZone) {
  OrderAnalyticsFilter a;
  OrderAnalyticsFilter b;
  EXPECT_EQ(a, b);
  EXPECT_EQ(qHash(a), qHash(b));
  // One microsecond past midnight against midnight itself, the smallest step the type can tell
  // apart.
  a.to = DateTime::local(2025, 3, 5, 0, 0, 0, 0, 1);
  b.to = DateTime::local(2025, 3, 5);
  EXPECT_NE(a, b);
  // The same instant in UTC is still unequal, so a local and a UTC filter count as two different
  // ones.
  b.to = a.to->toUtc();
  EXPECT_NE(a, b);
  // Makes the dates equal again, so that the status is the only difference left.
  b.to = a.to;
  b.status = QStringLiteral("pending");
  EXPECT_NE(a, b);
}

TEST(OrderAnalyticsFilter, TextFormNamesEveryField) {
  OrderAnalyticsFilter filter;
  // A UTC date keeps the expected text the same in any time zone; it prints with a trailing Z, and
  // unset fields print as null.
  filter.from = DateTime::utc(2025, 3, 1);
  filter.tags = QStringLiteral("VIP");
  EXPECT_EQ(filter.toString(), QStringLiteral("OrderAnalyticsFilter(from: 2025-03-01 00:00:00.000Z, to: null, status: null, "
                                              "productId: null, tags: VIP, confirmerId: null)"));
}

}  // namespace
}  // namespace ravureda
