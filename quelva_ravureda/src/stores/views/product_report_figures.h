#pragma once
// The figures of a product's report screen, computed on the client from the
// report's totals: a counter's value for a period, the value it is compared
// with, the change between them, and the spread of sales over the wilayas.
// Pure functions over whole numbers held in qint64: a month's revenue in
// dinars passes two billion.

#include "quelva/reports/product_report.h"

#include <QColor>
#include <QList>
#include <QLocale>
#include <QString>

#include <array>
#include <optional>

namespace ravureda {

// The five periods, in the order of the slider and of playback.
enum class ReportPeriod { today, yesterday, week, month, alltime };
inline constexpr std::array<ReportPeriod, 5> kReportPeriods{ReportPeriod::today, ReportPeriod::yesterday,
                                                            ReportPeriod::week, ReportPeriod::month,
                                                            ReportPeriod::alltime};

// "today", "yesterday", "week", "month", "alltime".
[[nodiscard]] QString reportPeriodKey(ReportPeriod period);
[[nodiscard]] std::optional<ReportPeriod> reportPeriodFromKey(const QString& key);
// The period's place in kReportPeriods.
[[nodiscard]] int reportPeriodIndex(ReportPeriod period);
// The one after `period`, "alltime" wrapping round to "today".
[[nodiscard]] ReportPeriod nextReportPeriod(ReportPeriod period);

// The frame's value; for "alltime" the sum of the four frames.
[[nodiscard]] qint64 reportPeriodValue(const quelva::TimeFrameTotals& counter, ReportPeriod period);
// What the period's value is compared with, whole-number division truncating
// toward zero: today (W - T) / 6, yesterday T, week (M - W) / 3, month M / 2,
// all time (T + Y + W + M) / 2.
[[nodiscard]] qint64 reportComparisonValue(const quelva::TimeFrameTotals& counter, ReportPeriod period);
// (value - comparison) / comparison x 100; with a comparison of 0, 0 for a
// value below 1 and 100 otherwise.
[[nodiscard]] double reportChangePercent(qint64 value, qint64 comparison);

struct StateCount {
  QString key;  // a wilaya's code or name, as the server sends it
  qint64 count = 0;
  friend bool operator==(const StateCount&, const StateCount&) = default;
};

// The period's counts per wilaya key; for "alltime" each key's sum over the
// four frames, keys in the order they first occur (today, yesterday, week,
// month).
[[nodiscard]] QList<StateCount> reportStateCounts(const quelva::StateFrameTotals& states, ReportPeriod period);
// Highest count first; equal counts keep their order.
[[nodiscard]] QList<StateCount> rankedStateCounts(QList<StateCount> counts);

struct CountRange {
  qint64 min = 0;
  qint64 max = 0;
};
// None for no counts.
[[nodiscard]] std::optional<CountRange> stateCountRange(const QList<StateCount>& counts);

// Where `count` lies between min and max: (count - min) / (max - min), 0.5
// when they are equal. Not limited: a wilaya without an entry (count 0)
// below a min above 0 gives a negative value.
[[nodiscard]] double stateCountShare(qint64 count, const CountRange& range);
// The wilaya fill at `t`: from `primary` at 10 % opacity (0) to `primary` (1),
// channel by channel, each channel kept within 0 .. 255.
[[nodiscard]] QColor stateFillMix(const QColor& primary, double t);

// The compact form of a count: up to three significant digits with K, M, B
// or T for thousands, millions, billions and trillions ("1.23K", "12.3K",
// "3B"); below a thousand the locale's own digits.
[[nodiscard]] QString compactNumberText(qint64 value, const QLocale& locale);
// The change badge's text: the absolute change with one decimal and "%".
[[nodiscard]] QString changeBadgeText(double change);

}  // namespace ravureda
