#pragma once
// What the orders screen, the order form and the store's realtime channel
// tell the orders holder.

#include "quelva/orders/order.h"
#include "quelva/orders/orders_dispatch_strategy.h"
#include "quelva/stores/store_summary.h"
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
  // The store's counts by status as the stores holder read them for this
  // store already (the overview's summary), taken as they stand rather than
  // asked again; none: the holder reads them.
  std::optional<quelva::StoreOrdersSummary> counts;
  bool operator==(const Open&) const = default;
};

// New filters from the filter bar, menus or status tabs; page 1 again.
struct SetFilters {
  OrderListFilters filters;
  bool operator==(const SetFilters&) const = default;
};

// The search box took the focus: the loaded orders' search texts are made
// a part at a time while the event loop is idle, before the first
// keystroke would have to make them all at once.
struct PrepareSearch {
  bool operator==(const PrepareSearch&) const = default;
};

// The search box's text: narrows the loaded orders at once; once the typing
// pauses (or at Refresh) page 1 is asked for with it.
struct SetSearch {
  QString text;
  bool operator==(const SetSearch&) const = default;
};

// Page 1 again with the filters and the search text.
struct Refresh {
  bool operator==(const Refresh&) const = default;
};

// The page after the last one loaded, of the same search; ignored while a
// load runs. After a failed page it asks for that page again (Retry).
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

// An order's carrier link cancelled: the parcel deleted at the carrier
// where it keeps one, then the dispatch cleared ("ecomanager": only the
// Ecomanager map cleared, nothing sent).
struct CancelLink {
  std::shared_ptr<const quelva::Order> order;
  QString service;
  bool operator==(const CancelLink&) const = default;
};

// The selection bar's cancelled links of one carrier ("ecotrack",
// "zrexpress", "maystroDelivery"): the selected orders with its data.
// Ecotrack deletes every tracking in one request; the others detach one
// order after another, counting the failures.
struct CancelSelectedLinks {
  QString service;
  bool operator==(const CancelSelectedLinks&) const = default;
};

// The selected orders deleted one after another; the first failure stops.
struct DeleteSelected {
  bool operator==(const DeleteSelected&) const = default;
};

// The selected orders (or one order, the swipe's "Assign") given to a member.
struct AssignSelected {
  QString memberId;
  bool operator==(const AssignSelected&) const = default;
};
struct AssignOrder {
  std::shared_ptr<const quelva::Order> order;
  QString memberId;
  bool operator==(const AssignOrder&) const = default;
};

// The selected orders shared out among the confirmers by the strategy.
struct DispatchSelected {
  quelva::OrdersDispatchStrategy strategy;
  bool operator==(const DispatchSelected&) const = default;
};

// One pixel event for every selected order; `event` is the value of the
// pixel's own event enumeration, `eventName` its name as the dialog showed it.
struct SendSelectedPixelEvents {
  bool meta = true;
  int event = 0;
  QString eventName;
  bool operator==(const SendSelectedPixelEvents&) const = default;
};

// The order sent to Zimou Express without a form (the store's silent mode),
// then marked as sent; an order marked already is refused.
struct SendToZimou {
  std::shared_ptr<const quelva::Order> order;
  // The first name of an order without a customer name, in the language
  // the merchant sees.
  QString noName;
  bool operator==(const SendToZimou&) const = default;
};

}  // namespace ravureda::orders_event

namespace ravureda {

using OrdersEvent =
    std::variant<orders_event::Started, orders_event::Load, orders_event::Update, orders_event::Add, orders_event::Edit,
                 orders_event::Delete, orders_event::Open, orders_event::SetFilters, orders_event::PrepareSearch,
                 orders_event::SetSearch,
                 orders_event::Refresh, orders_event::LoadMore, orders_event::ReachedEnd, orders_event::ToggleSelection, orders_event::SelectAll,
                 orders_event::ChangeStatus, orders_event::ChangeCustomStatus, orders_event::ChangeSelectedStatus,
                 orders_event::SyncOrders, orders_event::CancelLink, orders_event::CancelSelectedLinks,
                 orders_event::DeleteSelected, orders_event::AssignSelected, orders_event::AssignOrder,
                 orders_event::DispatchSelected, orders_event::SendSelectedPixelEvents, orders_event::SendToZimou>;

}  // namespace ravureda
