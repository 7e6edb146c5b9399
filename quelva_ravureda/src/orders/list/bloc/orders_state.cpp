/*
 * Builds, copies, writes out and compares the state of the orders screen. Orders come in as
 * values, are moved once into shared constant pointers, and from then on lists and state copies
 * pass the same records around. Comparison leans on that sharing: equal pointers or a shared list
 * buffer settle it without reading a record.
 */
#include "quelva_ravureda/src/orders/list/bloc/orders_state.h"

#include "quelva/orders/order.h"

namespace ravureda {

OrderRef shareOrder(quelva::Order order) { return std::make_shared<const quelva::Order>(std::move(order)); }

OrderList shareOrders(QList<quelva::Order> orders) {
  OrderList shared;
  shared.reserve(orders.size());
  // The loop variable is a mutable reference so that each order can be moved out. If the caller
  // still shares the list, the loop detaches it first, so the caller's orders stay intact at the
  // price of a copy; passing the list with std::move avoids that.
  for (quelva::Order& order : orders) shared.append(shareOrder(std::move(order)));
  return shared;
}

bool sameOrders(const OrderList& a, const OrderList& b) {
  if (a.size() != b.size()) return false;
  if (a.isSharedWith(b)) return true;
  for (qsizetype i = 0; i < a.size(); ++i) {
    const OrderRef& x = a[i];
    const OrderRef& y = b[i];
    if (x == y) continue;
    // Two nulls were already equal above, so a null here faces a real order and the lists differ.
    if (!x || !y || !(*x == *y)) return false;
  }
  return true;
}

OrdersState OrdersState::loaded(OrderList orders, qint64 page, std::optional<qint64> total,
                                std::optional<quelva::DateTime> createdAfter, bool hasMore) {
  // Starts from the defaults, not from an earlier state: storeId, filters, search, selected and
  // visible come out empty unless the caller sets them again.
  OrdersState state;
  state.orders = std::move(orders);
  state.page = page;
  state.total = total;
  state.createdAfter = createdAfter;
  state.hasMore = hasMore;
  state.status = FetchStatus::loaded;
  return state;
}

OrdersState OrdersState::withStatus(FetchStatus next) const {
  OrdersState copy = *this;
  copy.status = next;
  return copy;
}

OrdersState OrdersState::withOrders(std::optional<OrderList> next) const {
  OrdersState copy = *this;
  copy.orders = std::move(next);
  return copy;
}

quelva::Json OrdersState::toJson() const {
  using quelva::Json;
  Json json = Json::object();
  if (orders) {
    Json list = Json::array();
    // A null order still gets an entry, so positions in the array match the list.
    for (const OrderRef& order : *orders) list.append(order ? order->toJson() : Json());
    json.set(QStringLiteral("orders"), std::move(list));
  } else {
    json.set(QStringLiteral("orders"), Json());
  }
  json.set(QStringLiteral("page"), page);
  json.set(QStringLiteral("total"), total ? Json(*total) : Json());
  json.set(QStringLiteral("createdAfter"), createdAfter ? Json(createdAfter->toIso8601()) : Json());
  json.set(QStringLiteral("hasMore"), hasMore);
  json.set(QStringLiteral("status"), fetchStatusName(status));
  json.set(QStringLiteral("exception"), exception ? exception->toJson() : Json());
  return json;
}

// rowChange compares its order by pointer and loadFailure by exception object, so an equal record
// in a new allocation, or a second failure with the same text, makes two states differ.
bool OrdersState::operator==(const OrdersState& other) const {
  // The fields a change of one order or a notice moves first: the lists,
  // thousands long, last.
  if (!(rowChange == other.rowChange && notice == other.notice && status == other.status && page == other.page &&
        total == other.total && createdAfter == other.createdAfter && hasMore == other.hasMore &&
        exception == other.exception && storeId == other.storeId && filters == other.filters &&
        search == other.search && unreadable == other.unreadable && loadFailure == other.loadFailure &&
        failedPage == other.failedPage && syncing == other.syncing && perPage == other.perPage &&
        counts == other.counts && rowChanges == other.rowChanges))
    return false;
  // Once presence agrees, testing one side is enough to dereference both.
  if (orders.has_value() != other.orders.has_value()) return false;
  if (orders && !sameOrders(*orders, *other.orders)) return false;
  if (visible.has_value() != other.visible.has_value()) return false;
  if (visible && !sameOrders(*visible, *other.visible)) return false;
  return sameOrders(selected, other.selected);
}

}  // namespace ravureda
