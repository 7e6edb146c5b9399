/*
 * Turns the raw totals of a report into what the panels print and paint. One group of functions
 * walks the periods, one picks a counter's value and its comparison, one lists, ranks and scales
 * the counts per wilaya, and the last formats numbers. The functions keep no state, so they can be
 * called in any order; for the map the usual path is counts, then their range, then a share, then
 * a fill.
 */
#include "quelva_ravureda/src/stores/views/product_report_figures.h"

#include <algorithm>
#include <cmath>

namespace ravureda {

QString reportPeriodKey(ReportPeriod period) {
  switch (period) {
    case ReportPeriod::today: return QStringLiteral("today");
    case ReportPeriod::yesterday: return QStringLiteral("yesterday");
    case ReportPeriod::week: return QStringLiteral("week");
    case ReportPeriod::month: return QStringLiteral("month");
    case ReportPeriod::alltime: return QStringLiteral("alltime");
  }
  // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
  // when a new period is left out.
  return QStringLiteral("today");
}

// Compares with the keys written above, so the two directions cannot drift apart. The match is
// exact and case-sensitive.
std::optional<ReportPeriod> reportPeriodFromKey(const QString& key) {
  for (const ReportPeriod period : kReportPeriods)
    if (reportPeriodKey(period) == key) return period;
  return std::nullopt;
}

int reportPeriodIndex(ReportPeriod period) {
  return int(std::find(kReportPeriods.begin(), kReportPeriods.end(), period) - kReportPeriods.begin());
}

ReportPeriod nextReportPeriod(ReportPeriod period) {
  // From "alltime", at place 4, (4 + 1) % 5 gives 0, which is "today".
  return kReportPeriods[std::size_t((reportPeriodIndex(period) + 1) % int(kReportPeriods.size()))];
}

qint64 reportPeriodValue(const quelva::TimeFrameTotals& c, ReportPeriod period) {
  switch (period) {
    case ReportPeriod::today: return c.today;
    case ReportPeriod::yesterday: return c.yesterday;
    case ReportPeriod::week: return c.week;
    case ReportPeriod::month: return c.month;
    case ReportPeriod::alltime: return c.today + c.yesterday + c.week + c.month;
  }
  return 0;
}

qint64 reportComparisonValue(const quelva::TimeFrameTotals& c, ReportPeriod period) {
  // C++ division of integers truncates toward zero, as the comparison asks.
  switch (period) {
    // With 70 for the week and 10 for today, (70 - 10) / 6 = 10 a day; with 5 and 10, -5 / 6
    // truncates to 0.
    case ReportPeriod::today: return (c.week - c.today) / 6;
    case ReportPeriod::yesterday: return c.today;
    case ReportPeriod::week: return (c.month - c.week) / 3;
    case ReportPeriod::month: return c.month / 2;
    case ReportPeriod::alltime: return (c.today + c.yesterday + c.week + c.month) / 2;
  }
  return 0;
}

double reportChangePercent(qint64 value, qint64 comparison) {
  // Keeps the division below from a zero divisor.
  if (comparison == 0) return value < 1 ? 0.0 : 100.0;
  // 12 against 10 gives 20, 6 against 8 gives -25.
  return (double(value) - double(comparison)) / double(comparison) * 100.0;
}

QList<StateCount> reportStateCounts(const quelva::StateFrameTotals& states, ReportPeriod period) {
  const auto listOf = [](const quelva::ReportCounts& frame) {
    QList<StateCount> out;
    out.reserve(frame.size());
    for (const auto& [key, count] : frame) out.append({key, count});
    return out;
  };
  switch (period) {
    case ReportPeriod::today: return listOf(states.today);
    case ReportPeriod::yesterday: return listOf(states.yesterday);
    case ReportPeriod::week: return listOf(states.week);
    case ReportPeriod::month: return listOf(states.month);
    // Leaves the switch for the summing below.
    case ReportPeriod::alltime: break;
  }
  QList<StateCount> sums;
  for (const quelva::ReportCounts* frame : {&states.today, &states.yesterday, &states.week, &states.month}) {
    for (const auto& [key, count] : *frame) {
      // A linear search into a list, not a hash, keeps the keys in the order they were first met.
      // A key with 2 today and 3 in the week ends as one entry of 5.
      auto found = std::find_if(sums.begin(), sums.end(), [&](const StateCount& s) { return s.key == key; });
      if (found == sums.end()) {
        sums.append({key, count});
      } else {
        found->count += count;
      }
    }
  }
  return sums;
}

QList<StateCount> rankedStateCounts(QList<StateCount> counts) {
  // The list came by value, so the caller's own order is untouched.
  std::stable_sort(counts.begin(), counts.end(), [](const StateCount& a, const StateCount& b) { return a.count > b.count; });
  return counts;
}

std::optional<CountRange> stateCountRange(const QList<StateCount>& counts) {
  if (counts.isEmpty()) return std::nullopt;
  // Starts from the first count, not from 0, so counts of 4, 9 and 6 give 4 to 9.
  CountRange range{counts.front().count, counts.front().count};
  for (const StateCount& c : counts) {
    range.min = std::min(range.min, c.count);
    range.max = std::max(range.max, c.count);
  }
  return range;
}

double stateCountShare(qint64 count, const CountRange& range) {
  // Avoids 0 / 0 when there is one entry or all counts are equal.
  if (range.max == range.min) return 0.5;
  // In a range of 4 to 9, a count of 6 gives 0.4 and a count of 0 gives -0.8.
  return (double(count) - double(range.min)) / (double(range.max) - double(range.min));
}

QColor stateFillMix(const QColor& primary, double t) {
  QColor faint = primary;
  faint.setAlphaF(0.1);
  // The clamp matters for shares outside 0 to 1: at -0.8 the alpha falls below 0 and is held
  // there, so the fill is fully transparent.
  const auto channel = [t](int a, int b) { return std::clamp(int(std::lround(a + (b - a) * t)), 0, 255); };
  return QColor(channel(faint.red(), primary.red()), channel(faint.green(), primary.green()),
                channel(faint.blue(), primary.blue()), channel(faint.alpha(), primary.alpha()));
}

QString compactNumberText(qint64 value, const QLocale& locale) {
  const double magnitude = std::abs(double(value));
  if (magnitude < 1000) return locale.toString(value);
  static const char* const kSuffixes[] = {"K", "M", "B", "T"};
  double scaled = magnitude / 1000;
  int unit = 0;
  // The limit is 999.5, not 1000, because of the rounding that follows: 999,600 becomes "1M" and
  // not "1000K". The unit stops at T, however large the number.
  while (scaled >= 999.5 && unit < 3) {
    scaled /= 1000;
    ++unit;
  }
  // The limits sit just under 100 and 10 for the same reason: 9.996 takes one decimal, rounds to
  // "10.0" and ends as "10".
  const int decimals = scaled >= 99.95 ? 0 : scaled >= 9.995 ? 1 : 2;
  QString digits = locale.toString(scaled, 'f', decimals);
  // Only decimals lose their trailing zeros; without this test "100" would shrink to "1".
  if (decimals > 0) {
    const QString point = locale.decimalPoint();
    while (digits.endsWith(locale.zeroDigit())) digits.chop(1);
    if (digits.endsWith(point)) digits.chop(point.size());
  }
  // The digits come from the magnitude, so the sign is put back here.
  return (value < 0 ? locale.negativeSign() : QString()) + digits + QString::fromLatin1(kSuffixes[unit]);
}

// The sign is dropped because the badge shows the direction by its arrow and colour.
QString changeBadgeText(double change) { return QString::number(std::abs(change), 'f', 1) + QLatin1Char('%'); }

}  // namespace ravureda
