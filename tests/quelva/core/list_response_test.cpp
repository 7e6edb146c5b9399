/*
 * Builds list replies by hand and checks how they become records and paging, with no HTTP client
 * involved. The first tests pass a text through replyOf and ListResponse::fromReply, with readName
 * turning each record into a string, and expect one bad record to fail the whole reply. The next
 * test lets refused records be left out instead, either reported to a callback or gathered with
 * their id and name. The last two go a level down to Json::parseList, which hands the records to a
 * handler and returns the rest of the tree.
 */
#include "quelva/core/list_response.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json_raw.h"

#include <gtest/gtest.h>

#include <stdexcept>

using quelva::FormatException;
using quelva::HttpResponse;
using quelva::Json;
using quelva::ListResponse;

namespace {

QString readName(const Json& json) {
  // Items such as 7, 3 or [] end here. The refusal tests below look for these exact words in the
  // error.
  if (!json.isObject()) throw FormatException(QStringLiteral("not a record"));
  return json.value(QStringLiteral("name")).toString();
}

// A reply as the repositories get a list's: its body not decoded yet, or
// decoded already as any other reply is.
HttpResponse replyOf(const char* text, bool decoded = false) {
  // The word in the query is a marker: the refusal tests check that it does not turn up in an
  // error's message. Without it here, that check would have nothing to find.
  return {"GET", QUrl(QStringLiteral("http://platform.test/v1/things?q=typed")), 200, {}, QByteArray(text),
          Json::kMaxNestingDepth, decoded};
}

ListResponse<QString> readList(const char* text, bool decoded = false) {
  HttpResponse reply = replyOf(text, decoded);
  return ListResponse<QString>::fromReply(reply, readName);
}

TEST(ListResponse, BareListGivesRecordsWithoutPaging) {
  // Each text is read twice, once with its body still undecoded and once marked as decoded, and
  // both ways must give the same list.
  for (const bool decoded : {false, true}) {
    const auto list = readList(R"([{"name":"a"},{"name":"b"}])", decoded);
    EXPECT_EQ(list.data, (QList<QString>{"a", "b"})) << decoded;
    EXPECT_FALSE(list.total);
    EXPECT_FALSE(list.currentPage);
    EXPECT_FALSE(list.perPage);
  }
}

TEST(ListResponse, ObjectFormReadsPagingAndTreatsNullAsAbsent) {
  for (const bool decoded : {false, true}) {
    // The paging may come before the records or after them.
    const auto full = readList(R"({"meta":{"total":41,"currentPage":3,"perPage":20},"data":[{"name":"a"}]})", decoded);
    EXPECT_EQ(full.data, QList<QString>{"a"});
    EXPECT_EQ(full.total, 41);
    EXPECT_EQ(full.currentPage, 3);
    EXPECT_EQ(full.perPage, 20);

    const auto empty = readList(R"({"data":[],"meta":{"total":0,"currentPage":null}})", decoded);
    EXPECT_TRUE(empty.data.isEmpty());
    // The reply did send a total of 0, while currentPage came as null and perPage not at all;
    // these last two must come out alike, as unset.
    EXPECT_EQ(empty.total, 0);
    EXPECT_FALSE(empty.currentPage);
    EXPECT_FALSE(empty.perPage);
  }
}

struct BadReply {
  const char* name;
  const char* text;
  // Part of the error's message: the reader's own for a refused record, the
  // reply's for a body that is not JSON, the page's for a malformed page.
  const char* says;
};

class ListResponseRejects : public ::testing::TestWithParam<BadReply> {};

// Only a FormatException is caught, so an error of another type fails the case just as a
// successful read does. The replies here are read with their bodies not yet decoded.
TEST_P(ListResponseRejects, WithAFormatError) {
  try {
    (void)readList(GetParam().text);
    FAIL() << "read";
  } catch (const FormatException& error) {
    EXPECT_TRUE(error.message().contains(QLatin1String(GetParam().says))) << error.message().toStdString();
    // The query may hold what the merchant typed.
    EXPECT_FALSE(error.message().contains(QLatin1String("typed")));
  }
}

// In CutAfterRecords two whole records stand before the cut, and still the call must throw instead
// of returning them. In OneBadRecordFailsAll the 7 is refused by readName, which costs the caller
// the readable first record too.
INSTANTIATE_TEST_SUITE_P(
    Replies, ListResponseRejects,
    ::testing::Values(BadReply{"NoMeta", R"({"data":[]})", "\"meta\""},
                      BadReply{"MetaNotObject", R"({"data":[],"meta":[]})", "\"meta\""},
                      BadReply{"DataNotList", R"({"data":{},"meta":{}})", "\"data\""},
                      BadReply{"NoData", R"({"meta":{}})", "\"data\""},
                      BadReply{"TotalAsText", R"({"data":[],"meta":{"total":"3"}})", "meta.total"},
                      BadReply{"PerPageReal", R"({"data":[],"meta":{"perPage":2.5}})", "meta.perPage"},
                      BadReply{"ScalarReply", R"("ok")", "a list or an object"},
                      BadReply{"DataTwice", R"({"data":[{"name":"a"}],"data":[{"name":"b"}],"meta":{}})",
                               "\"data\" twice"},
                      BadReply{"CutAfterRecords", R"({"data":[{"name":"a"},{"name":"b"},{"na)", "not valid JSON"},
                      BadReply{"OneBadRecordFailsAll", R"([{"name":"a"},7])", "not a record"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListResponse, KeepingReadableLeavesOutTheRefusedAndNamesThemInReplyOrder) {
  HttpResponse reply = replyOf(R"({"data":[{"name":"a"},3,{"name":"b"},[],{"name":"c"}],"meta":{"total":5}})");
  QStringList refused;
  // Of the five items, readName refuses the 3 and the []. The callback gets the refused record
  // beside the error, so the first entry becomes "3 not a record".
  const auto list = ListResponse<QString>::fromReplyKeepingReadable(
      reply, readName, [&refused](const Json& record, const std::exception& error) {
        refused.append(record.dumpString() + QLatin1Char(' ') + QString::fromUtf8(error.what()));
      });
  EXPECT_EQ(list.data, (QList<QString>{"a", "b", "c"}));
  EXPECT_EQ(refused, (QStringList{"3 not a record", "[] not a record"}));
  // The total is the 5 that meta gave, not a recount of the 3 records kept.
  EXPECT_EQ(list.total, 5);

  HttpResponse named = replyOf(R"([{"id":"p1","name":"Tea"},{"id":"p2","name":"Mint","bad":true}])");
  const auto each = ListResponse<QString>::readEach(named, [](const Json& json) {
    // A plain runtime_error shows that readEach also sets a record aside when its reader fails
    // with something other than a format error.
    if (json.value(QStringLiteral("bad")).isBool()) throw std::runtime_error("unreadable");
    return readName(json);
  });
  EXPECT_EQ(each.data, QList<QString>{"Tea"});
  ASSERT_EQ(each.unreadable.size(), 1);
  // The reader returned nothing for this record, so its id and name can only come from the
  // record's own JSON.
  EXPECT_EQ(each.unreadable.front().id, QStringLiteral("p2"));
  EXPECT_EQ(each.unreadable.front().name, QStringLiteral("Mint"));
}

// The records' list is handed out one record at a time and left empty in
// the rest; any other list, however named or nested, stays in the tree.
TEST(JsonParseList, HandsOutOnlyTheRecordsOfTheTopListOrOfTheTopData) {
  struct Case {
    const char* text;
    QStringList records;
    const char* rest;
  };
  // In the second case neither [9] nor [8] is handed out on its own, since one list lies inside a
  // record and the other under meta. In the fourth, data is an object, so the handler is not
  // called and the member stays in the rest unchanged.
  const Case cases[] = {
      {R"([{"a":[1,2]},2,"x",null])", {R"({"a":[1,2]})", "2", R"("x")", "null"}, "[]"},
      {R"({"data":[{"data":[9]}],"meta":{"data":[8]}})", {R"({"data":[9]})"}, R"({"data":[],"meta":{"data":[8]}})"},
      {R"({"meta":{},"other":[1],"data":[[1],[2]]})", {"[1]", "[2]"}, R"({"meta":{},"other":[1],"data":[]})"},
      {R"({"data":{"x":[1]},"meta":{}})", {}, R"({"data":{"x":[1]},"meta":{}})"},
      {R"({"item":{"data":[1]}})", {}, R"({"item":{"data":[1]}})"},
      {R"("text")", {}, R"("text")"},
  };
  for (const Case& c : cases) {
    QStringList records;
    const Json rest = Json::parseList(QByteArray(c.text), Json::kMaxNestingDepth,
                                      [&records](Json&& record) { records.append(record.dumpString()); });
    EXPECT_EQ(records, c.records) << c.text;
    EXPECT_EQ(rest.dumpString(), QString::fromLatin1(c.rest)) << c.text;
  }
}

TEST(JsonParseList, RefusesWhatParseRefusesAndPassesOnWhatTheHandlerThrows) {
  const auto ignore = [](Json&&) {};
  EXPECT_THROW((void)Json::parseList(QByteArray(R"([{"a":1},{"a":)"), Json::kMaxNestingDepth, ignore), FormatException);
  // Four nested lists against a limit of 3: the outer list, which holds the records, counts as a
  // level as well.
  EXPECT_THROW((void)Json::parseList(QByteArray("[[[[1]]]]"), 3, ignore), FormatException);
  // The handler's error, even one of the JSON library's own (which parse
  // words as a fault of the text), ends the read as it was thrown.
  int seen = 0;
  EXPECT_THROW((void)Json::parseList(QByteArray(R"([{"a":1},{"b":2},{"a":3}])"), Json::kMaxNestingDepth,
                                     [&seen](Json&& record) {
                                       ++seen;
                                       (void)record.raw().at("a");
                                     }),
               Json::Raw::out_of_range);
  // The second record, {"b":2}, has no "a", so raw().at throws out of the handler. The count stops
  // at 2 because the third record is not handed out any more.
  EXPECT_EQ(seen, 2);
}

}  // namespace
