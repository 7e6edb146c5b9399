#pragma once
// The "filterator" query of list requests, evaluated against the double's
// records: {"filtering": {"condition": "and"|"or", "filters": [...],
// "groups": [...]}} with filters {"field", "operation", "value", "values"}.

#include "testing/fake_platform/http_message.h"

#include <QString>

#include <optional>

namespace fake_platform {

// Checks a decoded "filterator" value once, before records are matched;
// gives the reason when the double cannot evaluate it.
[[nodiscard]] std::optional<QString> filteratorProblem(const Json& query);

// Whether `record` passes the query; a query with no filters passes all.
// Fields may name nested members with dots ("customer.phone").
[[nodiscard]] bool matchesFilterator(const Json& record, const Json& query);

}  // namespace fake_platform
