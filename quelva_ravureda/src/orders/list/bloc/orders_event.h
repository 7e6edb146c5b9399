#pragma once
// What the orders screen, the order form and the store's realtime channel
// tell the orders holder.

#include "quelva/orders/order.h"
#include "quelva_ravureda/src/orders/list/models/order_list_filters.h"

#include <QString>

#include <optional>
#include <variant>

namespace ravureda::orders_event {

// Back to the initial state.
struct Started {
  bool operator==(const Started&) const = default;
};

// One page of the store's orders with these filters; `q`, when given, is
// the search text and wins over the filters' own.
struct Load {
  QString storeId;
  OrderListFilters filters;
  qint64 page = 1;
  std::optional<QString> q;
  bool operator==(const Load&) const = default;
};

// Sends the change of one order and puts the returned order in the list.
struct Update {
  QString orderId;
  quelva::OrderUpdate order;
  bool operator==(const Update&) const = default;
};

// A created order (the form, realtime "created").
struct Add {
  quelva::Order order;
  bool operator==(const Add&) const = default;
};

// A changed order (the form, realtime "updated").
struct Edit {
  quelva::Order order;
  bool operator==(const Edit&) const = default;
};

// A deleted order (realtime "deleted").
struct Delete {
  QString orderId;
  bool operator==(const Delete&) const = default;
};

}  // namespace ravureda::orders_event

namespace ravureda {

using OrdersEvent = std::variant<orders_event::Started, orders_event::Load, orders_event::Update, orders_event::Add,
                                 orders_event::Edit, orders_event::Delete>;

}  // namespace ravureda
