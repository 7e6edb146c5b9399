#pragma once
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace filterator {

using JsonValue = nlohmann::ordered_json;

// Written to JSON as its name; the server gives each its meaning.
enum class QueryOperation {
  equals, notEquals, greaterThan, lessThan, greaterOrEqual, lessOrEqual, inList, notIn, any, all,
  contains, containsAny, containsAll, notContains, startsWith, endsWith, length, indexOf, substring,
  toLower, toUpper, like, search, datePart, mathOp, isNull, isNotNull,
};

// How a group joins its members: "and" needs every one, "or" at least one.
enum class FilterConditionType { and_, or_ };

[[nodiscard]] QString queryOperationName(QueryOperation operation);
// The operation of that exact name, or nothing.
[[nodiscard]] std::optional<QueryOperation> queryOperationFromName(const QString& name);
[[nodiscard]] QString filterConditionName(FilterConditionType condition);
[[nodiscard]] std::optional<FilterConditionType> filterConditionFromName(const QString& name);

class IApiQueryFilter {
 public:
  virtual ~IApiQueryFilter() = default;
  [[nodiscard]] virtual QString field() const = 0;
  [[nodiscard]] virtual QueryOperation operation() const = 0;
  [[nodiscard]] virtual std::optional<JsonValue> value() const = 0;
  [[nodiscard]] virtual std::optional<QList<JsonValue>> values() const = 0;
  // "field", "operation", then "value" when present and "values" when present
  // and not empty.
  [[nodiscard]] virtual JsonValue toJson() const;
};

class IApiQueryFilteringGroup {
 public:
  virtual ~IApiQueryFilteringGroup() = default;
  [[nodiscard]] virtual FilterConditionType condition() const = 0;
  [[nodiscard]] virtual QList<std::shared_ptr<const IApiQueryFilter>> filters() const = 0;
  [[nodiscard]] virtual QList<std::shared_ptr<const IApiQueryFilteringGroup>> groups() const = 0;
  // "condition", then "filters" and "groups" each only when not empty.
  [[nodiscard]] virtual JsonValue toJson() const;
};

using FilterList = QList<std::shared_ptr<const IApiQueryFilter>>;
using GroupList = QList<std::shared_ptr<const IApiQueryFilteringGroup>>;

class ApiQueryFilter final : public IApiQueryFilter {
 public:
  ApiQueryFilter(QString field, QueryOperation operation, std::optional<JsonValue> value = std::nullopt,
                 std::optional<QList<JsonValue>> values = std::nullopt)
      : field_(std::move(field)), operation_(operation), value_(std::move(value)), values_(std::move(values)) {}

  [[nodiscard]] QString field() const override { return field_; }
  [[nodiscard]] QueryOperation operation() const override { return operation_; }
  [[nodiscard]] std::optional<JsonValue> value() const override { return value_; }
  [[nodiscard]] std::optional<QList<JsonValue>> values() const override { return values_; }

 private:
  QString field_;
  QueryOperation operation_;
  std::optional<JsonValue> value_;
  std::optional<QList<JsonValue>> values_;
};

class ApiQueryFilteringGroup final : public IApiQueryFilteringGroup {
 public:
  ApiQueryFilteringGroup(FilterConditionType condition, FilterList filters = {}, GroupList groups = {})
      : condition_(condition), filters_(std::move(filters)), groups_(std::move(groups)) {}

  [[nodiscard]] FilterConditionType condition() const override { return condition_; }
  [[nodiscard]] FilterList filters() const override { return filters_; }
  [[nodiscard]] GroupList groups() const override { return groups_; }

 private:
  FilterConditionType condition_;
  FilterList filters_;
  GroupList groups_;
};

// A list query: one filtering group.
class ApiQuery {
 public:
  explicit ApiQuery(std::shared_ptr<const IApiQueryFilteringGroup> filtering) : filtering_(std::move(filtering)) {}

  [[nodiscard]] const std::shared_ptr<const IApiQueryFilteringGroup>& filtering() const noexcept { return filtering_; }
  // {"filtering": group}; list requests send its text in the "filterator" parameter.
  [[nodiscard]] JsonValue toJson() const;

 private:
  std::shared_ptr<const IApiQueryFilteringGroup> filtering_;
};

// A group of condition "or" over the filters and groups.
[[nodiscard]] std::shared_ptr<const ApiQueryFilteringGroup> or_(FilterList filters, GroupList groups);
// A group of condition "and"; no groups when none are given.
[[nodiscard]] std::shared_ptr<const ApiQueryFilteringGroup> and_(FilterList filters, GroupList groups = {});

}  // namespace filterator
