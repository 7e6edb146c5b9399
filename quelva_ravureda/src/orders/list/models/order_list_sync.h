#pragma once
// Brings the rows a list view shows in step with the newest day-grouped
// rows, with the smallest change the view can animate: rows updated in
// place when the keys stay, a few rows removed and inserted, or one reset.

#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/core/record_list_sync.h"
#include "quelva_ravureda/src/orders/list/models/order_list_helpers.h"
#include "quelva_ravureda/src/orders/list/models/order_list_item.h"

#include <QDate>

namespace ravureda {

using OrderListModel = RecordListModel<OrderListItem>;

// An order list model keyed by the row keys.
[[nodiscard]] std::unique_ptr<OrderListModel> makeOrderListModel(QObject* parent = nullptr);

using OrderListSync = RecordListSync;
using OrderListMotion = RecordListMotion;

// More changes than this, or lists longer than kMaxAnimatedRows, are not
// animated: a reset shows them at once.
inline constexpr int kMaxAnimatedChanges = 20;
inline constexpr int kMaxAnimatedRows = 100;

// Without `motion` rows that go leave the model at once.
OrderListSync syncOrderList(OrderListModel& model, const QList<OrderListItem>& target,
                            OrderListMotion* motion = nullptr);

// The day-grouped rows of a long list kept in step with the orders it
// shows, with work in proportion to what changed. One order changed, added
// or gone (a realtime event) changes its row and the separators beside it,
// found by comparing the orders with those shown before (pointers only, as
// the holder shares unchanged orders); any other change builds every row
// again and goes through syncOrderList, without motion.
class OrderListRows {
 public:
  explicit OrderListRows(OrderListModel& model) : model_(model) {}

  // `orders` in display order; `today` the local calendar date of now.
  OrderListSync show(const OrderList& orders, QDate today, const Translations& texts);
  // The holder's own realtime steps: the order of that id takes `order`'s
  // place (a new order goes to the top), or leaves. The rows must show the
  // list they were last given.
  OrderListSync upsert(const OrderRef& order, QDate today, const Translations& texts);
  OrderListSync remove(const QString& orderId, QDate today, const Translations& texts);
  // The model was changed by other means: the next show builds every row.
  void forget();
  [[nodiscard]] const OrderList& shown() const { return shown_; }

 private:
  // Every row built again, and the model brought to them in runs where the
  // rows that stay keep their order, else by syncOrderList.
  OrderListSync rebuild(const OrderList& orders);
  // Each false when the rows do not look as expected (a separator's key
  // taken elsewhere, an order missing): the caller rebuilds.
  bool changeAt(const OrderList& orders, qsizetype at);
  bool insertAt(const OrderList& orders, qsizetype at);
  bool removeAt(const OrderList& orders, qsizetype at, const QString& goneId);
  bool fixSeparatorBefore(const OrderList& orders, qsizetype at);

  OrderListModel& model_;
  OrderList shown_;
  bool known_ = false;
  QDate today_;
  const Translations* texts_ = nullptr;
  OrderDayCache days_;
};

}  // namespace ravureda
