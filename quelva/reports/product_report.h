#pragma once
// A product's report within a store: sales, revenue, profit and views for
// today, yesterday, this week and this month, with totals per period and the
// breakdown by state (wilaya). Every key is required.
#include "quelva/core/record.h"

#include <QList>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace quelva {

// Entries keyed by text in the order the server gave them (the report lists
// them so), looked up by key. Two compare equal when they hold the same
// entries, whatever the order.
template <typename T>
class ReportKeyed {
 public:
  using Entry = std::pair<QString, T>;
  ReportKeyed() = default;
  ReportKeyed(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) (*this)[e.first] = e.second;
  }
  [[nodiscard]] T value(const QString& key, const T& fallback = T()) const {
    for (const Entry& e : entries_)
      if (e.first == key) return e.second;
    return fallback;
  }
  // The entry of `key`, added at the end when missing.
  T& operator[](const QString& key) {
    for (Entry& e : entries_)
      if (e.first == key) return e.second;
    entries_.append({key, T()});
    return entries_.last().second;
  }
  [[nodiscard]] bool contains(const QString& key) const {
    return std::any_of(entries_.cbegin(), entries_.cend(), [&](const Entry& e) { return e.first == key; });
  }
  [[nodiscard]] bool isEmpty() const { return entries_.isEmpty(); }
  [[nodiscard]] qsizetype size() const { return entries_.size(); }
  [[nodiscard]] auto begin() const { return entries_.cbegin(); }
  [[nodiscard]] auto end() const { return entries_.cend(); }
  [[nodiscard]] QList<Entry> sorted() const {
    QList<Entry> out = entries_;
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
    return out;
  }
  friend bool operator==(const ReportKeyed& a, const ReportKeyed& b) { return a.sorted() == b.sorted(); }

 private:
  QList<Entry> entries_;
};

// A series keyed as the server gives it (its keys carry no meaning here).
using ReportCounts = ReportKeyed<qint64>;
// Per state (wilaya), a series.
using ReportStateCounts = ReportKeyed<ReportCounts>;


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
