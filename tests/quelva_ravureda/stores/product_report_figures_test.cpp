/*
 * Checks the arithmetic and texts behind a product's report: the value of a period, what it is
 * compared with, the change in percent, counts per state with their fill colour, and short number
 * forms. The functions are called directly, with no window or store. The comparison table feeds
 * each period's value and comparison into the change and then the badge, so a wrong step shows up
 * in the later ones too.
 */
#include "quelva_ravureda/src/stores/views/product_report_figures.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

namespace ravureda {
namespace {

quelva::TimeFrameTotals frames(qint64 today, qint64 yesterday, qint64 week, qint64 month) {
  quelva::TimeFrameTotals totals;
  totals.today = today;
  totals.yesterday = yesterday;
  totals.week = week;
  totals.month = month;
  return totals;
}

// One row of the table: the totals and period going in, then each figure expected on the way to
// the badge.
struct ComparisonCase {
  const char* name;
  quelva::TimeFrameTotals counter;
  ReportPeriod period;
  qint64 value;
  qint64 comparison;
  double change;
  const char* badge;  // "" for none
};

class ReportComparison : public testing::TestWithParam<ComparisonCase> {};

TEST_P(ReportComparison, ValueComparisonChangeAndBadge) {
  const ComparisonCase& c = GetParam();
  const qint64 value = reportPeriodValue(c.counter, c.period);
  const qint64 comparison = reportComparisonValue(c.counter, c.period);
  EXPECT_EQ(value, c.value);
  EXPECT_EQ(comparison, c.comparison);
  const double change = reportChangePercent(value, comparison);
  EXPECT_DOUBLE_EQ(change, c.change);
  // The badge text is asked for only when there is a change. It carries no sign, so a change of
  // -50 reads 50.0%.
  EXPECT_EQ(change != 0 ? changeBadgeText(change) : QString(), QString::fromLatin1(c.badge));
}

// Larger than a 32-bit int can hold, so a sum or quotient narrowed on the way would give a wrong
// figure.
constexpr qint64 kThreeBillion = 3'000'000'000;

// The rows for today fit (week - today) / 6 in whole numbers: (20 - 1) / 6 gives 3, where 20 / 7
// would give 2. Month and all time are compared with half of themselves. MonthOfOne has a
// comparison of 0, since 1 / 2 truncates, and the change is then set at 100 instead of dividing by
// zero.
INSTANTIATE_TEST_SUITE_P(
    Table, ReportComparison,
    testing::Values(
        ComparisonCase{"TodayAgainstTheWeek", frames(10, 0, 70, 0), ReportPeriod::today, 10, 10, 0, ""},
        ComparisonCase{"YesterdayAgainstToday", frames(10, 5, 0, 0), ReportPeriod::yesterday, 5, 10, -50, "50.0%"},
        ComparisonCase{"MonthOfOne", frames(0, 0, 0, 1), ReportPeriod::month, 1, 0, 100, "100.0%"},
        ComparisonCase{"MonthOfNothing", frames(0, 0, 0, 0), ReportPeriod::month, 0, 0, 0, ""},
        ComparisonCase{"AllTime", frames(1, 2, 3, 4), ReportPeriod::alltime, 10, 5, 100, "100.0%"},
        // (3 - 10) / 3 truncates toward zero to -2; the change follows the formula.
        ComparisonCase{"WeekAboveTheMonth", frames(0, 0, 10, 3), ReportPeriod::week, 10, -2, -600, "600.0%"},
        ComparisonCase{"TodayTruncates", frames(1, 0, 20, 0), ReportPeriod::today, 1, 3, -200.0 / 3, "66.7%"},
        // Revenue in dinars passes what an int holds.
        ComparisonCase{"LargeMonth", frames(0, 0, 0, kThreeBillion), ReportPeriod::month, kThreeBillion,
                       1'500'000'000, 100, "100.0%"},
        ComparisonCase{"LargeAllTime", frames(kThreeBillion, kThreeBillion, kThreeBillion, kThreeBillion),
                       ReportPeriod::alltime, 4 * kThreeBillion, 2 * kThreeBillion, 100, "100.0%"},
        ComparisonCase{"LargeWeek", frames(0, 0, kThreeBillion, 2 * kThreeBillion), ReportPeriod::week,
                       kThreeBillion, 1'000'000'000, 200, "200.0%"}),
    [](const testing::TestParamInfo<ComparisonCase>& info) { return info.param.name; });

TEST(ReportPeriods, StepInSliderOrderAndWrap) {
  QStringList keys;
  ReportPeriod period = ReportPeriod::today;
  // Five steps from today pass through the other four periods and come back to today.
  for (int i = 0; i < 5; ++i) {
    period = nextReportPeriod(period);
    keys.append(reportPeriodKey(period));
  }
  EXPECT_EQ(keys, (QStringList{"yesterday", "week", "month", "alltime", "today"}));
  EXPECT_EQ(reportPeriodFromKey("week"), ReportPeriod::week);
  EXPECT_FALSE(reportPeriodFromKey("year").has_value());
  EXPECT_EQ(reportPeriodIndex(ReportPeriod::week), 2);
}

TEST(ReportStateCounts, AllTimeSumsPerKeyInFirstSeenOrder) {
  quelva::StateFrameTotals states;
  states.today = {{"16", 2}, {"31", 1}};
  states.yesterday = {{"09", 4}, {"16", 1}};
  states.week = {{"31", 5}};
  states.month = {{"Oran", 7}, {"16", kThreeBillion}};
  EXPECT_EQ(reportStateCounts(states, ReportPeriod::yesterday), (QList<StateCount>{{"09", 4}, {"16", 1}}));
  // The frames are added in the order today, yesterday, week, month, and a key keeps the place
  // where it first appeared. 16 gets 2 + 1 + 3 billion and 31 gets 1 + 5.
  EXPECT_EQ(reportStateCounts(states, ReportPeriod::alltime),
            (QList<StateCount>{{"16", 3 + kThreeBillion}, {"31", 6}, {"09", 4}, {"Oran", 7}}));
  EXPECT_TRUE(reportStateCounts(quelva::StateFrameTotals{}, ReportPeriod::week).isEmpty());
  EXPECT_FALSE(stateCountRange({}).has_value());

  // Ranking puts the largest count first: 16, then Oran with 7, 31 with 6 and 09 with 4.
  const QList<StateCount> ranked = rankedStateCounts(reportStateCounts(states, ReportPeriod::alltime));
  EXPECT_EQ(ranked.front().key, QStringLiteral("16"));
  EXPECT_EQ(ranked.back().key, QStringLiteral("09"));
}

// The share is the position in the range: (6 - 2) / (10 - 2) is 0.5 and (0 - 2) / 8 is -0.25. A
// range of one value would divide by zero, so it gives 0.5.
TEST(ReportStateCounts, ShareAndFillMix) {
  const CountRange single{4, 4};
  EXPECT_DOUBLE_EQ(stateCountShare(4, single), 0.5) << "min equal to max";
  const CountRange range{2, 10};
  EXPECT_DOUBLE_EQ(stateCountShare(2, range), 0.0);
  EXPECT_DOUBLE_EQ(stateCountShare(10, range), 1.0);
  EXPECT_DOUBLE_EQ(stateCountShare(6, range), 0.5);
  EXPECT_DOUBLE_EQ(stateCountShare(0, range), -0.25) << "a wilaya without an entry falls below the range";

  const QColor primary(20, 120, 220);
  EXPECT_EQ(stateFillMix(primary, 1), primary);
  QColor faint = primary;
  faint.setAlphaF(0.1);
  EXPECT_EQ(stateFillMix(primary, 0).alpha(), faint.alpha());
  EXPECT_EQ(stateFillMix(primary, 0).rgb(), primary.rgb());
  EXPECT_EQ(stateFillMix(primary, -0.25).alpha(), 0) << "clamped, fully transparent";
  // Alpha runs in a straight line from 0.1 at share 0 to 1 at share 1. At -0.25 that gives 0.1 -
  // 0.225, below zero, hence the clamp checked above.
  EXPECT_EQ(stateFillMix(primary, 0.5).alpha(), int(std::lround((faint.alpha() + 255) / 2.0)));
}

// Three significant digits are kept and trailing zeros dropped. 999999 rounds up to 1000K, which
// has to be carried over to 1M. The locale is passed in, so the result does not depend on the
// machine's settings.
TEST(ReportNumbers, CompactForm) {
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  const std::pair<qint64, const char*> cases[] = {{0, "0"},          {999, "999"},      {1000, "1K"},
                                                  {1234, "1.23K"},  {12345, "12.3K"}, {123456, "123K"},
                                                  {999999, "1M"},   {2500000, "2.5M"}, {kThreeBillion, "3B"},
                                                  {-1500, "-1.5K"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(compactNumberText(value, english), QString::fromLatin1(text)) << value;
}

}  // namespace
}  // namespace ravureda
