#pragma once
// What the orders screen shows of one store's orders: the loaded list, the
// paging the platform reported and what the holder is doing.

#include "quelva/core/date_time.h"
#include "quelva/core/json.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/stores/store_summary.h"
#include "quelva_ravureda/src/core/helpers/fetch_status.h"
#include "quelva_ravureda/src/orders/list/models/order_list_filters.h"

#include <QList>

#include <exception>
#include <memory>
#include <optional>

namespace quelva {
struct Order;
}

namespace ravureda {

// Orders are shared, never copied: a store holds thousands, an order carries
// its metadata tree, and a realtime change of one order must not copy the
// others. A list change makes a new list of the same pointers.
using OrderRef = std::shared_ptr<const quelva::Order>;
using OrderList = QList<OrderRef>;

[[nodiscard]] OrderRef shareOrder(quelva::Order order);
// Each order shared, in order; what `orders` held is released here.
[[nodiscard]] OrderList shareOrders(QList<quelva::Order> orders);
// Element by element, in order, by record equality (the same pointer is
// equal without a look at the record).
[[nodiscard]] bool sameOrders(const OrderList& a, const OrderList& b);

// A one-off message of the holder for the merchant (a snack bar): each new
// one has a higher serial.
struct OrdersNotice {
  enum class Kind {
    none,
    statusChanged,
    statusChangeFailed,
    selectedStatusChanged,
    selectedStatusFailed,
    synced,
    syncFailed,
    // `service` names the carrier; a failure's `escapes` tells that the
    // confirmation dialog shows it (Ecotrack), not a snack bar.
    linkCancelled,
    linkCancelFailed,
    // count: the links cancelled; failed: those that were not.
    selectedLinksCancelled,
    selectedLinksCancelFailed,
    selectedDeleted,
    selectedDeleteFailed,
    selectedAssigned,
    selectedAssignFailed,
    orderAssigned,
    orderAssignFailed,
    selectedDispatched,
    selectedDispatchFailed,
    // count: events sent; failed: events failed; total: orders.
    pixelEventsSent,
    pixelEventsFailed,
    zimouSent,
    zimouSendFailed,
    zimouAlreadySent
  };
  quint64 serial = 0;
  Kind kind = Kind::none;
  // statusChanged: the status or custom status it went to.
  QString statusName;
  std::exception_ptr error;
  // selectedStatusChanged: how many orders changed.
  qsizetype count = 0;
  qsizetype failed = 0;
  qsizetype total = 0;
  QString service;
  // The pixel event's name as its dialog showed it.
  QString eventName;
  bool escapes = false;
  bool operator==(const OrdersNotice&) const = default;
};

// The last change of one order that the holder applied by itself (a
// realtime event, an order from the form) to the visible list, so that a
// list of thousands of rows changes that order's row alone. Each new one has
// a higher serial; a state that changed the visible list otherwise keeps the
// serial of the last one.
struct OrdersRowChange {
  quint64 serial = 0;
  QString orderId;
  // The order as the visible list holds it now; null when it left the list.
  OrderRef order;
  bool operator==(const OrdersRowChange&) const = default;
};

struct OrdersState {
  // Absent until a list is loaded; in display order.
  std::optional<OrderList> orders;
  // The last page the platform reported.
  qint64 page = 1;
  std::optional<qint64> total;
  // The lower creation bound of the last successful load.
  std::optional<quelva::DateTime> createdAfter;
  bool hasMore = true;
  // The platform's page size for the list (the first page's per-page
  // figure); 0 for a list without paging. Further pages are read by the
  // position of the first order not held (see OrdersBloc).
  qint64 perPage = 0;
  FetchStatus status = FetchStatus::initial;
  // The error of the last failed order update.
  std::optional<quelva::QuelvaValidationException> exception;

  // ---- the screen's own state, kept by the holder ----
  QString storeId;
  OrderListFilters filters;
  // The search box's text, trimmed once as it comes (ordersSearchText):
  // the narrowing and the platform's "q" read it as it stands.
  QString search;
  // In the order selected.
  OrderList selected;
  // The orders narrowed by the filters, the search text and the
  // confirmer rule, in display order; absent until a list is loaded.
  std::optional<OrderList> visible;
  // Orders of the loaded pages that the reader refused.
  qint64 unreadable = 0;
  // The failure of the last load and the page it asked for; cleared by the
  // next load that succeeds.
  std::exception_ptr loadFailure;
  qint64 failedPage = 0;
  OrdersNotice notice;
  OrdersRowChange rowChange;
  // The changes of one order each that this state tells since the state
  // emitted before it, in order, the last being rowChange: one, or those of
  // a burst's turn that the holder held and emits together (each an order
  // changed where it stands in the visible list). A state that changed the
  // visible list otherwise keeps them, as it keeps rowChange.
  QList<OrdersRowChange> rowChanges;
  // An Ecotrack sync runs.
  bool syncing = false;
  // The store's orders in all and by status, as the status tabs count them:
  // read from the platform when the store opens, kept by every change of
  // one order, read again once the changes pause. Absent until read.
  std::optional<quelva::StoreOrdersSummary> counts;

  [[nodiscard]] static OrdersState initial() { return {}; }
  [[nodiscard]] static OrdersState loaded(OrderList orders, qint64 page, std::optional<qint64> total,
                                          std::optional<quelva::DateTime> createdAfter, bool hasMore);

  // Copies that change one thing and keep every other field.
  [[nodiscard]] OrdersState withStatus(FetchStatus next) const;
  [[nodiscard]] OrdersState withOrders(std::optional<OrderList> next) const;

  // {"orders", "page", "total", "createdAfter", "hasMore", "status", "exception"}.
  [[nodiscard]] quelva::Json toJson() const;

  bool operator==(const OrdersState& other) const;
};

}  // namespace ravureda
