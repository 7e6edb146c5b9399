/*
 * Feeds replies of many shapes to LiteOrdersReport::fromApiResponse and compares the report's text
 * form, which shows both dates, the total and the rows in one string. A malformed reply must give
 * zeros or an empty report, not an exception.
 */
#include "quelva/reports/lite_orders_report.h"

#include <gtest/gtest.h>

namespace {

using quelva::Json;
using quelva::LiteOrdersReport;

struct Row {
  const char* name;
  const char* reply;
  const char* expected;  // the report's text form
};

class LiteOrdersReportTest : public ::testing::TestWithParam<Row> {};

TEST_P(LiteOrdersReportTest, ReadsAnyReplyTolerantly) {
  const LiteOrdersReport report = LiteOrdersReport::fromApiResponse(Json::parse(QByteArray(GetParam().reply)));
  EXPECT_EQ(report.toString(), QString::fromUtf8(GetParam().expected));
}

// Rows end up with three cells: [3,1] gains a zero and [2,0,5,9] loses its 9. In object rows
// "cancelled" wins over "canceled", so 4 is read and not 7. Numbers are truncated (2.9 gives 2,
// 3.9 gives 3), the text "5" counts as 5 and "x" as 0. An unreadable row still takes its place as
// zeros, which keeps the later rows in position. In LorNotAnObject the top-level "lor" settles the
// matter even though it is a text, so the total of 5 under "data" is not read.
INSTANTIATE_TEST_SUITE_P(
    Rows, LiteOrdersReportTest,
    ::testing::Values(
        Row{"ListRowsPaddedAndCut", R"({"lor":{"data":[[3,1],[2,0,5,9]],"totalOrders":"11","lastSync":"2026-12-14 10:00"}})",
            "LiteOrdersReport(lastSync: 2026-12-14 10:00, lastItemDate: , totalOrders: 11, rows: [[3, 1, 0], [2, 0, 5]])"},
        Row{"UnderDataWithSnakeCaseAndObjectRows",
            R"({"data":{"lor":{"rows":[{"completed":2,"canceled":1},{"completed":1,"cancelled":4,"canceled":7,"rest":2}],
               "total_orders":3.9,"last_sync":1734170000,"last_item_date":"2026-12-13"}}})",
            "LiteOrdersReport(lastSync: 1734170000, lastItemDate: 2026-12-13, totalOrders: 3, rows: [[2, 1, 0], [1, 4, 2]])"},
        Row{"OddCells", R"({"lor":{"data":[[2.9,"5","x"],"row",null,[]]}})",
            "LiteOrdersReport(lastSync: , lastItemDate: , totalOrders: 0, rows: [[2, 5, 0], [0, 0, 0], [0, 0, 0], [0, 0, 0]])"},
        Row{"RowsNotAList", R"({"lor":{"data":{"completed":1},"totalOrders":2}})",
            "LiteOrdersReport(lastSync: , lastItemDate: , totalOrders: 2, rows: [])"},
        Row{"ListReply", R"([{"lor":{"totalOrders":2}}])",
            "LiteOrdersReport(lastSync: , lastItemDate: , totalOrders: 0, rows: [])"},
        Row{"NoLor", R"({"data":[1,2]})", "LiteOrdersReport(lastSync: , lastItemDate: , totalOrders: 0, rows: [])"},
        Row{"LorNotAnObject", R"({"lor":"none","data":{"lor":{"totalOrders":5}}})",
            "LiteOrdersReport(lastSync: , lastItemDate: , totalOrders: 0, rows: [])"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
