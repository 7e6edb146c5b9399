#include "quelva/core/list_response.h"

#include "quelva/core/format_error.h"

#include <gtest/gtest.h>

using quelva::FormatException;
using quelva::Json;
using quelva::ListResponse;

namespace {

QString readName(const Json& json) {
  if (!json.isObject()) throw FormatException(QStringLiteral("not a record"));
  return json.value(QStringLiteral("name")).toString();
}

ListResponse<QString> readList(const char* text) {
  return ListResponse<QString>::fromJson(Json::parse(QByteArray(text)), readName);
}

TEST(ListResponse, BareListGivesRecordsWithoutPaging) {
  const auto list = readList(R"([{"name":"a"},{"name":"b"}])");
  EXPECT_EQ(list.data, (QList<QString>{"a", "b"}));
  EXPECT_FALSE(list.total);
  EXPECT_FALSE(list.currentPage);
  EXPECT_FALSE(list.perPage);
}

TEST(ListResponse, ObjectFormReadsPagingAndTreatsNullAsAbsent) {
  const auto full = readList(R"({"data":[{"name":"a"}],"meta":{"total":41,"currentPage":3,"perPage":20}})");
  EXPECT_EQ(full.data, QList<QString>{"a"});
  EXPECT_EQ(full.total, 41);
  EXPECT_EQ(full.currentPage, 3);
  EXPECT_EQ(full.perPage, 20);

  const auto empty = readList(R"({"data":[],"meta":{"total":0,"currentPage":null}})");
  EXPECT_TRUE(empty.data.isEmpty());
  EXPECT_EQ(empty.total, 0);
  EXPECT_FALSE(empty.currentPage);
  EXPECT_FALSE(empty.perPage);
}

struct BadReply {
  const char* name;
  const char* text;
};

class ListResponseRejects : public ::testing::TestWithParam<BadReply> {};

TEST_P(ListResponseRejects, WithAFormatError) { EXPECT_THROW(readList(GetParam().text), FormatException); }

INSTANTIATE_TEST_SUITE_P(
    Replies, ListResponseRejects,
    ::testing::Values(BadReply{"NoMeta", R"({"data":[]})"}, BadReply{"MetaNotObject", R"({"data":[],"meta":[]})"},
                      BadReply{"DataNotList", R"({"data":{},"meta":{}})"},
                      BadReply{"TotalAsText", R"({"data":[],"meta":{"total":"3"}})"},
                      BadReply{"PerPageReal", R"({"data":[],"meta":{"perPage":2.5}})"},
                      BadReply{"ScalarReply", R"("ok")"},
                      BadReply{"OneBadRecordFailsAll", R"([{"name":"a"},7])"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
