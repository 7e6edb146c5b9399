#pragma once
// A product's report within a store: sales, revenue, profit and views for
// today, yesterday, this week and this month, with totals per period and the
// breakdown by state (wilaya). Every key is required.
#include "quelva/core/record.h"

namespace quelva {

// A series keyed as the server gives it (its keys carry no meaning here).
using ReportCounts = QMap<QString, qint64>;
// Per state (wilaya), a series.
using ReportStateCounts = QMap<QString, ReportCounts>;

namespace report_codec {
// Counts must be JSON integers: a real is a reading failure, not truncated.
ReportCounts readCounts(const Json::Raw& value);
ReportStateCounts readStateCounts(const Json::Raw& value);
}  // namespace report_codec

// The three period records share one shape but are types of their own, so a
// day's metrics never equal a week's.
#define QUELVA_PRODUCT_METRICS(Name)                                                                              \
  struct Name {                                                                                                   \
    ReportCounts sales;                                                                                           \
    ReportCounts revenue;                                                                                         \
    ReportCounts profit;                                                                                          \
    ReportCounts views;                                                                                           \
    ReportStateCounts states;                                                                                     \
    QUELVA_RECORD(Name, QF(sales).readWith(report_codec::readCounts),                                             \
                  QF(revenue).readWith(report_codec::readCounts), QF(profit).readWith(report_codec::readCounts), \
                  QF(views).readWith(report_codec::readCounts), QF(states).readWith(report_codec::readStateCounts)) \
  };

QUELVA_PRODUCT_METRICS(DayMetrics)
QUELVA_PRODUCT_METRICS(WeekMetrics)
QUELVA_PRODUCT_METRICS(MonthMetrics)

#undef QUELVA_PRODUCT_METRICS

// Integers read from any JSON number, a real truncated toward zero.
struct TimeFrameTotals {
  qint64 today = 0;
  qint64 yesterday = 0;
  qint64 week = 0;
  qint64 month = 0;

  QUELVA_RECORD(TimeFrameTotals, QF(today), QF(yesterday), QF(week), QF(month))
};

// Per time frame, counts keyed by state; the view matches the keys against a
// state's reference or its names.
struct StateFrameTotals {
  ReportCounts today;
  ReportCounts yesterday;
  ReportCounts week;
  ReportCounts month;

  QUELVA_RECORD(StateFrameTotals, QF(today).readWith(report_codec::readCounts),
                QF(yesterday).readWith(report_codec::readCounts), QF(week).readWith(report_codec::readCounts),
                QF(month).readWith(report_codec::readCounts))
};

struct Totals {
  TimeFrameTotals views;
  TimeFrameTotals sales;
  TimeFrameTotals revenue;
  TimeFrameTotals profit;
  StateFrameTotals states;

  QUELVA_RECORD(Totals, QF(views), QF(sales), QF(revenue), QF(profit), QF(states))
};

struct ProductReport {
  DayMetrics today;
  DayMetrics yesterday;
  WeekMetrics week;
  MonthMetrics month;
  Totals totals;

  QUELVA_RECORD(ProductReport, QF(today), QF(yesterday), QF(week), QF(month), QF(totals))
};

}  // namespace quelva
