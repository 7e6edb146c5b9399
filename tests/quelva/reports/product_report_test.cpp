/*
 * Checks how a ProductReport is read from JSON, written back, compared and refused. One helper
 * builds a complete valid report, and the tests either read it as it is or change one value first.
 * Series and state totals accept integers only, while the plain totals accept reals and truncate
 * them. Errors are checked by the dotted path they name, which leads to the bad value.
 */
#include "quelva/reports/product_report.h"

#include "quelva/core/json_raw.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;

// The four day frames share this one block, so a path such as /week/revenue/2026-12-15 exists
// under today, yesterday and month as well.
constexpr const char* kMetrics =
    R"({"sales": {"2026-12-15": 3}, "revenue": {"2026-12-15": 7500}, "profit": {"2026-12-15": 2100},
        "views": {"2026-12-15": 40}, "states": {"16": {"2026-12-15": 2}, "31": {"2026-12-15": 1}}})";

// Builds a new tree on each call, so a test may damage its copy without touching another's.
Json reportJson() {
  Json::Raw metrics = Json::Raw::parse(kMetrics);
  Json::Raw frame = Json::Raw::parse(R"({"today": 3, "yesterday": 1, "week": 9, "month": 30})");
  Json::Raw report = Json::Raw::object();
  report["today"] = metrics;
  report["yesterday"] = metrics;
  report["week"] = metrics;
  report["month"] = metrics;
  report["totals"] = {{"views", frame}, {"sales", frame}, {"revenue", frame}, {"profit", frame},
                      {"states", Json::Raw::parse(R"({"today": {"16": 2, "31": 1}, "yesterday": {},
                                                      "week": {"16": 5}, "month": {"16": 20, "9": 10}})")}};
  return Json(report);
}

TEST(ProductReportTest, ReadsWritesAndComparesTheWholeTree) {
  const ProductReport report = ProductReport::fromJson(reportJson());
  EXPECT_EQ(report.today.states.value(QStringLiteral("16")).value(QStringLiteral("2026-12-15")), 2);
  EXPECT_EQ(report.totals.states.month.value(QStringLiteral("9")), 10);
  EXPECT_TRUE(report.totals.states.yesterday.isEmpty());
  // A field that was read but not written, or the other way round, would break this round trip.
  EXPECT_EQ(ProductReport::fromJson(report.toJson()), report);
  EXPECT_TRUE(report.toString().startsWith(QStringLiteral("ProductReport(today: DayMetrics(sales: {")));
  EXPECT_EQ(report.totals.views.toString(),
            QStringLiteral("TimeFrameTotals(today: 3, yesterday: 1, week: 9, month: 30)"));

  ProductReport other = report;
  // The change sits at the deepest level, so comparison has to go all the way down to the state
  // counts to see it.
  other.totals.states.month[QStringLiteral("9")] = 11;
  EXPECT_NE(other, report);
}

TEST(ProductReportTest, StateTotalsCompareWhateverTheOrder) {
  const auto read = [](const char* today) {
    return StateFrameTotals::fromJson(Json::parse(QByteArray("{\"today\": ") + today +
                                                  R"(, "yesterday": {}, "week": {}, "month": {}})"));
  };
  EXPECT_EQ(read(R"({"16": 2, "31": 1})"), read(R"({"31": 1, "16": 2})"));
  // Values that compare equal must hash equal, or a QHash or QSet would hold both; the hash
  // therefore may not depend on key order.
  EXPECT_EQ(qHash(read(R"({"16": 2, "31": 1})")), qHash(read(R"({"31": 1, "16": 2})")));
  // The series keep the reply's order, for the screen that lists them so, and write it back.
  const StateFrameTotals totals = read(R"({"31": 1, "16": 2, "09": 5})");
  QStringList keys;
  for (const auto& [key, count] : totals.today) keys.append(key);
  // Neither sorted as text nor as numbers: "09" stays last because the reply gave it last.
  EXPECT_EQ(keys, (QStringList{"31", "16", "09"}));
  EXPECT_EQ(totals.today.value(QStringLiteral("09")), 5);
  EXPECT_EQ(totals.toJson().value(QStringLiteral("today")).dump(), R"({"31":1,"16":2,"09":5})");
}

TEST(ProductReportTest, TotalsAreTruncatedButSeriesMustBeIntegers) {
  Json json = reportJson();
  json.raw()["totals"]["sales"]["week"] = 12.0;
  // Together with 12.0 above, this shows truncation and not rounding: 12.9 reads as 12.
  json.raw()["totals"]["sales"]["month"] = 12.9;
  const ProductReport report = ProductReport::fromJson(json);
  EXPECT_EQ(report.totals.sales.week, 12);
  EXPECT_EQ(report.totals.sales.month, 12);

  struct Row {
    const char* name;
    // Where the bad value is put; each segment between slashes is one key of the report.
    Json::Raw::json_pointer pointer;
    const char* value;  // empty removes the key
    const char* message;
  };
  using P = Json::Raw::json_pointer;
  // The messages may be just the start of the full text, since they are matched with contains.
  // Note that 2.0 and 5.0 are refused in the state counts although they are whole, whereas 12.0
  // passes in the sales totals above.
  for (const Row& row : {
           Row{"TotalAsText", P("/totals/views/today"), R"("3")", "ProductReport.totals.views.today: expected a number"},
           Row{"RealInASeries", P("/week/revenue/2026-12-15"), "7500.5",
               "ProductReport.week.revenue.2026-12-15: expected an integer, got the real 7500.5"},
           Row{"RealInAStateSeries", P("/month/states/16/2026-12-15"), "2.0", "ProductReport.month.states.16.2026-12-15"},
           Row{"StateSeriesNotAnObject", P("/today/states/31"), "[]", "ProductReport.today.states.31: expected an object"},
           Row{"RealInStateTotals", P("/totals/states/week/16"), "5.0", "ProductReport.totals.states.week.16"},
           Row{"NoTotals", P("/totals"), "", "ProductReport.totals: a value is required"},
       }) {
    Json bad = reportJson();
    // An empty value leads to the erase branch, which removes "totals" by name and does not use
    // the row's pointer. A new row that removes another key needs that branch changed.
    if (*row.value)
      bad.raw()[row.pointer] = Json::Raw::parse(row.value);
    else
      bad.raw().erase("totals");
    try {
      (void)ProductReport::fromJson(bad);
      // Records the failure and goes on, so one bad row does not hide the results of the rows
      // after it.
      ADD_FAILURE() << row.name << ": read";
    } catch (const TypeError& error) {
      EXPECT_TRUE(error.message().contains(QString::fromUtf8(row.message)))
          << row.name << ": " << error.message().toStdString();
    }
  }
}

}  // namespace
