#pragma once
#include "quelva/orders/order.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QString>

#include <variant>

namespace ravureda {

struct UpdateOrderInitial {
  bool operator==(const UpdateOrderInitial&) const = default;
};
struct UpdateOrderLoading {
  bool operator==(const UpdateOrderLoading&) const = default;
};
struct UpdateOrderLoaded {
  quelva::Order order;
  bool operator==(const UpdateOrderLoaded&) const = default;
};
// The failure is kept as its text form, which is all the screen shows.
// The order could not be read: kept as what failed, worded when shown.
struct UpdateOrderError {
  FailureReason failure;
  bool operator==(const UpdateOrderError&) const = default;
};

using UpdateOrderState = std::variant<UpdateOrderInitial, UpdateOrderLoading, UpdateOrderLoaded, UpdateOrderError>;

// "UpdateOrderState.initial()", "UpdateOrderState.loaded(order: ...)", ...
[[nodiscard]] QString toString(const UpdateOrderState& state);

}  // namespace ravureda
