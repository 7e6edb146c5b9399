#pragma once
// The data model of every advanced filter: a tree of condition groups that
// the filter builder edits in place, the field configuration a list screen
// hands to it, and the turn of a finished tree into a list query.
//
// Trees are shared by pointer while a builder edits them: each row of the
// editor follows its own condition object, so removing a row never hands its
// value to the row below.

#include "filterator/src/core/api_query.h"
#include "quelva/core/json.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace ravureda {

class Translations;

using filterator::QueryOperation;

// Chooses the value input and the operations offered; never stored or sent.
enum class FilterFieldType { text, number, date, dateTime, select, multiSelect, boolean };

struct FilterFieldOption {
  QString value;  // written into conditions and sent
  QString label;  // shown
  bool operator==(const FilterFieldOption&) const = default;
};

struct FilterFieldConfig {
  QString field;  // the API field name conditions store
  QString label;
  QIcon icon;
  FilterFieldType type = FilterFieldType::text;
  std::optional<QList<FilterFieldOption>> options;
};

struct FilterBuilderConfig {
  QList<FilterFieldConfig> fields;  // in field-menu order
  int maxDepth = 0;                 // 0: "Add Group" everywhere

  // The first field of that key, or none.
  [[nodiscard]] const FilterFieldConfig* getField(const QString& key) const;
};

// The operations a field of `type` offers, in menu order; none (no field, or
// a key the configuration lacks) gives the general set.
[[nodiscard]] QList<QueryOperation> operationsForFieldType(std::optional<FilterFieldType> type);
// inList and notIn hold `values`; every other operation holds `value`.
[[nodiscard]] bool isListOperation(QueryOperation operation);
// The shown label; operations the editor never offers show their wire name.
[[nodiscard]] QString operationLabel(QueryOperation operation, const Translations& texts);
// The text form of a filter value: a text as it is, anything else as its JSON.
[[nodiscard]] QString filterValueText(const quelva::Json& value);

class FilterCondition {
 public:
  std::optional<QString> field;
  std::optional<QueryOperation> operation;
  std::optional<quelva::Json> value;        // the editor always stores text
  std::optional<QList<quelva::Json>> values;  // inList and notIn

  [[nodiscard]] bool isValid() const;
  [[nodiscard]] std::shared_ptr<FilterCondition> copy() const;
  [[nodiscard]] quelva::Json toJson() const;
  // Tolerant: an operation name that matches none reads as equals. Throws
  // quelva::TypeError on a member of the wrong type.
  [[nodiscard]] static std::shared_ptr<FilterCondition> fromJson(const quelva::Json& json);
  // None when not valid.
  [[nodiscard]] std::shared_ptr<const filterator::ApiQueryFilter> toApiQueryFilter() const;
  // "Invalid condition", or "field operation value".
  [[nodiscard]] QString toString() const;
};

class FilterGroup {
 public:
  explicit FilterGroup(bool isAnd = true) : isAnd(isAnd) {}

  bool isAnd;
  QList<std::shared_ptr<FilterCondition>> filters;
  QList<std::shared_ptr<FilterGroup>> groups;

  // No conditions and no nested groups, valid or not.
  [[nodiscard]] bool isEmpty() const { return filters.isEmpty() && groups.isEmpty(); }
  [[nodiscard]] bool hasValidConditions() const;
  [[nodiscard]] std::shared_ptr<FilterGroup> copy() const;
  [[nodiscard]] quelva::Json toJson() const;
  // Missing "condition" reads as AND, any text but "and" as OR. Throws
  // quelva::TypeError on a member of the wrong type.
  [[nodiscard]] static std::shared_ptr<FilterGroup> fromJson(const quelva::Json& json);
  // Invalid conditions and groups without a valid condition are dropped.
  [[nodiscard]] std::shared_ptr<const filterator::ApiQueryFilteringGroup> toFilteringGroup() const;
};

// The query of a tree: none when the root is empty or holds no valid condition.
[[nodiscard]] std::optional<filterator::ApiQuery> buildFilterQuery(const FilterGroup& root);

struct FilterBuilderResult {
  QString name;  // trimmed
  filterator::ApiQuery query;
};

}  // namespace ravureda
