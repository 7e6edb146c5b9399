#pragma once
#include <QString>

namespace ravureda {

// The one event of the order editing screen's holder: fetch that order.
struct UpdateOrderLoad {
  QString orderId;
  bool operator==(const UpdateOrderLoad&) const = default;
  // "UpdateOrderEvent.load(orderId: <id>)".
  [[nodiscard]] QString toString() const;
};

using UpdateOrderEvent = UpdateOrderLoad;

}  // namespace ravureda
