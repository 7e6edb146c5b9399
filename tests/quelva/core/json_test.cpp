#include "quelva/core/json.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json_raw.h"

#include <gtest/gtest.h>

using quelva::Json;

namespace {

struct EqualityCase {
  const char* name;
  const char* a;
  const char* b;
  bool equal;
};

class JsonEquality : public testing::TestWithParam<EqualityCase> {};

TEST_P(JsonEquality, EqualityAndHashAgree) {
  const auto& c = GetParam();
  const Json a = Json::parse(QByteArray(c.a));
  const Json b = Json::parse(QByteArray(c.b));
  EXPECT_EQ(a == b, c.equal);
  EXPECT_EQ(b == a, c.equal);
  if (c.equal) {
    EXPECT_EQ(qHash(a), qHash(b));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonEquality,
    testing::Values(
        EqualityCase{"KeyOrderIgnored", R"({"a":1,"b":{"x":[1,2],"y":null}})", R"({"b":{"y":null,"x":[1,2]},"a":1})", true},
        EqualityCase{"WholeRealEqualsInteger", R"({"n":20})", R"({"n":20.0})", true},
        EqualityCase{"FractionDiffers", "20", "20.5", false},
        EqualityCase{"ArrayOrderCounts", "[1,2]", "[2,1]", false},
        EqualityCase{"MissingKeyDiffers", R"({"a":1})", R"({"a":1,"b":null})", false},
        EqualityCase{"NullIsNotFalse", "null", "false", false},
        EqualityCase{"NumberIsNotText", "1", "\"1\"", false},
        EqualityCase{"LargeUnsignedKept", "18446744073709551615", "18446744073709551614", false},
        EqualityCase{"NegativeZero", "-0.0", "0", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Json, WholeNumbersStayApartFromRealsWhenWritten) {
  EXPECT_EQ(Json(1000.0).dump(), "1000.0");
  EXPECT_EQ(Json(1000).dump(), "1000");
  EXPECT_EQ(Json::parse(QByteArray(R"({"b":1500.0,"a":1500})")).dump(), R"({"b":1500.0,"a":1500})");
}

TEST(Json, KeepsKeyOrderOfTextAndOfInsertion) {
  Json j = Json::object();
  j.set("z", 1);
  j.set("a", QStringLiteral("é"));
  j.set("z", 2);  // replacing keeps the place
  EXPECT_EQ(j.dump(), R"({"z":2,"a":"é"})");
  EXPECT_EQ(j.keys(), QStringList({"z", "a"}));
}

TEST(Json, MalformedTextGivesAClearFormatError) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"", "empty"},
      {"  \n", "empty"},
      {R"({"a": [1, 2)", "ends before"},
      {R"({"a": 1} x)", "byte"},
      {"{'a': 1}", "byte"},
      {"\"\xff\"", "byte"},
      {R"({"total": 11e500})", "number overflow"},
  };
  for (const auto& c : cases) {
    try {
      (void)Json::parse(QByteArray(c.text));
      ADD_FAILURE() << "parsed: " << c.text;
    } catch (const quelva::FormatException& e) {
      EXPECT_TRUE(e.message().contains(QLatin1String(c.expected))) << e.message().toStdString();
    }
  }
}

// The reader builds its trees itself (a reply of thousands of records
// would otherwise grow each object member by member): the trees are the
// library's own, kinds of numbers, key order and keys given twice included.
TEST(Json, ReadsEveryTextAsTheLibraryReadsIt) {
  const char* const texts[] = {
      R"({"b":1,"a":[1,-2,18446744073709551615,1.5,2.0,"x",true,false,null],"c":{}})",
      R"([[],[[]],{},[{"a":{"b":[{"c":null}]}}],"\u00e9\ud83d\ude00"])",
      R"({"a":1,"b":2,"a":3})",
      R"({"k":{"x":[1]},"m":0,"k":{"y":2},"k":[4]})",
      R"({"id":"ord_1","items":[{"sku":"A","sku":"B","q":1},{"sku":"C"}],"id":"ord_2"})",
      R"("text")",
      "12",
      "null",
  };
  for (const char* text : texts) {
    const QByteArray bytes(text);
    const Json read = Json::parse(bytes);
    const Json::Raw library = Json::Raw::parse(bytes.constBegin(), bytes.constEnd());
    EXPECT_EQ(read.dump(), Json(library).dump()) << text;
    EXPECT_EQ(read.raw().type(), library.type()) << text;
  }
  // Many members, so that the look-up of keys given twice goes past its
  // cheap sieve: every key given twice keeps its first place and last value.
  QByteArray wide = "{";
  for (int i = 0; i < 600; ++i) wide += "\"k" + QByteArray::number(i % 300) + "\":" + QByteArray::number(i) + ",";
  wide += "\"end\":true}";
  const Json read = Json::parse(wide);
  EXPECT_EQ(read.dump(), Json(Json::Raw::parse(wide.constBegin(), wide.constEnd())).dump());
  EXPECT_EQ(read.size(), 301);
  EXPECT_EQ(read.keys().first(), QStringLiteral("k0"));
  EXPECT_EQ(read.value(QStringLiteral("k7")).toInt(), 307);
}

QByteArray nestedText(int depth, const QByteArray& open, const QByteArray& inner, const QByteArray& close) {
  return open.repeated(depth) + inner + close.repeated(depth);
}

// Replies nested far deeper than any record once crashed the reader (the
// host died on a configuration of 100,000 nested lists); they are refused
// with the format error before any value is built.
TEST(Json, NestingBeyondTheLimitIsAFormatError) {
  constexpr int limit = Json::kMaxNestingDepth;
  EXPECT_EQ(Json::parse(nestedText(limit, "[", "1", "]")).size(), 1);
  EXPECT_TRUE(Json::parse(nestedText(limit, R"({"a":)", "1", "}")).isObject());
  const QByteArray tooDeep[] = {
      nestedText(limit + 1, "[", "1", "]"),
      nestedText(limit + 1, R"({"a":)", "{}", "}"),
      R"({"update":)" + nestedText(100'000, "[", "1", "]") + "}",
      nestedText(100'000, R"({"a":[)", "", "]}"),
      // Never closed: refused for its depth, not read to its end.
      QByteArray(1'000'000, '['),
  };
  for (const QByteArray& text : tooDeep) {
    try {
      (void)Json::parse(text);
      ADD_FAILURE() << "parsed " << text.left(40).toStdString();
    } catch (const quelva::FormatException& e) {
      EXPECT_TRUE(e.message().contains(QLatin1String("nested deeper than"))) << e.message().toStdString();
    }
  }
  // Brackets inside texts, escaped quotes included, are no nesting.
  const QByteArray inText = "[\"" + QByteArray(100'000, '[') + "\\\"{\"]";
  EXPECT_EQ(Json::parse(inText).at(0).toString().size(), 100'002);
}

// A reader given a limit of its own: its texts may nest to that limit and no
// further, and are built and walked (copied, compared, hashed, written,
// destroyed) at that depth; the general limit stays for every other text.
TEST(Json, AReaderMayGiveALimitOfItsOwn) {
  constexpr int limit = 1024;
  const QByteArray text = nestedText(limit - 1, "[", R"({"kept":true})", "]");  // `limit` levels
  EXPECT_THROW((void)Json::parse(text), quelva::FormatException);
  const Json read = Json::parse(text, limit);
  const Json copy = read;
  EXPECT_EQ(copy, read);
  EXPECT_EQ(qHash(copy), qHash(read));
  EXPECT_EQ(copy.dump(), text);
  try {
    (void)Json::parse("[" + text + "]", limit);
    ADD_FAILURE() << "parsed past its limit";
  } catch (const quelva::FormatException& e) {
    EXPECT_TRUE(e.message().contains(QLatin1String("nested deeper than 1024 levels"))) << e.message().toStdString();
  }
}

TEST(Json, StrictAccessorsNameTheKinds) {
  EXPECT_EQ(Json(-3.9).toInt(), -3);
  EXPECT_EQ(Json(7).toDouble(), 7.0);
  try {
    (void)Json("7").toInt();
    ADD_FAILURE();
  } catch (const quelva::TypeError& e) {
    EXPECT_EQ(e.message(), "expected a number, got a string");
  }
  EXPECT_TRUE(Json::parse(QByteArray("[1]")).value("a").isNull());
  EXPECT_TRUE(Json::parse(QByteArray("[1]")).at(5).isNull());
}

}  // namespace
