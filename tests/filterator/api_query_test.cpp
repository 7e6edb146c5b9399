/*
 * Builds filter groups with and_ and or_, compares the JSON they write with exact text, and turns
 * operation names into values and back. The filter helper makes the single conditions that the
 * groups hold.
 */
#include "filterator/src/core/api_query.h"

#include <gtest/gtest.h>

using namespace filterator;

namespace {

// Pass value for an operation with one operand, values for one that takes a list, and neither for
// isNull.
std::shared_ptr<const IApiQueryFilter> filter(QString field, QueryOperation op, std::optional<JsonValue> value = {},
                                              std::optional<QList<JsonValue>> values = {}) {
  return std::make_shared<const ApiQueryFilter>(std::move(field), op, std::move(value), std::move(values));
}

TEST(ApiQuery, AndOfTwoFiltersHasNoGroups) {
  const auto group = and_({filter("status", QueryOperation::equals, "pending"),
                           filter("total", QueryOperation::greaterThan, 100)});
  EXPECT_EQ(group->condition(), FilterConditionType::and_);
  EXPECT_EQ(group->filters().size(), 2);
  EXPECT_TRUE(group->groups().isEmpty());
}

TEST(ApiQuery, WritesTheFilteringForm) {
  const ApiQuery query(and_({filter("deletedAt", QueryOperation::isNull),
                             filter("status", QueryOperation::inList, std::nullopt, QList<JsonValue>{"a", "b"}),
                             filter("tags", QueryOperation::containsAny, std::nullopt, QList<JsonValue>{})},
                            {or_({filter("name", QueryOperation::contains, "x")}, {})}));
  // The text is compared exactly, so key order counts. Absent parts are left out, not written as
  // null: isNull has no value, and the empty list given for tags leaves no "values" key.
  EXPECT_EQ(query.toJson().dump(),
            R"({"filtering":{"condition":"and","filters":[)"
            R"({"field":"deletedAt","operation":"isNull"},)"
            R"({"field":"status","operation":"inList","values":["a","b"]},)"
            R"({"field":"tags","operation":"containsAny"}],)"
            R"("groups":[{"condition":"or","filters":[{"field":"name","operation":"contains","value":"x"}]}]}})");
  // A group without members writes its condition alone.
  EXPECT_EQ(or_({}, {})->toJson().dump(), R"({"condition":"or"})");
}

TEST(ApiQuery, OperationNamesRoundTripInOrder) {
  EXPECT_EQ(queryOperationName(QueryOperation::equals), "equals");
  EXPECT_EQ(queryOperationName(QueryOperation::isNotNull), "isNotNull");
  // Relies on the enumerators running without gaps from 0 to isNotNull as the last; one added
  // after it would not be covered.
  for (int i = 0; i <= static_cast<int>(QueryOperation::isNotNull); ++i) {
    const auto op = static_cast<QueryOperation>(i);
    EXPECT_EQ(queryOperationFromName(queryOperationName(op)), op);
  }
  // Names are matched with their case.
  EXPECT_FALSE(queryOperationFromName("Equals"));
  EXPECT_EQ(filterConditionFromName("or"), FilterConditionType::or_);
}

}  // namespace
