#include "quelva_ravureda/src/orders/list/models/order_list_sync.h"

#include "quelva/orders/order.h"

#include <QSet>

namespace ravureda {

std::unique_ptr<OrderListModel> makeOrderListModel(QObject* parent) {
  auto model = std::make_unique<OrderListModel>(&orderListItemKey, parent);
  model->setDisplayText([](const OrderListItem& item) {
    if (const auto* separator = std::get_if<order_list::DateSeparatorItem>(&item)) return separator->label;
    const OrderRef& order = std::get<order_list::OrderItem>(item).order;
    return order ? order->customerName.value_or(order->id) : QString();
  });
  return model;
}

namespace {

QStringList orderListKeys(const QList<OrderListItem>& items) {
  QStringList keys;
  keys.reserve(items.size());
  for (const OrderListItem& item : items) keys.append(orderListItemKey(item));
  return keys;
}

}  // namespace

OrderListSync syncOrderList(OrderListModel& model, const QList<OrderListItem>& target, OrderListMotion* motion) {
  const QStringList targetKeys = orderListKeys(target);
  const int rows = model.rowCount();
  // Only the animated form (a hundred rows at most) has rows that leave.
  QSet<QString> targetSet;
  if (motion) targetSet = QSet<QString>(targetKeys.begin(), targetKeys.end());
  // The model's rows that are shown: all but those leaving.
  QList<int> shown;
  shown.reserve(rows);
  for (int row = 0; row < rows; ++row) {
    if (motion && motion->isLeaving(model.idAt(row))) {
      if (!targetSet.contains(model.idAt(row))) continue;
      motion->rowBack(model.idAt(row));
    }
    shown.append(row);
  }
  const auto updateChanged = [&] {
    bool changed = false;
    for (qsizetype i = 0; i < shown.size(); ++i) {
      if (model.recordAt(shown[i]) == target[i]) continue;
      model.update(target[i]);
      changed = true;
    }
    return changed;
  };
  const auto shownFollowTarget = [&] {
    if (shown.size() != target.size()) return false;
    for (qsizetype i = 0; i < shown.size(); ++i)
      if (model.idAt(shown[i]) != targetKeys[i]) return false;
    return true;
  };

  if (shownFollowTarget()) return updateChanged() ? OrderListSync::updated : OrderListSync::unchanged;

  const bool small = shown.size() <= kMaxAnimatedRows && target.size() <= kMaxAnimatedRows;
  if (small && !shown.isEmpty() && !target.isEmpty()) {
    if (targetSet.isEmpty()) targetSet = QSet<QString>(targetKeys.begin(), targetKeys.end());
    QStringList removed;
    for (const int row : std::as_const(shown))
      if (!targetSet.contains(model.idAt(row))) removed.append(model.idAt(row));
    QList<int> added;
    for (int i = 0; i < target.size(); ++i)
      if (!model.contains(targetKeys[i])) added.append(i);
    if (removed.size() + added.size() <= kMaxAnimatedChanges) {
      for (const QString& key : removed) {
        if (motion)
          motion->rowLeaving(key);
        else
          model.removeById(key);
      }
      // By increasing position: each new row goes right after the row that
      // comes before it in the target, past any row that is leaving there.
      for (const int i : added) {
        model.upsert(target[i], i == 0 ? 0 : model.rowOfId(targetKeys[i - 1]) + 1);
        if (motion) motion->rowInserted(targetKeys[i]);
      }
      shown.clear();
      for (int row = 0; row < model.rowCount(); ++row)
        if (!motion || !motion->isLeaving(model.idAt(row))) shown.append(row);
      // Rows that only moved are neither removed nor inserted; the rows
      // shown follow the target all the same.
      if (shownFollowTarget()) {
        updateChanged();
        return OrderListSync::animated;
      }
    }
  }
  model.setRecords(target);
  return OrderListSync::replaced;
}

}  // namespace ravureda
