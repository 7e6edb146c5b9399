#pragma once
// The automatic dispatcher that hands a store's new orders out among its
// confirmers. The platform dispatches; the client keeps the settings.
#include "quelva/core/record.h"
#include "quelva/orders/orders_dispatch_strategy.h"

namespace quelva {

struct DispatcherIntegration {
  bool active = true;
  std::optional<OrdersDispatchStrategy> strategy;  // null: none chosen
  JsonObject metadata;

  QUELVA_RECORD(DispatcherIntegration, QF(active).orDefault(), QF(strategy), QF(metadata).orDefault())
};

}  // namespace quelva
