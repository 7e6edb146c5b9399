#pragma once
// Whether a JSON value written back holds every member of the one that was
// read: objects may hold more members (a writer's own defaults), key order
// does not count, arrays hold the same count of elements, each checked the
// same way, and every other value is equal.

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace test_support {

[[nodiscard]] testing::AssertionResult holdsEveryMemberOf(const nlohmann::ordered_json& read,
                                                          const nlohmann::ordered_json& written);

}  // namespace test_support
