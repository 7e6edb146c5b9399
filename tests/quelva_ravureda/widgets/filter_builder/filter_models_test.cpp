/*
 * Checks the data side of the filters without any widgets: conditions and groups, the query built
 * from them, and the saved filter and request parameters that carry it. A tree has two JSON forms:
 * the editor's form keeps unfinished parts, while the query form leaves out invalid conditions and
 * the groups they empty. The query form becomes a saved filter, whose text then travels as one
 * request parameter. Most checks compare compact JSON text, so the order of the keys written
 * counts as well.
 */
#include "quelva_ravureda/src/widgets/filter_builder/filter_models.h"

#include "quelva/core/format_error.h"
#include "quelva_ravureda/src/core/resource/saved_filter.h"
#include "quelva_ravureda/src/core/resource/resource_filters.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {


// The defaults leave value and values absent, which differs from an empty list. No check is made,
// so the tests can also build invalid conditions.
std::shared_ptr<FilterCondition> makeCondition(std::optional<QString> field, std::optional<QueryOperation> operation,
                                               std::optional<quelva::Json> value = std::nullopt,
                                               std::optional<QList<quelva::Json>> values = std::nullopt) {
  auto condition = std::make_shared<FilterCondition>();
  condition->field = std::move(field);
  condition->operation = operation;
  condition->value = std::move(value);
  condition->values = std::move(values);
  return condition;
}

QString compact(const quelva::Json& json) { return json.dumpString(); }

// Two of the three conditions must vanish: total has a value of blanks, and source has none at
// all. The "or" group then holds nothing and goes too.
TEST(FilterModels, AndRootWithInvalidConditionAndEmptyOrGroupSendsOnlyTheValidCondition) {
  FilterGroup root(true);
  root.filters.append(makeCondition(QStringLiteral("status"), QueryOperation::inList, std::nullopt,
                                    QList<quelva::Json>{quelva::Json("pending"), quelva::Json("accepted")}));
  root.filters.append(makeCondition(QStringLiteral("total"), QueryOperation::greaterThan, quelva::Json("  ")));
  auto nested = std::make_shared<FilterGroup>(false);
  nested->filters.append(makeCondition(QStringLiteral("source"), QueryOperation::equals));
  root.groups.append(nested);

  const auto query = buildFilterQuery(root);
  ASSERT_TRUE(query);
  const SavedFilter saved = SavedFilter::fromApiQuery(QStringLiteral("Open"), *query);
  EXPECT_EQ(saved.queryText(),
            QStringLiteral(R"({"filtering":{"condition":"and","filters":[{"field":"status","operation":"inList",)"
                           R"("values":["pending","accepted"]}]}})"));
  EXPECT_EQ(saved.id().size(), 24);
  // A new id is made per call, so the same name and query saved twice give two different filters.
  EXPECT_NE(SavedFilter::fromApiQuery(QStringLiteral("Open"), *query).id(), saved.id());
  const quelva::Json params = ResourceFilters(QString(), saved).toQueryParams();
  EXPECT_EQ(params.keys(), QStringList{QStringLiteral("filterator")});
  // The parameter is the filter's query text unchanged, not a second rendering that could differ
  // from it.
  EXPECT_EQ(params.value(QStringLiteral("filterator")).toString(), saved.queryText());
}

// Validity and the sent form are checked side by side: an invalid condition yields no filter, a
// valid one yields exactly the JSON in its row.
TEST(FilterModels, ValidityAndTheValueThatIsSent) {
  struct Row {
    const char* name;
    std::shared_ptr<FilterCondition> condition;
    bool valid;
    const char* filterJson;  // what the query carries, "" when left out
  };
  // isNull needs no value, yet an old one is still sent along. List elements turn into texts, 3 to
  // "3" and true to "true", while a single number such as 5 stays a number.
  const Row rows[] = {
      {"no field", makeCondition(std::nullopt, QueryOperation::equals, quelva::Json("x")), false, ""},
      {"no operation", makeCondition(QStringLiteral("a"), std::nullopt, quelva::Json("x")), false, ""},
      {"blank value", makeCondition(QStringLiteral("a"), QueryOperation::equals, quelva::Json(" ")), false, ""},
      {"empty list", makeCondition(QStringLiteral("a"), QueryOperation::inList, std::nullopt, QList<quelva::Json>{}), false, ""},
      {"isNull keeps an old value", makeCondition(QStringLiteral("a"), QueryOperation::isNull, quelva::Json("x")), true,
       R"({"field":"a","operation":"isNull","value":"x"})"},
      {"list values become texts",
       makeCondition(QStringLiteral("a"), QueryOperation::notIn, std::nullopt, QList<quelva::Json>{quelva::Json(3), quelva::Json(true)}), true,
       R"({"field":"a","operation":"notIn","values":["3","true"]})"},
      {"number value unchanged", makeCondition(QStringLiteral("a"), QueryOperation::lessThan, quelva::Json(5)), true,
       R"({"field":"a","operation":"lessThan","value":5})"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.condition->isValid(), row.valid);
    const auto filter = row.condition->toApiQueryFilter();
    EXPECT_EQ(filter ? compact(quelva::Json(filter->toJson())) : QString(), QString::fromUtf8(row.filterJson));
  }
  // The editor's own form keeps an empty list, and the invalid text form.
  const auto empty = makeCondition(QStringLiteral("a"), QueryOperation::inList, std::nullopt, QList<quelva::Json>{});
  EXPECT_EQ(compact(empty->toJson()), QStringLiteral(R"({"field":"a","operation":"inList","values":[]})"));
  EXPECT_EQ(empty->toString(), QStringLiteral("Invalid condition"));
  EXPECT_EQ(makeCondition(QStringLiteral("a"), QueryOperation::inList, std::nullopt, QList<quelva::Json>{quelva::Json("x"), quelva::Json("y")})
                ->toString(),
            QStringLiteral("a inList x, y"));
}

TEST(FilterModels, GroupsRoundTripAndQueriesDropGroupsWithoutAValidCondition) {
  // The first nested group has a contains condition without a value. It survives the round trip
  // through the editor's form, but in the query form the condition and its group are dropped,
  // leaving two of the three conditions.
  const quelva::Json json = quelva::Json::parse(QStringLiteral(
      R"({"condition":"or","filters":[{"field":"a","operation":"equals","value":"1"}],)"
      R"("groups":[{"condition":"and","filters":[{"field":"b","operation":"contains"}]},)"
      R"({"condition":"and","filters":[{"field":"c","operation":"isNotNull"}]}]})"));
  const auto group = FilterGroup::fromJson(json);
  EXPECT_FALSE(group->isAnd);
  EXPECT_EQ(compact(group->toJson()), compact(json));
  EXPECT_EQ(compact(quelva::Json(group->toFilteringGroup()->toJson())),
            QStringLiteral(R"({"condition":"or","filters":[{"field":"a","operation":"equals","value":"1"}],)"
                           R"("groups":[{"condition":"and","filters":[{"field":"c","operation":"isNotNull"}]}]})"));

  // The copy is deep: editing it leaves the original as it was.
  const auto copy = group->copy();
  // Changes a condition two levels down as well as the top list, since a shallow copy would share
  // the nested objects with the original.
  copy->groups[0]->filters[0]->value = quelva::Json("x");
  copy->filters.clear();
  EXPECT_EQ(compact(group->toJson()), compact(json));

  // A lone valid condition deep down is enough; the root then holds only a group.
  FilterGroup root;
  root.groups.append(std::make_shared<FilterGroup>());
  // isEmpty looks at what the group holds, not at whether it is valid: an empty child group makes
  // the root non-empty, yet there is no query to build. Callers need both answers.
  EXPECT_FALSE(root.isEmpty());
  EXPECT_FALSE(buildFilterQuery(root));
  root.groups[0]->filters.append(makeCondition(QStringLiteral("a"), QueryOperation::isNull));
  ASSERT_TRUE(buildFilterQuery(root));
  EXPECT_EQ(compact(quelva::Json(buildFilterQuery(root)->toJson())),
            QStringLiteral(R"({"filtering":{"condition":"and","groups":[{"condition":"and","filters":[{"field":"a","operation":"isNull"}]}]}})"));
  // Empty lists are left out of a group's JSON, so a new group writes its "and" and nothing else.
  EXPECT_EQ(compact(FilterGroup().toJson()), QStringLiteral(R"({"condition":"and"})"));
}

// An unknown operation name reads as equals and a missing field stays absent, but a value of the
// wrong JSON kind throws.
TEST(FilterModels, ReadersAreTolerantOfNamesAndStrictOfKinds) {
  const auto condition = FilterCondition::fromJson(quelva::Json::parse(QStringLiteral(R"({"operation":"between"})")));
  EXPECT_EQ(condition->operation, QueryOperation::equals);
  EXPECT_FALSE(condition->field);
  // The name is matched by case: "AND" is not "and" and so reads as "or", while a missing
  // condition means "and".
  EXPECT_TRUE(FilterGroup::fromJson(quelva::Json::parse(QStringLiteral(R"({"condition":"AND"})")))->isAnd == false);
  EXPECT_TRUE(FilterGroup::fromJson(quelva::Json::object())->isAnd);
  // An object in place of a list, a number or a text in place of an object, and a number in place
  // of a name are all refused.
  for (const char* bad : {R"({"filters":{}})", R"({"filters":[1]})", R"({"groups":["x"]})", R"({"condition":1})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW((void)FilterGroup::fromJson(quelva::Json::parse(QString::fromUtf8(bad))), quelva::TypeError);
  }
}

TEST(FilterModels, SavedFiltersReadStrictlyAndCompareListsInOrder) {
  const QString text = QStringLiteral(
      R"([{"id":"a1","name":"N","queryJson":{"filtering":{"condition":"and","filters":[{"field":"x"},{"field":"y"}]}}}])");
  const QList<SavedFilter> list = SavedFilter::listFromJsonText(text);
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(SavedFilter::listToJsonText(list), text);
  // The order of a list is part of its meaning here, so x, y and y, x differ. The order of an
  // object's keys is not, as the next filter shows.
  const SavedFilter reordered(QStringLiteral("a1"), QStringLiteral("N"),
                              quelva::Json::parse(QStringLiteral(R"({"filtering":{"filters":[{"field":"y"},{"field":"x"}],"condition":"and"}})")));
  EXPECT_NE(list[0], reordered);
  const SavedFilter sameKeysOtherOrder(
      QStringLiteral("a1"), QStringLiteral("N"),
      quelva::Json::parse(QStringLiteral(R"({"filtering":{"filters":[{"field":"x"},{"field":"y"}],"condition":"and"}})")));
  EXPECT_EQ(list[0], sameKeysOtherOrder);
  // Equal filters must hash alike, or a hash set or map would hold both. The hash may therefore
  // not depend on the order of the keys.
  EXPECT_EQ(qHash(list[0]), qHash(sameKeysOtherOrder));
  // A missing id, a list as the query, an object at the top and broken JSON all end in the same
  // format error, unlike the group reader's type error.
  for (const char* bad : {R"([{"name":"N","queryJson":{}}])", R"([{"id":"a","name":"N","queryJson":[]}])", R"({})", "[{"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW((void)SavedFilter::listFromJsonText(QString::fromUtf8(bad)), quelva::FormatException);
  }
}

TEST(FilterModels, ResourceFiltersParameters) {
  EXPECT_EQ(ResourceFilters(QString(), std::nullopt).toQueryParams().size(), 0);
  const ResourceFilters search = ResourceFilters().copyWith(QStringLiteral("caftan"));
  EXPECT_EQ(search.toQueryParams().dumpString(), QStringLiteral(R"({"q":"caftan"})"));
  const SavedFilter saved(QStringLiteral("s"), QStringLiteral("S"), quelva::Json::parse(QStringLiteral(R"({"filtering":{"condition":"or"}})")));
  // Passing nullopt for the search keeps the old one instead of clearing it, so both parameters
  // are present in the end.
  const ResourceFilters both = search.copyWith(std::nullopt, saved);
  EXPECT_EQ(both.searchQuery(), QStringLiteral("caftan"));
  // The query goes in as text inside the outer JSON, which is why its quotes are escaped.
  EXPECT_EQ(both.toQueryParams().dumpString(), QStringLiteral(R"({"q":"caftan","filterator":"{\"filtering\":{\"condition\":\"or\"}}"})"));
}

TEST(FilterModels, OperationsOfferedPerFieldType) {
  using O = QueryOperation;
  // Lists are compared in order, so these two checks fix the sequence of the operations as well as
  // the choice.
  EXPECT_EQ(operationsForFieldType(FilterFieldType::boolean), (QList<O>{O::equals, O::isNull, O::isNotNull}));
  EXPECT_EQ(operationsForFieldType(FilterFieldType::multiSelect), (QList<O>{O::inList, O::notIn, O::isNull, O::isNotNull}));
  // Without a field type there is still a general set of seven operations to offer.
  EXPECT_EQ(operationsForFieldType(std::nullopt).size(), 7);
  EXPECT_FALSE(operationsForFieldType(FilterFieldType::date).contains(O::inList));
}

}  // namespace
}  // namespace ravureda
