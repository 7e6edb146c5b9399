#pragma once
// What the orders screen, the order form and the store's realtime channel
// tell the orders holder.

#include "quelva/orders/order.h"
#include "quelva_ravureda/src/orders/list/models/order_list_filters.h"

#include <QString>

#include <memory>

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

// The screen opens the store (its route): the selection is dropped, the
// store's order changes are followed and page 1 is loaded.
struct Open {
  QString storeId;
  bool operator==(const Open&) const = default;
};

// New filters from the filter bar, menus or status tabs; page 1 again.
struct SetFilters {
  OrderListFilters filters;
  bool operator==(const SetFilters&) const = default;
};

// The search box's text: narrows the loaded orders at once; Refresh sends it.
struct SetSearch {
  QString text;
  bool operator==(const SetSearch&) const = default;
};

// Page 1 again with the filters and the search text.
struct Refresh {
  bool operator==(const Refresh&) const = default;
};

// The page after the last one loaded; ignored while a load runs. After a
// failed page it asks for that page again (Retry).
struct LoadMore {
  bool operator==(const LoadMore&) const = default;
};

// The list was scrolled to its end: the next page, unless the list is
// complete, a load runs, or the last such page was asked for within 1.5 s
// (a scroll that stays at the end asks once, not on every step).
struct ReachedEnd {
  bool operator==(const ReachedEnd&) const = default;
};

// Selects the order, or unselects it when selected.
struct ToggleSelection {
  std::shared_ptr<const quelva::Order> order;
  bool operator==(const ToggleSelection&) const = default;
};

// Every shown order, or none.
struct SelectAll {
  bool all = true;
  bool operator==(const SelectAll&) const = default;
};

// The status menu of a card or the swipe row: one order to another status,
// or to one of the store's own statuses.
struct ChangeStatus {
  std::shared_ptr<const quelva::Order> order;
  quelva::OrderStatus status = quelva::OrderStatus::pending;
  bool operator==(const ChangeStatus&) const = default;
};
struct ChangeCustomStatus {
  std::shared_ptr<const quelva::Order> order;
  QString name;
  bool operator==(const ChangeCustomStatus&) const = default;
};

// The selection bar's status change: every selected order, in selection
// order, one after another; the first failure stops it and keeps the
// selection, success empties it.
struct ChangeSelectedStatus {
  quelva::OrderStatus status = quelva::OrderStatus::pending;
  bool operator==(const ChangeSelectedStatus&) const = default;
};

// The Ecotrack status sync of the last 60 days: at the screen's start
// (`force` false: only with the integration's "autoSync"), and from the
// filter bar (`force` true). Ignored while one runs.
struct SyncOrders {
  bool force = false;
  bool operator==(const SyncOrders&) const = default;
};

}  // namespace ravureda::orders_event

namespace ravureda {

using OrdersEvent =
    std::variant<orders_event::Started, orders_event::Load, orders_event::Update, orders_event::Add, orders_event::Edit,
                 orders_event::Delete, orders_event::Open, orders_event::SetFilters, orders_event::SetSearch,
                 orders_event::Refresh, orders_event::LoadMore, orders_event::ReachedEnd, orders_event::ToggleSelection, orders_event::SelectAll,
                 orders_event::ChangeStatus, orders_event::ChangeCustomStatus, orders_event::ChangeSelectedStatus,
                 orders_event::SyncOrders>;

}  // namespace ravureda
