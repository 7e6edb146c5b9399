#pragma once
// One row of the orders list: a day separator or an order. Orders are held
// shared with the orders holder's list, so building the rows of ten
// thousand orders copies no order.

#include "quelva/core/date_time.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_state.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <variant>

namespace ravureda::order_list {

// Opens a group of orders; `date` is local midnight of its day.
struct DateSeparatorItem {
  quelva::DateTime date;
  QString label;
  bool operator==(const DateSeparatorItem&) const = default;
};

// Not the order line record of the same name.
struct OrderItem {
  OrderRef order;
  // The row's height as the list's delegate last measured it, for that
  // width and measure generation: laying out thousands of rows reads it
  // here instead of measuring again. Not part of the row's value. A row
  // that replaces another starts with the other's height of generation 0
  // (see orderListReplacement): measured again, and compared with it.
  mutable int measuredWidth = 0;
  mutable int measuredHeight = 0;
  mutable quint32 measuredGeneration = 0;
  // Whether the order has a note, which a card's usual height tells; -1
  // until it is looked up.
  mutable qint8 hasNote = -1;
  // What a card's measure reads of the order's packed metadata, read once
  // for the row (an order changed is a new row): whether it shows a
  // carrier's mark (-1 until looked up) and its tags' names (none until
  // looked up).
  mutable qint8 hasCarrierMark = -1;
  mutable std::optional<QStringList> tagNames;
  // Equal orders, not the same pointer: the rows compare what they show.
  bool operator==(const OrderItem& other) const;
};

}  // namespace ravureda::order_list

namespace ravureda {

using OrderListItem = std::variant<order_list::DateSeparatorItem, order_list::OrderItem>;

// The order's id, or "sep_" and the separator's date in milliseconds since
// the epoch: what tells rows apart across rebuilds. (Defined with the list
// model that keys its rows by it, in order_list_sync.cpp.)
[[nodiscard]] QString orderListItemKey(const OrderListItem& item);

// `after` as the row that takes the place of `shown` (the same order,
// changed): an order's row keeps the height `shown` was last measured at,
// due to be measured again, so that the list can tell whether the rows
// below it move. (Defined in order_list_sync.cpp.)
[[nodiscard]] OrderListItem orderListReplacement(const OrderListItem& shown, OrderListItem after);

}  // namespace ravureda
