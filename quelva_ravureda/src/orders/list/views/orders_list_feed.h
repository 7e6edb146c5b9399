#pragma once
// Keeps the orders list's model in step with the holder's visible orders,
// day-grouped. Short lists (a hundred rows) animate their changes; long ones
// change in proportion to what changed: one order the holder changed by
// itself (a realtime event) changes that order's row by id, any other change
// is synced once per turn of the event loop; the changes of a burst's turn
// that the holder tells together (OrdersState::rowChanges) change their
// rows the same way, one by one. A long list that fills the empty list
// enters it a part per turn (OrderListRows::fillSome).

#include "quelva_ravureda/src/orders/list/bloc/orders_state.h"
#include "quelva_ravureda/src/orders/list/models/order_list_helpers.h"
#include "quelva_ravureda/src/orders/list/models/order_list_sync.h"

#include "timing/clock.h"

#include <QObject>

#include <functional>

namespace ravureda {

class RecordListEffects;

class OrdersListFeed final : public QObject {
 public:
  // `visible` reads the holder's visible orders when a scheduled sync runs.
  OrdersListFeed(OrderListModel& model, RecordListEffects& effects,
                 std::function<const std::optional<OrderList>&()> visible, QObject* parent = nullptr);

  // A new state of the holder: its visible orders, if they changed.
  void follow(const OrdersState& state);
  // The list starts over as a new list (pull to refresh): its entrance
  // plays again.
  void restart();
  // The rows are built again on the next turn: the separators' labels are
  // in another language.
  void relabel() { schedule(); }

 private:
  void schedule();
  void sync();
  // The changes of a burst's turn told in one state; false when the state
  // tells one change or none.
  bool followBurst(const OrdersState& state);
  // Indexes the rows and the orders shown a part per idle turn once the
  // list has stood still a moment after a sync moved many (a search typed
  // on moves them at each keystroke), for the next change of one order.
  void prepareLookups();
  // Lets the next part of a list filling the empty list in on the next turn.
  void fillRows();

  OrderListModel& model_;
  RecordListEffects& effects_;
  std::function<const std::optional<OrderList>&()> visible_;
  OrderDayCache days_;
  OrderListRows rows_;
  // The visible orders the rows show (shared with the holder's state, so
  // an unchanged list is told by one comparison).
  OrderList synced_;
  // Where each order of synced_ stands.
  OrderPositions positions_;
  quint64 rowChangeSeen_ = 0;
  bool scheduled_ = false;
  bool preparing_ = false;
  bool fillingRows_ = false;
  timing::Timer lookupsPause_;
  // The rows were last synced as an animated list (a hundred rows at most).
  bool animated_ = false;
  // rows_ shows synced_: a change of one order can go to it by id.
  bool rowsKnown_ = false;
  // restart() asked for the entrance of every row.
  bool restarting_ = false;
};

}  // namespace ravureda
