/*
 * Checks the helpers that turn data into parts of a request: query strings, path segments, include
 * keys and update bodies. No server is involved. Each check compares with exact text, so member
 * order and escaping count as much as content.
 */
#include "quelva/core/http_client.h"
#include "quelva/core/model_repository.h"
#include "quelva/core/quelva_with_includes.h"

#include <gtest/gtest.h>

using quelva::Json;

namespace {

struct QueryCase {
  const char* name;
  const char* params;
  const char* query;
};

class EncodeQuery : public ::testing::TestWithParam<QueryCase> {};

TEST_P(EncodeQuery, WritesPairsInOrder) {
  EXPECT_EQ(quelva::encodeQuery(Json::parse(QByteArray(GetParam().params))), QByteArray(GetParam().query));
}

// An empty list leaves no trace while a null leaves its bare key, so the two are not
// interchangeable. A nested map puts its keys in brackets, which are encoded themselves: createdAt
// under sort becomes sort%5BcreatedAt%5D.
INSTANTIATE_TEST_SUITE_P(
    Params, EncodeQuery,
    ::testing::Values(
        QueryCase{"ScalarsInMapOrder", R"({"z":1,"a":"x","b":true,"r":1.5})", "z=1&a=x&b=true&r=1.5"},
        QueryCase{"NullIsBareKey", R"({"trashed":null,"page":2})", "trashed&page=2"},
        QueryCase{"ListRepeatsKey", R"({"status":["a","b"]})", "status=a&status=b"},
        QueryCase{"EmptyListSendsNothing", R"({"status":[],"page":1})", "page=1"},
        QueryCase{"MapUsesBrackets", R"({"sort":{"createdAt":"desc","id":"asc"}})",
                  "sort%5BcreatedAt%5D=desc&sort%5Bid%5D=asc"},
        QueryCase{"ReservedCharactersEncoded", R"({"q":"a&b=c d","k y":"#"})", "q=a%26b%3Dc%20d&k%20y=%23"},
        QueryCase{"ArabicText", R"({"q":"متجر"})", "q=%D9%85%D8%AA%D8%AC%D8%B1"},
        QueryCase{"Empty", R"({})", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathSegment, KeepsAnIdInOneSegment) {
  EXPECT_EQ(quelva::pathSegment(QStringLiteral("ord_12-a.b~")), QStringLiteral("ord_12-a.b~"));
  // The two leading dots stay as they are, like the dot in the id above; encoding the slash after
  // them is what keeps the text in one segment.
  EXPECT_EQ(quelva::pathSegment(QStringLiteral("../users/1?x#y%")), QStringLiteral("..%2Fusers%2F1%3Fx%23y%25"));
}

TEST(QuelvaWithIncludes, AsksForTheLiteOrdersReport) {
  EXPECT_EQ(quelva::QuelvaWithIncludes::withKeys().dump(), QByteArray(R"({"with":["lor"]})"));
}

struct UpdateCase {
  const char* name;
  const char* json;
  // Names the members whose null is to be sent; a null member not listed here is left out.
  QStringList setToNull;
  const char* body;
};

class UpdateBody : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateBody, KeepsSetMembersAndListedNulls) {
  const auto& c = GetParam();
  EXPECT_EQ(quelva::toUpdateJson(Json::parse(QByteArray(c.json)), c.setToNull).dump(), QByteArray(c.body));
}

// Listing a key never changes its value: a is listed but holds 1, so 1 is sent. A listed key that
// the JSON lacks is not added.
INSTANTIATE_TEST_SUITE_P(
    Payloads, UpdateBody,
    ::testing::Values(
        UpdateCase{"NullsOnlyWhenListed", R"({"name":null,"phone":null})", {"phone"}, R"({"phone":null})"},
        UpdateCase{"UnknownListedKeyNotSent", R"({"name":"x"})", {"phone"}, R"({"name":"x"})"},
        UpdateCase{"EmptyValuesAreValues", R"({"tags":[],"note":"","stock":0,"on":false})", {},
                   R"({"tags":[],"note":"","stock":0,"on":false})"},
        UpdateCase{"SetValueWinsOverListing", R"({"b":null,"a":1})", {"a", "b"}, R"({"b":null,"a":1})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
