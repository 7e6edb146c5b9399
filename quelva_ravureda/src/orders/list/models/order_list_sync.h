#pragma once
// Brings the rows a list view shows in step with the newest day-grouped
// rows, with the smallest change the view can animate: rows updated in
// place when the keys stay, a few rows removed and inserted, or one reset.

#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/orders/list/models/order_list_item.h"

namespace ravureda {

using OrderListModel = RecordListModel<OrderListItem>;

// An order list model keyed by the row keys.
[[nodiscard]] std::unique_ptr<OrderListModel> makeOrderListModel(QObject* parent = nullptr);

enum class OrderListSync {
  unchanged,
  // Same keys in the same places; changed rows told one by one.
  updated,
  // At most kMaxAnimatedChanges rows removed and inserted.
  animated,
  // One reset: many changes, every row gone, or rows that moved.
  replaced,
};

// More changes than this, or lists longer than kMaxAnimatedRows, are not
// animated: a reset shows them at once.
inline constexpr int kMaxAnimatedChanges = 20;
inline constexpr int kMaxAnimatedRows = 100;

// What the animated path tells the rows' effects. A row that goes stays in
// the model while it leaves (the owner removes it once its effect is over)
// and is not counted among the rows shown.
class OrderListMotion {
 public:
  virtual ~OrderListMotion() = default;
  [[nodiscard]] virtual bool isLeaving(const QString& key) const = 0;
  virtual void rowLeaving(const QString& key) = 0;
  // A leaving row is among the rows shown again.
  virtual void rowBack(const QString& key) = 0;
  virtual void rowInserted(const QString& key) = 0;
};

// Without `motion` rows that go leave the model at once.
OrderListSync syncOrderList(OrderListModel& model, const QList<OrderListItem>& target,
                            OrderListMotion* motion = nullptr);

}  // namespace ravureda
