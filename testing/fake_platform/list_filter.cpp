/*
 * Decides whether a JSON record passes a nested filter query, and says beforehand whether the
 * query can be evaluated. filteratorProblem() walks the groups and reports the first thing it
 * cannot handle; matchesFilterator() walks them again for one record and does not repeat those
 * checks. Callers therefore need to run the check first. A group combines the results of its
 * filters and subgroups, and a filter resolves its dotted field before comparing.
 */
#include "testing/fake_platform/list_filter.h"

#include <QRegularExpression>
#include <QStringList>

#include <set>

namespace fake_platform {

namespace {

// Keep this set in step with matchesFilter(): an operation listed here but not handled there
// passes the check and then matches no record.
const std::set<std::string>& supportedOperations() {
  static const std::set<std::string> operations{
      "equals",   "notEquals",  "greaterThan", "lessThan", "greaterOrEqual", "lessOrEqual", "inList",
      "notIn",    "contains",   "notContains", "startsWith", "endsWith",     "like",        "search",
      "isNull",   "isNotNull",  "any",         "all",      "containsAny",    "containsAll"};
  return operations;
}

// Follows a dotted path through nested objects. For "customer.phone" the dot is at 8, so the first
// part is "customer" and the next starts at 9. Arrays are not entered. The result points into
// `record` and is valid only as long as that is; null means that a step is missing.
const Json* member(const Json& record, const std::string& path) {
  const Json* current = &record;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = path.find('.', start);
    const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!current->is_object() || !current->contains(part)) return nullptr;
    current = &(*current)[part];
    if (dot == std::string::npos) return current;
    start = dot + 1;
  }
}

// A string is taken raw because dump() would wrap it in quotes, and "5" would then differ in text
// from the number 5.
QString text(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return QString::fromStdString(value.dump());
}

// Numbers compare as numbers; everything else by its text (ISO dates sort
// correctly as text).
int compare(const Json& a, const Json& b) {
  // Both sides must be numbers for this branch: 10 against 9 gives 1, but 10 against the text "9"
  // is compared as text and gives -1, since "1" sorts before "9".
  if (a.is_number() && b.is_number()) {
    const double x = a.get<double>(), y = b.get<double>();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return QString::compare(text(a), text(b));
}

bool same(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) return compare(a, b) == 0;
  // When just one side is a string the texts decide, so a record's number 5 equals a query's "5".
  if (a.is_string() != b.is_string()) return text(a) == text(b);
  return a == b;
}

bool inValues(const Json& value, const Json& values) {
  if (!values.is_array()) return false;
  for (const Json& candidate : values) {
    if (same(value, candidate)) return true;
  }
  return false;
}

bool matchesFilter(const Json& record, const Json& filter) {
  const std::string field = filter.value("field", "");
  const std::string op = filter.value("operation", "");
  const Json* found = member(record, field);
  // A missing field and a stored null are treated alike from here on.
  const Json value = found ? *found : Json(nullptr);
  const Json wanted = filter.value("value", Json(nullptr));
  const Json values = filter.value("values", Json::array());
  if (op == "isNull") return value.is_null();
  if (op == "isNotNull") return !value.is_null();
  if (op == "equals") return same(value, wanted);
  if (op == "notEquals") return !same(value, wanted);
  if (op == "inList") return inValues(value, values);
  if (op == "notIn") return !inValues(value, values);
  // The operations above give a missing value a meaning: notEquals "x" passes for it. The ones
  // below do not, and without this line a null would be compared as the text "null".
  if (value.is_null()) return false;
  if (op == "greaterThan") return compare(value, wanted) > 0;
  if (op == "lessThan") return compare(value, wanted) < 0;
  if (op == "greaterOrEqual") return compare(value, wanted) >= 0;
  if (op == "lessOrEqual") return compare(value, wanted) <= 0;
  if (value.is_array()) {
    // A filter may carry one wanted value or a list; a single one becomes a list of one, so that
    // the counting below serves both.
    const Json& wantedList = values.empty() ? Json::array({wanted}) : values;
    std::size_t hits = 0;
    // Counts the wanted values found in the record's array. For ["red","blue"] and wanted
    // ["red","green"] there is 1 hit of 2: containsAny passes, containsAll and notContains fail.
    for (const Json& w : wantedList) hits += inValues(w, value) ? 1 : 0;
    if (op == "contains" || op == "any" || op == "containsAny") return hits > 0;
    if (op == "all" || op == "containsAll") return hits == wantedList.size();
    if (op == "notContains") return hits == 0;
    return false;
  }
  const QString haystack = text(value);
  const QString needle = text(wanted);
  if (op == "contains") return haystack.contains(needle);
  if (op == "notContains") return !haystack.contains(needle);
  // Unlike contains, search ignores case.
  if (op == "search") return haystack.contains(needle, Qt::CaseInsensitive);
  if (op == "startsWith") return haystack.startsWith(needle);
  if (op == "endsWith") return haystack.endsWith(needle);
  if (op == "like") {
    QString pattern = QRegularExpression::escape(needle);
    pattern.replace(QLatin1String("%"), QLatin1String(".*")).replace(QLatin1String("_"), QLatin1String("."));
    return QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$"),
                              QRegularExpression::CaseInsensitiveOption)
        .match(haystack)
        .hasMatch();
  }
  return false;
}

bool matchesGroup(const Json& record, const Json& group) {
  const bool any = group.value("condition", "and") == "or";
  bool sawMember = false;
  for (const Json& filter : group.value("filters", Json::array())) {
    sawMember = true;
    // One test stops both kinds of group early: an "or" ends at the first member that passes, an
    // "and" at the first that fails. Reaching the end means that no member decided it, so an "and"
    // passes and an "or" with members fails.
    if (matchesFilter(record, filter) == any) return any;
  }
  for (const Json& sub : group.value("groups", Json::array())) {
    sawMember = true;
    if (matchesGroup(record, sub) == any) return any;
  }
  // An empty group constrains nothing.
  return !any || !sawMember;
}

std::optional<QString> groupProblem(const Json& group) {
  // This comes first because value() throws on anything that is not an object.
  if (!group.is_object()) return QStringLiteral("a filtering group must be an object");
  const Json condition = group.value("condition", Json("and"));
  if (condition != "and" && condition != "or") return QStringLiteral("unknown condition %1").arg(text(condition));
  const Json filters = group.value("filters", Json::array());
  const Json groups = group.value("groups", Json::array());
  if (!filters.is_array() || !groups.is_array()) return QStringLiteral("filters and groups must be lists");
  for (const Json& filter : filters) {
    if (!filter.is_object() || !filter.contains("field") || !filter["field"].is_string()) {
      return QStringLiteral("a filter needs a field");
    }
    const std::string op = filter.value("operation", "");
    // A missing operation reads as "" and is reported here too, instead of quietly matching
    // nothing.
    if (!supportedOperations().count(op)) {
      return QStringLiteral("the test double does not evaluate the operation \"%1\"").arg(QString::fromStdString(op));
    }
  }
  for (const Json& sub : groups) {
    if (auto problem = groupProblem(sub)) return problem;
  }
  return std::nullopt;
}

}  // namespace

std::optional<QString> filteratorProblem(const Json& query) {
  if (!query.is_object()) return QStringLiteral("filterator must be a JSON object");
  if (!query.contains("filtering")) return std::nullopt;
  return groupProblem(query["filtering"]);
}

bool matchesFilterator(const Json& record, const Json& query) {
  if (!query.is_object() || !query.contains("filtering")) return true;
  return matchesGroup(record, query["filtering"]);
}

}  // namespace fake_platform
