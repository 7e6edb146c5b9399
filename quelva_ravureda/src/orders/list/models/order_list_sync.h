#pragma once
// Brings the rows a list view shows in step with the newest day-grouped
// rows, with the smallest change the view can animate: rows updated in
// place when the keys stay, a few rows removed and inserted, or one reset.

#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/core/record_list_sync.h"
#include "quelva_ravureda/src/orders/list/models/order_list_helpers.h"
#include "quelva_ravureda/src/orders/list/models/order_list_item.h"

#include <QDate>
#include <QHash>

#include <memory>
#include <optional>
#include <vector>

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
OrderListSync syncOrderList(OrderListModel& model, QList<OrderListItem> target,
                            OrderListMotion* motion = nullptr);

// Order rows a search narrowed away, kept for the keystroke that widens it
// again: they come back as they were, with what the view noted in them
// (their measured heights), and none is made or measured again. Found by
// their order, which the holder shares while it is unchanged; never more
// than the longest list they were taken from.
class OrderListSpareRows {
 public:
  // The model's rows [first, first + count) leave it (one rowsRemoved);
  // its order rows are kept, its separators dropped.
  void take(OrderListModel& model, int first, int count);
  // Room for `more` rows about to be taken, in one allocation.
  void reserve(qsizetype more);
  // The kept row of `item`'s order, else a new row of `item`.
  [[nodiscard]] std::unique_ptr<OrderListItem> give(const OrderListItem& item);
  // Whether a row of that order is kept.
  [[nodiscard]] bool holds(const quelva::Order* order) const;
  void clear();
  [[nodiscard]] qsizetype size() const { return slotOf_.size(); }

 private:
  void compact();

  // Rows given back leave an empty slot.
  std::vector<std::unique_ptr<OrderListItem>> slots_;
  QHash<const quelva::Order*, qsizetype> slotOf_;
  std::vector<std::unique_ptr<OrderListItem>> taking_;
  int longest_ = 0;
};

// Where each order of one list stands, by id, in constant time: an index
// built a part per look-up (or idle turn) and kept through the holder's own
// steps on it (one order replaced in place, one put first). Positions are
// counted from the end, so that an order put first moves no other. A list
// it was not built on is indexed again; it keeps no list alive, so its
// owner clears it whenever its lists are made anew (a new list may take
// the storage of the one it replaces).
class OrderPositions {
 public:
  // The place of the order of that id in `list`, or -1.
  [[nodiscard]] qsizetype find(const OrderList& list, const QString& id);
  // `after` is `before` with one order replaced by one of the same id, or
  // with `added` put first; an index of another list than `before` goes.
  void replaced(const OrderList& before, const OrderList& after);
  void prepended(const OrderList& before, const OrderList& after, const QString& added);
  void clear();
  // Indexes up to `count` more orders of `list` (a new index when it held
  // another list): an index built a part per idle turn before the next
  // look-up needs it whole. True once `list` is indexed whole.
  bool buildSome(const OrderList& list, qsizetype count);

 private:
  void build(const OrderList& list);
  [[nodiscard]] bool indexes(const OrderList& list) const {
    return list.constData() == data_ && list.size() == size_;
  }

  // The storage and length of the list indexed.
  const OrderRef* data_ = nullptr;
  qsizetype size_ = -1;
  // Orders indexed, from the end up; the index is whole at size_.
  qsizetype built_ = 0;
  QHash<QString, qsizetype> fromEnd_;
};

// The day-grouped rows of a long list kept in step with the orders it
// shows, with work in proportion to what changed. One order changed, added
// or gone (a realtime event) changes its row and the separators beside it,
// found by comparing the orders with those shown before (pointers only, as
// the holder shares unchanged orders); any other change builds every row
// again and goes through syncOrderList, without motion.
//
// Given a part's length (the orders screen's list: kRowsPerFill), a long
// list that fills an empty model (a store's orders opened, a search
// cleared from no match) comes in parts of that many orders' rows, each
// built as it enters (OrderRowsBuilder), the first at once and the others
// as the owner calls fillSome(), once a turn of the event loop (through the
// one queue of timing/turn_slices.h): the list shows its first screen of
// cards while the rest arrive, and no turn builds, inserts, lays out or
// measures more than a part's rows. A change while rows wait (an order
// changed, a new list) brings the rows that have entered to the rows of
// the new list's first orders as many, the others waiting in their turn;
// forget() drops them.
class OrderListRows {
 public:
  static constexpr qsizetype kRowsPerFill = 500;

  // `rowsPerFill` 0: every list enters the model whole.
  explicit OrderListRows(OrderListModel& model, qsizetype rowsPerFill = 0)
      : model_(model), rowsPerFill_(rowsPerFill) {}

  // `orders` in display order; `today` the local calendar date of now.
  OrderListSync show(const OrderList& orders, QDate today, const Translations& texts);
  // The holder's own realtime step: `orders` is the list shown with one
  // order changed or added at `at`, or with the one at `at` gone; only that
  // row and the separators beside it are looked at. Any other list is
  // shown as show() shows it.
  OrderListSync showChangeAt(const OrderList& orders, qsizetype at, QDate today, const Translations& texts);
  // `orders` is the list shown, its storage shared, that took a new order
  // of the same id at `at` in place: that row and the separators beside it
  // change, also while rows wait to enter. Any other list is built again
  // whole.
  OrderListSync showReplacedAt(const OrderList& orders, qsizetype at, QDate today, const Translations& texts);
  // The model was changed by other means: the next show builds every row.
  void forget();
  [[nodiscard]] const OrderList& shown() const { return shown_; }
  // Rows of the list shown still wait to enter the model.
  [[nodiscard]] bool filling() const { return builder_ && ordersEntered_ < shown_.size(); }
  // The next part of the waiting rows enters the model (one rowsInserted,
  // at its end); true once none waits.
  bool fillSome();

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
  // showReplacedAt() while rows wait: that order's row changed, or nothing
  // where it has not entered yet; none where the rows must be built again.
  std::optional<OrderListSync> changeWhileFilling(const OrderList& orders, qsizetype at);

  OrderListModel& model_;
  qsizetype rowsPerFill_ = 0;
  OrderList shown_;
  bool known_ = false;
  QDate today_;
  const Translations* texts_ = nullptr;
  OrderDayCache days_;
  OrderListSpareRows spares_;
  // While filling: the rows of the orders of shown_ before ordersEntered_
  // are in the model, the builder goes on from there.
  std::optional<OrderRowsBuilder> builder_;
  qsizetype ordersEntered_ = 0;
};

}  // namespace ravureda
