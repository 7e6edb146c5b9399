#pragma once
// Reads a locale's committed `state` texts straight from the source tree.

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace test_support {

inline nlohmann::json loadStateJson(const std::string& locale) {
  const std::string path = std::string(QUELVA_SOURCE_DIR) + "/quelva_ravureda/i18n/" + locale + "/state.json";
  std::ifstream in(path);
  if (!in) {
    throw std::runtime_error("cannot open " + path);
  }
  return nlohmann::json::parse(in);
}

}  // namespace test_support
