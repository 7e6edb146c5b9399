#pragma once
// Reads the reviewed data files that sit beside the text-table tests.

#include "testing/fake_platform/fake_platform_data_dir.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace i18n_test {

// The checkout's root folder.
inline std::filesystem::path checkoutRoot() {
  // The folder need not exist, so the path is shortened without the file system.
  return (std::filesystem::path(fake_platform::defaultDataDir().toStdString()) / ".." / ".." / "..").lexically_normal();
}

inline nlohmann::ordered_json readDataFile(const std::string& name) {
  const auto path = checkoutRoot() / "tests" / "quelva_ravureda" / "i18n" / "data" / name;
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return nlohmann::ordered_json::parse(in);
}

}  // namespace i18n_test
