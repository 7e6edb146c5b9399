/*
 * Turns a tree of filters into JSON and maps operations and conditions to and from their names.
 * ApiQuery::toJson starts at the root group, which recurses through nested groups and asks each
 * filter for its object; every level hands its result up to its parent. Keys keep the order in
 * which they are assigned, because JsonValue is an ordered_json.
 */
#include "filterator/src/core/api_query.h"

#include <array>

namespace filterator {

namespace {

// Indexed by the enum's integer value, so the order must match QueryOperation exactly: inList is 6
// and reads entry 6. A new operation needs its name at the same position here.
constexpr std::array<const char*, 27> kOperationNames = {
    "equals",      "notEquals",   "greaterThan", "lessThan",   "greaterOrEqual", "lessOrEqual", "inList",
    "notIn",       "any",         "all",         "contains",   "containsAny",    "containsAll", "notContains",
    "startsWith",  "endsWith",    "length",      "indexOf",    "substring",      "toLower",     "toUpper",
    "like",        "search",      "datePart",    "mathOp",     "isNull",         "isNotNull",
};

}  // namespace

QString queryOperationName(QueryOperation operation) {
  // at() throws std::out_of_range for a value cast from outside the enum's range.
  return QString::fromLatin1(kOperationNames.at(static_cast<std::size_t>(operation)));
}

std::optional<QueryOperation> queryOperationFromName(const QString& name) {
  // The comparison is case-sensitive, so "Equals" matches no entry and gives nullopt.
  for (std::size_t i = 0; i < kOperationNames.size(); ++i)
    if (name == QLatin1String(kOperationNames[i])) return static_cast<QueryOperation>(i);
  return std::nullopt;
}

QString filterConditionName(FilterConditionType condition) {
  return condition == FilterConditionType::and_ ? QStringLiteral("and") : QStringLiteral("or");
}

std::optional<FilterConditionType> filterConditionFromName(const QString& name) {
  if (name == u"and") return FilterConditionType::and_;
  if (name == u"or") return FilterConditionType::or_;
  return std::nullopt;
}

JsonValue IApiQueryFilter::toJson() const {
  JsonValue json = JsonValue::object();
  json["field"] = field().toStdString();
  json["operation"] = queryOperationName(operation()).toStdString();
  // An optional that holds JSON null is still written, as "value": null; only nullopt drops the
  // key.
  if (const auto v = value()) json["value"] = *v;
  if (const auto vs = values(); vs && !vs->isEmpty()) {
    JsonValue list = JsonValue::array();
    for (const auto& element : *vs) list.push_back(element);
    json["values"] = std::move(list);
  }
  return json;
}

JsonValue IApiQueryFilteringGroup::toJson() const {
  JsonValue json = JsonValue::object();
  json["condition"] = filterConditionName(condition()).toStdString();
  if (const auto fs = filters(); !fs.isEmpty()) {
    JsonValue list = JsonValue::array();
    for (const auto& filter : fs) list.push_back(filter->toJson());
    json["filters"] = std::move(list);
  }
  if (const auto gs = groups(); !gs.isEmpty()) {
    JsonValue list = JsonValue::array();
    for (const auto& group : gs) list.push_back(group->toJson());
    json["groups"] = std::move(list);
  }
  return json;
}

JsonValue ApiQuery::toJson() const {
  JsonValue json = JsonValue::object();
  // A null root still yields the key, as {"filtering": {}}.
  json["filtering"] = filtering_ ? filtering_->toJson() : JsonValue::object();
  return json;
}

std::shared_ptr<const ApiQueryFilteringGroup> or_(FilterList filters, GroupList groups) {
  return std::make_shared<const ApiQueryFilteringGroup>(FilterConditionType::or_, std::move(filters), std::move(groups));
}

std::shared_ptr<const ApiQueryFilteringGroup> and_(FilterList filters, GroupList groups) {
  return std::make_shared<const ApiQueryFilteringGroup>(FilterConditionType::and_, std::move(filters), std::move(groups));
}

}  // namespace filterator
