#pragma once
// The size of one column's cells in a flexible table.

#include <optional>

namespace ravureda {

// Either a fixed cell (a 40 by 40 menu or check box cell) or a share of the
// row's remaining width. A column without a configuration counts as flex 1.
struct FlexTableItemConfig {
  std::optional<double> width;
  std::optional<double> height;
  std::optional<int> flex;
  friend bool operator==(const FlexTableItemConfig&, const FlexTableItemConfig&) = default;
};

}  // namespace ravureda
