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

OrderListSync syncOrderList(OrderListModel& model, const QList<OrderListItem>& target) {
  const int current = model.rowCount();
  const QStringList targetKeys = orderListKeys(target);
  const bool small = current <= kMaxAnimatedRows && target.size() <= kMaxAnimatedRows;

  if (current == target.size()) {
    bool sameKeys = true;
    for (int row = 0; row < current && sameKeys; ++row) sameKeys = model.idAt(row) == targetKeys[row];
    if (sameKeys) {
      bool changed = false;
      for (int row = 0; row < current; ++row) {
        if (model.recordAt(row) == target[row]) continue;
        model.update(target[row]);
        changed = true;
      }
      return changed ? OrderListSync::updated : OrderListSync::unchanged;
    }
  }

  if (small && current > 0 && !target.isEmpty()) {
    const QSet<QString> targetSet(targetKeys.begin(), targetKeys.end());
    QStringList removed;
    for (int row = 0; row < current; ++row)
      if (!targetSet.contains(model.idAt(row))) removed.append(model.idAt(row));
    QList<int> added;
    for (int i = 0; i < target.size(); ++i)
      if (!model.contains(targetKeys[i])) added.append(i);
    if (removed.size() + added.size() <= kMaxAnimatedChanges) {
      for (const QString& key : removed) model.removeById(key);
      for (const int i : added) model.upsert(target[i], i);
      // Rows that only moved are neither removed nor inserted; the rows
      // shown follow the target all the same.
      bool inPlace = model.rowCount() == target.size();
      for (int row = 0; row < model.rowCount() && inPlace; ++row) inPlace = model.idAt(row) == targetKeys[row];
      if (inPlace) {
        for (int row = 0; row < model.rowCount(); ++row)
          if (!(model.recordAt(row) == target[row])) model.update(target[row]);
        return OrderListSync::animated;
      }
    }
  }
  model.setRecords(target);
  return OrderListSync::replaced;
}

}  // namespace ravureda
