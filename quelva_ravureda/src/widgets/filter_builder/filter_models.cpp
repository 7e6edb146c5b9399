/*
 * Holds the filter tree behind the builder: conditions, groups that join them with and/or, their
 * JSON form and the query made from them. Incomplete conditions may stay in the tree and are
 * written to JSON, but toFilteringGroup() leaves them out of the query. FilterCondition::isValid()
 * decides what counts as complete, and the query, the description text and the group checks rely
 * on it. Groups handle nested groups by calling themselves, so copying, saving and building go
 * through the tree from top to bottom.
 */
#include "quelva_ravureda/src/widgets/filter_builder/filter_models.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json_raw.h"
#include "quelva_ravureda/i18n/strings_ar.h"
#include "quelva_ravureda/i18n/strings_filter_builder.h"

namespace ravureda {

using filterator::QueryOperation;
using quelva::Json;

namespace {

// Never returns, so callers use the member right after the type check without another branch.
[[noreturn]] void throwFilterTypeError(const char* what, const QString& key, const Json& got) {
  throw quelva::TypeError(QStringLiteral("%1.%2: expected %3, got %4")
                              .arg(QLatin1String("FilterGroup"), key, QLatin1String(what), QLatin1String(got.kindName())));
}

// A JSON null counts as not given; any other kind than a string throws, so a damaged filter is
// reported instead of half read.
std::optional<QString> optionalFilterText(const Json& json, const QString& key) {
  const Json member = json.value(key);
  if (member.isNull()) return std::nullopt;
  if (!member.isString()) throwFilterTypeError("a string", key, member);
  return member.toString();
}

const Json::Raw* filterArrayMember(const Json& json, const QString& key) {
  if (!json.contains(key)) return nullptr;
  const Json member = json.value(key);
  if (member.isNull()) return nullptr;
  if (!member.isArray()) throwFilterTypeError("an array", key, member);
  // Points into the caller's json, not into the local member, which ends with this function. The
  // pointer holds only while that json lives unchanged.
  return &json.raw().at(key.toStdString());
}

void requireFilterObject(const Json& json, const char* what) {
  if (!json.isObject())
    throw quelva::TypeError(QStringLiteral("%1: expected an object, got %2").arg(QLatin1String(what), QLatin1String(json.kindName())));
}

}  // namespace

// With duplicate keys the first entry wins. The result points into fields, so changing that list
// makes it invalid.
const FilterFieldConfig* FilterBuilderConfig::getField(const QString& key) const {
  for (const auto& config : fields)
    if (config.field == key) return &config;
  return nullptr;
}

// The order matters twice: it is the order of the operation menu, and chooseConditionField() falls
// back to the first entry, which is inList for multiSelect and equals for the other types.
QList<QueryOperation> operationsForFieldType(std::optional<FilterFieldType> type) {
  using O = QueryOperation;
  if (!type) return {O::equals, O::notEquals, O::contains, O::inList, O::notIn, O::isNull, O::isNotNull};
  switch (*type) {
    case FilterFieldType::text:
      return {O::equals, O::notEquals, O::contains, O::startsWith, O::endsWith, O::inList, O::notIn, O::isNull, O::isNotNull};
    case FilterFieldType::number:
      return {O::equals,   O::notEquals,   O::greaterThan, O::greaterOrEqual, O::lessThan,
              O::lessOrEqual, O::inList, O::notIn,     O::isNull,        O::isNotNull};
    case FilterFieldType::date:
    case FilterFieldType::dateTime:
      return {O::equals, O::notEquals, O::greaterThan, O::greaterOrEqual, O::lessThan, O::lessOrEqual, O::isNull, O::isNotNull};
    case FilterFieldType::select:
      return {O::equals, O::notEquals, O::inList, O::notIn, O::isNull, O::isNotNull};
    case FilterFieldType::multiSelect:
      return {O::inList, O::notIn, O::isNull, O::isNotNull};
    case FilterFieldType::boolean:
      return {O::equals, O::isNull, O::isNotNull};
  }
  // Reached only by a value outside the enumerators; chooseConditionField() keeps the current
  // operation when it gets an empty list.
  return {};
}

// Decides which member of a condition counts: values for these two, value for the others.
// Validation, JSON, query and editor all ask here, so a new list operation has to be added in this
// place.
bool isListOperation(QueryOperation operation) {
  return operation == QueryOperation::inList || operation == QueryOperation::notIn;
}

QString operationLabel(QueryOperation operation, const Translations& texts) {
  const auto& labels = texts.filterBuilder().operations();
  switch (operation) {
    case QueryOperation::equals: return labels.equals();
    case QueryOperation::notEquals: return labels.notEquals();
    case QueryOperation::greaterThan: return labels.greaterThan();
    case QueryOperation::lessThan: return labels.lessThan();
    case QueryOperation::greaterOrEqual: return labels.greaterOrEqual();
    case QueryOperation::lessOrEqual: return labels.lessOrEqual();
    case QueryOperation::inList: return labels.inList();
    case QueryOperation::notIn: return labels.notIn();
    case QueryOperation::contains: return labels.contains();
    case QueryOperation::startsWith: return labels.startsWith();
    case QueryOperation::endsWith: return labels.endsWith();
    case QueryOperation::isNull: return labels.isNull();
    case QueryOperation::isNotNull: return labels.isNotNull();
    // Operations without a translated label show their plain name.
    default: return filterator::queryOperationName(operation);
  }
}

// A string is given without the quotes its JSON form would have; other kinds use their JSON form,
// so 5 reads "5" and true reads "true".
QString filterValueText(const Json& value) {
  if (value.isString()) return value.toString();
  return value.dumpString();
}

// ---- FilterCondition

bool FilterCondition::isValid() const {
  // Once isValid() holds, field and operation are set, and for a list operation values is too;
  // toApiQueryFilter() and toString() dereference them on that ground.
  if (!field || !operation) return false;
  if (*operation == QueryOperation::isNull || *operation == QueryOperation::isNotNull) return true;
  if (isListOperation(*operation)) return values && !values->isEmpty();
  // Blanks alone do not count as a value, while the number 0 does, since its text is "0".
  return value && !filterValueText(*value).trimmed().isEmpty();
}

std::shared_ptr<FilterCondition> FilterCondition::copy() const { return std::make_shared<FilterCondition>(*this); }

// Writes incomplete conditions as well and leaves out what is unset, so an unfinished row survives
// saving. At most one of "values" and "value" is written, chosen by the operation.
Json FilterCondition::toJson() const {
  Json json = Json::object();
  if (field) json.set(QStringLiteral("field"), *field);
  if (operation) json.set(QStringLiteral("operation"), filterator::queryOperationName(*operation));
  if (operation && isListOperation(*operation) && values) {
    Json list = Json::array();
    for (const auto& element : *values) list.append(element);
    json.set(QStringLiteral("values"), std::move(list));
  } else if (value) {
    json.set(QStringLiteral("value"), *value);
  }
  return json;
}

std::shared_ptr<FilterCondition> FilterCondition::fromJson(const Json& json) {
  requireFilterObject(json, "FilterCondition");
  auto condition = std::make_shared<FilterCondition>();
  // A name that is not known becomes equals, while a missing one leaves the operation unset and
  // the condition incomplete.
  if (const auto name = optionalFilterText(json, QStringLiteral("operation")))
    condition->operation = filterator::queryOperationFromName(*name).value_or(QueryOperation::equals);
  if (json.contains(QStringLiteral("value"))) {
    const Json value = json.value(QStringLiteral("value"));
    // An explicit null is treated as no value; stored as one, it would read as the text "null" and
    // pass for a filled-in value.
    if (!value.isNull()) condition->value = value;
  }
  if (const auto* list = filterArrayMember(json, QStringLiteral("values"))) {
    QList<Json> values;
    values.reserve(static_cast<qsizetype>(list->size()));
    for (const auto& element : *list) values.append(Json(element));
    condition->values = std::move(values);
  }
  condition->field = optionalFilterText(json, QStringLiteral("field"));
  return condition;
}

std::shared_ptr<const filterator::ApiQueryFilter> FilterCondition::toApiQueryFilter() const {
  if (!isValid()) return nullptr;
  if (isListOperation(*operation)) {
    // List elements are sent as texts, so the number 5 goes out as "5"; a single value keeps its
    // JSON kind.
    QList<filterator::JsonValue> texts;
    texts.reserve(values->size());
    for (const auto& element : *values) texts.append(filterValueText(element).toStdString());
    return std::make_shared<const filterator::ApiQueryFilter>(*field, *operation, std::nullopt, std::move(texts));
  }
  std::optional<filterator::JsonValue> raw;
  // The null tests are valid without a value, so raw may stay empty.
  if (value) raw = value->raw();
  return std::make_shared<const filterator::ApiQueryFilter>(*field, *operation, std::move(raw));
}

QString FilterCondition::toString() const {
  if (!isValid()) return QStringLiteral("Invalid condition");
  QString shown;
  if (isListOperation(*operation)) {
    QStringList texts;
    for (const auto& element : *values) texts.append(filterValueText(element));
    shown = texts.join(QStringLiteral(", "));
  } else if (value) {
    shown = filterValueText(*value);
  } else {
    shown = QStringLiteral("null");
  }
  // The three texts are filled in by one call: chained calls would replace a "%2" that happens to
  // stand in the field name.
  return QStringLiteral("%1 %2 %3").arg(*field, filterator::queryOperationName(*operation), shown);
}

// ---- FilterGroup

bool FilterGroup::hasValidConditions() const {
  // Looks at its own conditions before descending and stops at the first valid one. An empty
  // group, or one holding only empty groups, gives false.
  for (const auto& condition : filters)
    if (condition->isValid()) return true;
  for (const auto& group : groups)
    if (group->hasValidConditions()) return true;
  return false;
}

// Conditions and groups are held by shared pointers, so copying the lists alone would leave both
// trees editing the same objects; each level is copied anew instead.
std::shared_ptr<FilterGroup> FilterGroup::copy() const {
  auto out = std::make_shared<FilterGroup>(isAnd);
  out->filters.reserve(filters.size());
  for (const auto& condition : filters) out->filters.append(condition->copy());
  out->groups.reserve(groups.size());
  for (const auto& group : groups) out->groups.append(group->copy());
  return out;
}

Json FilterGroup::toJson() const {
  Json json = Json::object();
  json.set(QStringLiteral("condition"), isAnd ? QStringLiteral("and") : QStringLiteral("or"));
  // Empty lists are left out, and fromJson() reads a missing list as empty, so an empty and-group
  // is just its "condition" entry.
  if (!filters.isEmpty()) {
    Json list = Json::array();
    for (const auto& condition : filters) list.append(condition->toJson());
    json.set(QStringLiteral("filters"), std::move(list));
  }
  if (!groups.isEmpty()) {
    Json list = Json::array();
    for (const auto& group : groups) list.append(group->toJson());
    json.set(QStringLiteral("groups"), std::move(list));
  }
  return json;
}

std::shared_ptr<FilterGroup> FilterGroup::fromJson(const Json& json) {
  requireFilterObject(json, "FilterGroup");
  // A missing condition means "and"; with a given text, only exactly "and" makes an and-group, and
  // anything else an or-group.
  const QString condition = optionalFilterText(json, QStringLiteral("condition")).value_or(QStringLiteral("and"));
  auto group = std::make_shared<FilterGroup>(condition == u"and");
  if (const auto* list = filterArrayMember(json, QStringLiteral("filters")))
    for (const auto& element : *list) group->filters.append(FilterCondition::fromJson(Json(element)));
  if (const auto* list = filterArrayMember(json, QStringLiteral("groups")))
    for (const auto& element : *list) group->groups.append(FilterGroup::fromJson(Json(element)));
  return group;
}

// Drops whatever would add nothing: with one complete condition, one blank one and a nested group
// of blanks, the result has one filter and no nested group. Called on a group without a valid
// condition it gives an empty group, which buildFilterQuery() rules out for the root and the test
// below for nested ones.
std::shared_ptr<const filterator::ApiQueryFilteringGroup> FilterGroup::toFilteringGroup() const {
  filterator::FilterList kept;
  for (const auto& condition : filters)
    if (auto filter = condition->toApiQueryFilter()) kept.append(std::move(filter));
  filterator::GroupList nested;
  for (const auto& group : groups)
    if (group->hasValidConditions()) nested.append(group->toFilteringGroup());
  return isAnd ? filterator::and_(std::move(kept), std::move(nested)) : filterator::or_(std::move(kept), std::move(nested));
}

// None means there is nothing to filter by, which keeps a query with an empty filter tree from
// being built.
std::optional<filterator::ApiQuery> buildFilterQuery(const FilterGroup& root) {
  if (root.isEmpty() || !root.hasValidConditions()) return std::nullopt;
  return filterator::ApiQuery(root.toFilteringGroup());
}

}  // namespace ravureda
