#include "quelva_ravureda/src/orders/list/models/order_list_sync.h"

#include "quelva/orders/order.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace ravureda {

bool order_list::OrderItem::operator==(const OrderItem& other) const {
  if (order == other.order) return true;
  return order && other.order && *order == *other.order;
}

QString orderListItemKey(const OrderListItem& item) {
  if (const auto* entry = std::get_if<order_list::OrderItem>(&item)) return entry->order ? entry->order->id : QString();
  const auto& separator = std::get<order_list::DateSeparatorItem>(item);
  return QStringLiteral("sep_") + QString::number(separator.date.millisecondsSinceEpoch());
}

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

// The model brought to `target` by removing the rows it lacks (runs from
// the bottom up, so each run renumbers only the rows below it that stay),
// inserting its new rows (runs from the top down) and updating the rows
// that changed; none when rows that stay would have to move.
// Whether two rows have one key, told without building it: the same order
// (the holder shares unchanged orders) or a separator of the same day.
bool orderListSameRow(const OrderListItem& a, const OrderListItem& b) {
  const auto* orderA = std::get_if<order_list::OrderItem>(&a);
  const auto* orderB = std::get_if<order_list::OrderItem>(&b);
  if (orderA || orderB) return orderA && orderB && orderA->order && orderA->order == orderB->order;
  return std::get<order_list::DateSeparatorItem>(a).date.millisecondsSinceEpoch() ==
         std::get<order_list::DateSeparatorItem>(b).date.millisecondsSinceEpoch();
}

// The rows of `target` found among the model's rows by one walk down both
// lists, when one holds the other in the same order (a search keystroke
// narrows or widens the list): no key is built or looked up. False when
// neither holds the other.
bool orderListMatchInOrder(const OrderListModel& model, const QList<OrderListItem>& target,
                           std::vector<int>& rowOfTarget, std::vector<char>& stays) {
  const int rows = model.rowCount();
  const qsizetype count = target.size();
  std::fill(rowOfTarget.begin(), rowOfTarget.end(), -1);
  std::fill(stays.begin(), stays.end(), 0);
  if (count <= rows) {
    // Narrowed: every target row is a model row, further down each time.
    int row = 0;
    qsizetype i = 0;
    for (; i < count; ++i, ++row) {
      while (row < rows && !orderListSameRow(model.recordAt(row), target[i])) ++row;
      if (row == rows) break;
      rowOfTarget[static_cast<size_t>(i)] = row;
      stays[static_cast<size_t>(row)] = 1;
    }
    if (i == count) return true;
    if (count < rows) return false;
    std::fill(rowOfTarget.begin(), rowOfTarget.end(), -1);
    std::fill(stays.begin(), stays.end(), 0);
  }
  // Widened: every model row is a target row, further down each time.
  qsizetype i = 0;
  for (int row = 0; row < rows; ++row, ++i) {
    while (i < count && !orderListSameRow(model.recordAt(row), target[i])) ++i;
    if (i == count) return false;
    rowOfTarget[static_cast<size_t>(i)] = row;
    stays[static_cast<size_t>(row)] = 1;
  }
  return true;
}

std::optional<OrderListSync> editOrderListInRuns(OrderListModel& model, const QList<OrderListItem>& target) {
  const int rows = model.rowCount();
  std::vector<int> rowOfTarget(static_cast<size_t>(target.size()));
  std::vector<char> stays(static_cast<size_t>(rows), 0);
  bool removesOrInserts = target.size() != rows;
  if (!orderListMatchInOrder(model, target, rowOfTarget, stays)) {
    std::fill(stays.begin(), stays.end(), 0);
    int lastRow = -1;
    for (qsizetype i = 0; i < target.size(); ++i) {
      const int row = model.rowOfId(orderListItemKey(target[i]));
      rowOfTarget[static_cast<size_t>(i)] = row;
      if (row < 0) {
        removesOrInserts = true;
        continue;
      }
      if (row <= lastRow) return std::nullopt;
      lastRow = row;
      stays[static_cast<size_t>(row)] = 1;
    }
  }
  for (int row = rows - 1; row >= 0;) {
    if (stays[static_cast<size_t>(row)]) {
      --row;
      continue;
    }
    int first = row;
    while (first > 0 && !stays[static_cast<size_t>(first - 1)]) --first;
    model.removeRowRange(first, row - first + 1);
    removesOrInserts = true;
    row = first - 1;
  }
  int at = 0;
  bool updated = false;
  for (qsizetype i = 0; i < target.size();) {
    if (rowOfTarget[static_cast<size_t>(i)] >= 0) {
      if (!(model.recordAt(at) == target[i])) updated = model.update(target[i]) || updated;
      ++at;
      ++i;
      continue;
    }
    QList<OrderListItem> run;
    for (; i < target.size() && rowOfTarget[static_cast<size_t>(i)] < 0; ++i) run.append(target[i]);
    const int count = static_cast<int>(run.size());
    model.insertRecords(at, std::move(run));
    at += count;
  }
  if (removesOrInserts) return OrderListSync::edited;
  return updated ? OrderListSync::updated : OrderListSync::unchanged;
}

}  // namespace

OrderListSync syncOrderList(OrderListModel& model, const QList<OrderListItem>& target, OrderListMotion* motion) {
  return syncRecordList<OrderListItem>(model, target, &orderListItemKey, {kMaxAnimatedChanges, kMaxAnimatedRows}, motion);
}

void OrderListRows::forget() {
  known_ = false;
  shown_.clear();
}

OrderListSync OrderListRows::rebuild(const OrderList& orders) {
  shown_ = orders;
  known_ = true;
  const QList<OrderListItem> target = buildOrdersWithDateSeparators(orders, today_, *texts_, days_);
  // Emptied or filled from nothing, a reset says it at once.
  if (model_.rowCount() > 0 && !target.isEmpty())
    if (const std::optional<OrderListSync> edited = editOrderListInRuns(model_, target)) return *edited;
  return syncOrderList(model_, target);
}

OrderListSync OrderListRows::show(const OrderList& orders, QDate today, const Translations& texts) {
  const bool sameDay = known_ && today == today_ && &texts == texts_;
  today_ = today;
  texts_ = &texts;
  if (!sameDay) return rebuild(orders);
  const qsizetype before = shown_.size();
  const qsizetype after = orders.size();
  // The first and the last place where the lists part: one change between
  // them at most is told row by row.
  qsizetype first = 0;
  while (first < before && first < after && shown_[first] == orders[first]) ++first;
  if (first == before && first == after) return OrderListSync::unchanged;
  qsizetype tail = 0;
  while (tail < before - first && tail < after - first && shown_[before - 1 - tail] == orders[after - 1 - tail]) ++tail;
  bool applied = false;
  OrderListSync result = OrderListSync::animated;
  if (before == after && first + tail == after - 1 && shown_[first]->id == orders[first]->id) {
    applied = changeAt(orders, first);
    result = OrderListSync::updated;
  } else if (after == before + 1 && first + tail == before) {
    applied = insertAt(orders, first);
  } else if (before == after + 1 && first + tail == after) {
    applied = removeAt(orders, first, shown_[first]->id);
  }
  if (!applied) return rebuild(orders);
  shown_ = orders;
  return result;
}

OrderListSync OrderListRows::upsert(const OrderRef& order, QDate today, const Translations& texts) {
  OrderList orders = shown_;
  const auto at = std::find_if(orders.begin(), orders.end(), [&](const OrderRef& o) { return o->id == order->id; });
  if (at != orders.end())
    *at = order;
  else
    orders.prepend(order);
  return show(orders, today, texts);
}

OrderListSync OrderListRows::remove(const QString& orderId, QDate today, const Translations& texts) {
  OrderList orders = shown_;
  orders.removeIf([&](const OrderRef& o) { return o->id == orderId; });
  return show(orders, today, texts);
}

bool OrderListRows::fixSeparatorBefore(const OrderList& orders, qsizetype at) {
  int row = model_.rowOfId(orders[at]->id);
  if (row < 0) return false;
  const std::optional<order_list::DateSeparatorItem> wanted = dateSeparatorBefore(orders, at, today_, *texts_, days_);
  const bool hasOne = row > 0 && std::holds_alternative<order_list::DateSeparatorItem>(model_.recordAt(row - 1));
  if (hasOne) {
    const QString key = model_.idAt(row - 1);
    if (wanted && orderListItemKey(*wanted) == key) {
      if (!(model_.recordAt(row - 1) == OrderListItem(*wanted))) model_.update(*wanted);
      return true;
    }
    model_.removeById(key);
    --row;
  }
  if (!wanted) return true;
  const QString key = orderListItemKey(*wanted);
  // The separator of the order below now opens the group at this one; two
  // groups of one day elsewhere only a whole build can tell apart.
  const int taken = model_.rowOfId(key);
  if (taken == row + 1)
    model_.removeById(key);
  else if (taken >= 0)
    return false;
  model_.upsert(*wanted, row);
  return true;
}

bool OrderListRows::changeAt(const OrderList& orders, qsizetype at) {
  if (!model_.update(order_list::OrderItem{orders[at]})) return false;
  // A new creation day regroups the order with its neighbours.
  return fixSeparatorBefore(orders, at) && (at + 1 >= orders.size() || fixSeparatorBefore(orders, at + 1));
}

bool OrderListRows::insertAt(const OrderList& orders, qsizetype at) {
  const OrderRef& order = orders[at];
  if (model_.contains(order->id)) return false;
  // Right above the next order's separator, if it has one; the separators
  // are put right after.
  int row = model_.rowCount();
  if (at + 1 < orders.size()) {
    row = model_.rowOfId(orders[at + 1]->id);
    if (row < 0) return false;
    if (row > 0 && std::holds_alternative<order_list::DateSeparatorItem>(model_.recordAt(row - 1))) --row;
  }
  model_.upsert(order_list::OrderItem{order}, row);
  return fixSeparatorBefore(orders, at) && (at + 1 >= orders.size() || fixSeparatorBefore(orders, at + 1));
}

bool OrderListRows::removeAt(const OrderList& orders, qsizetype at, const QString& goneId) {
  const int row = model_.rowOfId(goneId);
  if (row < 0) return false;
  // The gone order's separator goes with it; the next order gets the one it
  // needs now.
  if (row > 0 && std::holds_alternative<order_list::DateSeparatorItem>(model_.recordAt(row - 1)))
    model_.removeById(model_.idAt(row - 1));
  model_.removeById(goneId);
  return at >= orders.size() || fixSeparatorBefore(orders, at);
}

}  // namespace ravureda
