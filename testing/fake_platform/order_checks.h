#pragma once
// The order checks that the create and the update share: the store's custom
// order fields, as the platform enforces them.

#include "testing/fake_platform/http_message.h"

#include <optional>

namespace fake_platform {

class FakePlatform;

// The violations of `customFields` against the active fields of the store:
// a required field without a value reads "The <id> field is required" on
// "customFields", a value that misses the field's pattern reads "The value
// does not match the pattern" on "customFields.<id>". None when all pass.
[[nodiscard]] std::optional<Json> customFieldsViolations(const FakePlatform& platform, const QString& storeId,
                                                         const Json& customFields);

}  // namespace fake_platform
