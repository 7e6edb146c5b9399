#pragma once
// Reads the reviewed data files that sit beside the text-table tests.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace i18n_test {

inline std::filesystem::path checkoutRoot() { return std::filesystem::path(QUELVA_SOURCE_DIR); }

inline nlohmann::ordered_json readDataFile(const std::string& name) {
  const auto path = checkoutRoot() / "tests" / "quelva_ravureda" / "i18n" / "data" / name;
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return nlohmann::ordered_json::parse(in);
}

}  // namespace i18n_test
