/*
 * Walks two JSON trees side by side and reports the first difference as a failed assertion naming
 * its path from "$" down, such as "$.items[2].id (absent)".
 */
#include "tests/support/json_members.h"

#include <string>

namespace test_support {

namespace {

// The path of the first member of `read` that `written` lacks or differs in;
// empty when there is none.
std::string firstMissingMember(const nlohmann::ordered_json& read, const nlohmann::ordered_json& written,
                               const std::string& path) {
  if (read.is_object()) {
    if (!written.is_object()) return path + " (not an object)";
    // Only the keys of `read` are walked, so extra members of `written` pass: {"a":1} read and
    // {"a":1,"b":2} written give no path, while the reverse gives "$.b (absent)".
    for (auto it = read.begin(); it != read.end(); ++it) {
      const std::string at = path + "." + it.key();
      const auto found = written.find(it.key());
      if (found == written.end()) return at + " (absent)";
      if (std::string missing = firstMissingMember(it.value(), *found, at); !missing.empty()) return missing;
    }
    return {};
  }
  if (read.is_array()) {
    // The sizes must match before the loop, which indexes `written` with the positions of `read`;
    // order counts here, unlike among keys.
    if (!written.is_array() || written.size() != read.size()) return path + " (another array)";
    for (std::size_t i = 0; i < read.size(); ++i)
      if (std::string missing = firstMissingMember(read[i], written[i], path + "[" + std::to_string(i) + "]");
          !missing.empty())
        return missing;
    return {};
  }
  if (read != written) return path + " (" + read.dump() + " became " + written.dump() + ")";
  return {};
}

}  // namespace

testing::AssertionResult holdsEveryMemberOf(const nlohmann::ordered_json& read, const nlohmann::ordered_json& written) {
  const std::string missing = firstMissingMember(read, written, "$");
  if (missing.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the written JSON lacks " << missing;
}

}  // namespace test_support
