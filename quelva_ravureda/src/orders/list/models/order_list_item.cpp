/*
 * Compares order rows by value and derives the text key that identifies any row.
 */
#include "quelva_ravureda/src/orders/list/models/order_list_item.h"

#include "quelva/orders/order.h"

namespace ravureda {

bool order_list::OrderItem::operator==(const OrderItem& other) const {
  // Shared records skip the field comparison; two null orders also match here, while one null
  // fails below.
  if (order == other.order) return true;
  return order && other.order && *order == *other.order;
}

QString orderListItemKey(const OrderListItem& item) {
  // Rows without an order all share the empty key.
  if (const auto* entry = std::get_if<order_list::OrderItem>(&item)) return entry->order ? entry->order->id : QString();
  const auto& separator = std::get<order_list::DateSeparatorItem>(item);
  return QStringLiteral("sep_") + QString::number(separator.date.millisecondsSinceEpoch());
}

}  // namespace ravureda
