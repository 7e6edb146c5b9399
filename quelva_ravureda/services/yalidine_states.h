#pragma once
// Yalidine's own names of the wilayas 1 to 48, the names its parcels must
// carry; wilayas 49 to 58 have no row (callers fall back to the built-in
// names of wilaya_lookup.h or to "unknown").

#include <QList>
#include <QString>

#include <optional>

namespace ravureda {

struct YalidineState {
  int id = 0;
  QString name;
  int zone = 0;           // 1 to 4; carried, read by nothing
  int isDeliverable = 1;  // carried, read by nothing

  bool operator==(const YalidineState&) const = default;
};

// The 48 rows in id order, built on first use and kept for the process.
[[nodiscard]] const QList<YalidineState>& yalidineStates();

// The row of that wilaya number («09» read as 9), or none outside 1 to 48.
[[nodiscard]] std::optional<YalidineState> getYalidineStateById(int id);

}  // namespace ravureda
