#include "quelva_ravureda/src/orders/list/models/order_list_sync.h"

#include "quelva/orders/order.h"
#include "quelva_ravureda/src/core/sliced_release.h"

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

OrderListItem orderListReplacement(const OrderListItem& shown, OrderListItem after) {
  const auto* before = std::get_if<order_list::OrderItem>(&shown);
  auto* entry = std::get_if<order_list::OrderItem>(&after);
  if (before && entry) {
    entry->measuredWidth = before->measuredWidth;
    entry->measuredHeight = before->measuredHeight;
    entry->measuredGeneration = 0;
  }
  return after;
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

// Orders a look-up indexes when it comes before the idle turns indexed its
// list whole: about a millisecond, as an idle turn's part.
constexpr qsizetype kIndexedPerLookUp = 4000;

// The order of an order's row; null for a separator (and for a row
// without an order, which no walk matches).
const quelva::Order* orderListRowOrder(const OrderListItem& item) {
  const auto* entry = std::get_if<order_list::OrderItem>(&item);
  return entry ? entry->order.get() : nullptr;
}

bool orderListSameDay(const OrderListItem& a, const OrderListItem& b) {
  const auto* separatorA = std::get_if<order_list::DateSeparatorItem>(&a);
  const auto* separatorB = std::get_if<order_list::DateSeparatorItem>(&b);
  return separatorA && separatorB &&
         separatorA->date.millisecondsSinceEpoch() == separatorB->date.millisecondsSinceEpoch();
}

// The rows of `inner` found among those of `outer` by one walk down both,
// when the orders of `outer` hold those of `inner` in the same order (a
// search keystroke narrows or widens the list): no key is built or looked
// up. `outerRowOf[k]` is the row of `outer` that is `inner`'s row k, or -1.
// An order is the same order (the holder shares unchanged orders); a
// separator is one of the same day between the rows of the orders around
// it, or none: a group whose first orders went opens at a later day, which
// is another separator. False when an order of `inner` is not in `outer`.
template <typename OuterAt, typename InnerAt>
bool orderListWalk(int outerCount, const OuterAt& outerAt, int innerCount, const InnerAt& innerAt,
                   std::vector<int>& outerRowOf) {
  outerRowOf.assign(static_cast<size_t>(innerCount), -1);
  int row = 0;
  for (int k = 0; k < innerCount; ++k) {
    const OrderListItem& item = innerAt(k);
    if (std::holds_alternative<order_list::DateSeparatorItem>(item)) continue;
    const quelva::Order* order = orderListRowOrder(item);
    if (!order) return false;
    while (row < outerCount && orderListRowOrder(outerAt(row)) != order) ++row;
    if (row == outerCount) return false;
    outerRowOf[static_cast<size_t>(k)] = row++;
  }
  int gapStart = 0;
  for (int k = 0; k < innerCount; ++k) {
    if (outerRowOf[static_cast<size_t>(k)] >= 0) {
      gapStart = outerRowOf[static_cast<size_t>(k)] + 1;
      continue;
    }
    int next = k + 1;
    while (next < innerCount && outerRowOf[static_cast<size_t>(next)] < 0) ++next;
    const int gapEnd = next < innerCount ? outerRowOf[static_cast<size_t>(next)] : outerCount;
    for (int r = gapStart; r < gapEnd; ++r) {
      if (!orderListSameDay(outerAt(r), innerAt(k))) continue;
      outerRowOf[static_cast<size_t>(k)] = r;
      gapStart = r + 1;
      break;
    }
  }
  return true;
}

// The model's row of each target row (-1: a new row) and the model's rows
// that stay, when one list holds the other's orders.
bool orderListMatchInOrder(const OrderListModel& model, const QList<OrderListItem>& target,
                           std::vector<int>& rowOfTarget, std::vector<char>& stays) {
  const int rows = model.rowCount();
  const int count = static_cast<int>(target.size());
  const auto modelAt = [&](int row) -> const OrderListItem& { return model.recordAt(row); };
  const auto targetAt = [&](int i) -> const OrderListItem& { return target[i]; };
  std::fill(stays.begin(), stays.end(), 0);
  // Narrowed: every target order is a model order.
  if (count <= rows && orderListWalk(rows, modelAt, count, targetAt, rowOfTarget)) {
    for (const int row : rowOfTarget)
      if (row >= 0) stays[static_cast<size_t>(row)] = 1;
    return true;
  }
  // Widened: every model order is a target order.
  std::vector<int> targetOfRow;
  if (count < rows || !orderListWalk(count, targetAt, rows, modelAt, targetOfRow)) return false;
  rowOfTarget.assign(static_cast<size_t>(count), -1);
  for (int row = 0; row < rows; ++row) {
    const int i = targetOfRow[static_cast<size_t>(row)];
    if (i < 0) continue;
    rowOfTarget[static_cast<size_t>(i)] = row;
    stays[static_cast<size_t>(row)] = 1;
  }
  return true;
}

// A row that shows what `target` shows but holds another record of the
// order (a new load brought it again, unchanged) takes the target's: the
// rows go on sharing the holder's orders, which the next keystroke walks by
// pointer. Nothing the row shows changes, so no view is told. (The model's
// rows are its own objects; only their constness is cast away.)
void shareOrderOfRow(const OrderListItem& shown, const OrderListItem& target) {
  const auto* held = std::get_if<order_list::OrderItem>(&shown);
  const auto* wanted = std::get_if<order_list::OrderItem>(&target);
  if (held && wanted && held->order != wanted->order)
    const_cast<order_list::OrderItem*>(held)->order = wanted->order;
}

// The model's row of each target row by key, -1 for none. While the
// model's id look-ups are not made (many rows left it at once), a target
// much shorter than the model (a pasted text that shows a few orders of
// many) is found by one walk down the model's ids against the target's
// keys: a few keys hashed instead of every row's id.
void modelRowsOfTarget(const OrderListModel& model, const QList<OrderListItem>& target, std::vector<int>& rowOfTarget) {
  rowOfTarget.assign(static_cast<size_t>(target.size()), -1);
  const int rows = model.rowCount();
  const auto byLookUps = [&] {
    for (qsizetype i = 0; i < target.size(); ++i)
      rowOfTarget[static_cast<size_t>(i)] = model.rowOfId(orderListItemKey(target[i]));
  };
  if (model.rowLookupsReady() || 4 * target.size() > rows) return byLookUps();
  QHash<QString, qsizetype> targetOfKey;
  targetOfKey.reserve(target.size());
  for (qsizetype i = 0; i < target.size(); ++i) targetOfKey.insert(orderListItemKey(target[i]), i);
  // A key twice in the target: each takes the one row, as a look-up gives.
  if (targetOfKey.size() != target.size()) return byLookUps();
  for (int row = 0; row < rows; ++row) {
    const auto found = targetOfKey.constFind(model.idAt(row));
    if (found != targetOfKey.cend()) rowOfTarget[static_cast<size_t>(*found)] = row;
  }
}

// The model brought to `target` by removing the rows it lacks (runs from
// the bottom up, so each run renumbers only the rows below it that stay),
// inserting its new rows (runs from the top down) and updating the rows
// that changed; none when rows that stay would have to move. Order rows
// removed go to `spares` and come back from there, with what the view
// noted in them (their measured heights).
std::optional<OrderListSync> editOrderListInRuns(OrderListModel& model, const QList<OrderListItem>& target,
                                                 OrderListSpareRows& spares) {
  const int rows = model.rowCount();
  std::vector<int> rowOfTarget(static_cast<size_t>(target.size()));
  std::vector<char> stays(static_cast<size_t>(rows), 0);
  bool removesOrInserts = target.size() != rows;
  bool anotherList = false;
  if (!orderListMatchInOrder(model, target, rowOfTarget, stays)) {
    // A search text replaced by another (pasted) shows orders of the list
    // shown or narrowed away before, its first one among them. When it is
    // neither (a new load, all its orders new), the rows kept aside and
    // those that go now are of another list: none is kept.
    modelRowsOfTarget(model, target, rowOfTarget);
    const auto firstOrder = std::find_if(target.cbegin(), target.cend(),
                                         [](const OrderListItem& item) { return orderListRowOrder(item) != nullptr; });
    const quelva::Order* first = firstOrder == target.cend() ? nullptr : orderListRowOrder(*firstOrder);
    const int firstRow = first ? rowOfTarget[static_cast<size_t>(firstOrder - target.cbegin())] : -1;
    anotherList =
        !first || !(spares.holds(first) || (firstRow >= 0 && orderListRowOrder(model.recordAt(firstRow)) == first));
    if (anotherList) spares.clear();
    std::fill(stays.begin(), stays.end(), 0);
    int lastRow = -1;
    for (qsizetype i = 0; i < target.size(); ++i) {
      const int row = rowOfTarget[static_cast<size_t>(i)];
      if (row < 0) {
        removesOrInserts = true;
        continue;
      }
      if (row <= lastRow) return std::nullopt;
      lastRow = row;
      stays[static_cast<size_t>(row)] = 1;
    }
  }
  spares.reserve(std::count(stays.begin(), stays.end(), 0));
  if (forEachRunThatGoes(stays, [&](int first, int count) { spares.take(model, first, count); })) removesOrInserts = true;
  if (anotherList) spares.clear();
  int at = 0;
  bool updated = false;
  for (qsizetype i = 0; i < target.size();) {
    if (rowOfTarget[static_cast<size_t>(i)] >= 0) {
      const OrderListItem& shown = model.recordAt(at);
      if (!(shown == target[i]))
        updated = model.update(orderListReplacement(shown, target[i])) || updated;
      else
        shareOrderOfRow(shown, target[i]);
      ++at;
      ++i;
      continue;
    }
    std::vector<std::unique_ptr<OrderListItem>> run;
    for (; i < target.size() && rowOfTarget[static_cast<size_t>(i)] < 0; ++i) run.push_back(spares.give(target[i]));
    const int count = static_cast<int>(run.size());
    model.insertRecords(at, std::move(run));
    at += count;
  }
  if (removesOrInserts) return OrderListSync::edited;
  return updated ? OrderListSync::updated : OrderListSync::unchanged;
}

}  // namespace

OrderListSync syncOrderList(OrderListModel& model, QList<OrderListItem> target, OrderListMotion* motion) {
  return syncRecordList<OrderListItem>(model, std::move(target), &orderListItemKey,
                                       {kMaxAnimatedChanges, kMaxAnimatedRows}, motion);
}

void OrderListSpareRows::take(OrderListModel& model, int first, int count) {
  const int longest = std::max(longest_, model.rowCount());
  taking_.clear();
  model.takeRowRange(first, count, taking_);
  if (slotOf_.size() + count > longest) clear();
  longest_ = longest;
  if (2 * slotOf_.size() < static_cast<qsizetype>(slots_.size()) && slots_.size() > 1024) compact();
  for (std::unique_ptr<OrderListItem>& row : taking_) {
    const quelva::Order* order = orderListRowOrder(*row);
    if (!order) continue;
    slotOf_.insert(order, static_cast<qsizetype>(slots_.size()));
    slots_.push_back(std::move(row));
  }
  taking_.clear();
}

void OrderListSpareRows::reserve(qsizetype more) {
  slotOf_.reserve(slotOf_.size() + more);
  slots_.reserve(slots_.size() + static_cast<size_t>(more));
}

bool OrderListSpareRows::holds(const quelva::Order* order) const { return order && slotOf_.contains(order); }

std::unique_ptr<OrderListItem> OrderListSpareRows::give(const OrderListItem& item) {
  const quelva::Order* order = slotOf_.isEmpty() ? nullptr : orderListRowOrder(item);
  if (order) {
    const auto it = slotOf_.constFind(order);
    if (it != slotOf_.cend()) {
      std::unique_ptr<OrderListItem> row = std::move(slots_[static_cast<size_t>(*it)]);
      slotOf_.erase(it);
      if (slotOf_.isEmpty()) slots_.clear();
      return row;
    }
  }
  return std::make_unique<OrderListItem>(item);
}

void OrderListSpareRows::compact() {
  std::vector<std::unique_ptr<OrderListItem>> kept;
  kept.reserve(static_cast<size_t>(slotOf_.size()));
  for (std::unique_ptr<OrderListItem>& row : slots_) {
    if (!row) continue;
    slotOf_[orderListRowOrder(*row)] = static_cast<qsizetype>(kept.size());
    kept.push_back(std::move(row));
  }
  slots_ = std::move(kept);
}

void OrderListSpareRows::clear() {
  // Rows kept from a whole store may hold the last share of its orders:
  // more than a turn's worth go a part per turn.
  if (static_cast<size_t>(slotOf_.size()) > kReleasedPerTurn) releaseInSlices(std::move(slots_));
  slots_.clear();
  slotOf_.clear();
  longest_ = 0;
}

// A look-up that comes before the index is whole (it is built a part per
// idle turn, see buildSome), or on a list not indexed yet, reads the part
// not indexed in place and indexes one more part: it never builds the whole
// index inside the event that asks.
qsizetype OrderPositions::find(const OrderList& list, const QString& id) {
  // A list not indexed yet starts its index here, made in parts.
  if (!indexes(list)) (void)buildSome(list, 0);
  if (built_ < size_) {
    // A look-up before the idle turns indexed the list whole: the part not
    // indexed yet (the upper one) is read in place and one more part is
    // indexed, never the whole list inside the event that asks.
    const qsizetype upper = size_ - built_;
    qsizetype at = -1;
    for (qsizetype i = 0; i < upper && at < 0; ++i)
      if (list[i] && list[i]->id == id) at = i;
    if (at < 0) {
      const auto it = fromEnd_.constFind(id);
      if (it != fromEnd_.cend()) at = list.size() - 1 - *it;
    }
    buildSome(list, kIndexedPerLookUp);
    if (at >= 0 && at < list.size() && list[at] && list[at]->id == id) return at;
    if (at < 0) return -1;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt > 0 || !indexes(list)) build(list);
    const auto it = fromEnd_.constFind(id);
    if (it == fromEnd_.cend()) return -1;
    const qsizetype at = list.size() - 1 - *it;
    if (at >= 0 && at < list.size() && list[at] && list[at]->id == id) return at;
  }
  return -1;
}

void OrderPositions::build(const OrderList& list) {
  clear();
  buildSome(list, list.size());
}

bool OrderPositions::buildSome(const OrderList& list, qsizetype count) {
  if (!indexes(list)) {
    data_ = list.constData();
    size_ = list.size();
    built_ = 0;
    fromEnd_.clear();
    fromEnd_.reserve(list.size());
  }
  // From the end up: of two orders of one id, the upper one is found.
  const qsizetype end = std::min(size_, built_ + count);
  for (; built_ < end; ++built_) {
    const OrderRef& order = list[size_ - 1 - built_];
    if (order) fromEnd_.insert(order->id, built_);
  }
  return built_ == size_;
}

void OrderPositions::replaced(const OrderList& before, const OrderList& after) {
  if (!indexes(before) || before.size() != after.size()) return clear();
  data_ = after.constData();
}

void OrderPositions::prepended(const OrderList& before, const OrderList& after, const QString& added) {
  if (!indexes(before) || before.size() + 1 != after.size()) return clear();
  data_ = after.constData();
  // A part built: the new one joins the upper part not indexed yet (the
  // positions count from the end, so none indexed moves).
  if (built_ < size_) {
    size_ = after.size();
    return;
  }
  size_ = after.size();
  built_ = size_;
  fromEnd_.insert(added, after.size() - 1);
}

void OrderPositions::clear() {
  data_ = nullptr;
  size_ = -1;
  built_ = 0;
  fromEnd_.clear();
}

void OrderListRows::forget() {
  known_ = false;
  shown_.clear();
  spares_.clear();
  builder_.reset();
  ordersEntered_ = 0;
}

bool OrderListRows::fillSome() {
  if (!filling()) return true;
  const qsizetype count = std::min(std::max<qsizetype>(rowsPerFill_, 1), shown_.size() - ordersEntered_);
  QList<OrderListItem> part;
  part.reserve(count + count / 8 + 1);
  builder_->append(shown_, ordersEntered_, count, part);
  ordersEntered_ += count;
  model_.insertRecords(model_.rowCount(), std::move(part));
  if (filling()) return false;
  builder_.reset();
  ordersEntered_ = 0;
  return true;
}

OrderListSync OrderListRows::rebuild(const OrderList& orders) {
  // While rows wait, the model holds the rows of the orders that entered:
  // it takes the rows of the new list's first orders as many, the others
  // wait in their turn.
  const qsizetype entered = filling() ? ordersEntered_ : -1;
  builder_.reset();
  ordersEntered_ = 0;
  shown_ = orders;
  known_ = true;
  const qsizetype first =
      entered >= 0 ? entered : (model_.rowCount() == 0 && rowsPerFill_ > 0 ? rowsPerFill_ : orders.size());
  if (first > 0 && orders.size() > first) {
    builder_.emplace(today_, *texts_, days_);
    ordersEntered_ = first;
    QList<OrderListItem> part;
    part.reserve(first + first / 8 + 1);
    builder_->append(orders, 0, first, part);
    if (model_.rowCount() > 0)
      if (const std::optional<OrderListSync> edited = editOrderListInRuns(model_, part, spares_)) return *edited;
    // Filled from nothing: the first rows at once, the rest by fillSome().
    spares_.clear();
    return syncOrderList(model_, std::move(part));
  }
  QList<OrderListItem> target = buildOrdersWithDateSeparators(orders, today_, *texts_, days_);
  // Emptied or filled from nothing, a reset says it at once.
  if (model_.rowCount() > 0 && !target.isEmpty())
    if (const std::optional<OrderListSync> edited = editOrderListInRuns(model_, target, spares_)) return *edited;
  spares_.clear();
  return syncOrderList(model_, std::move(target));
}

OrderListSync OrderListRows::show(const OrderList& orders, QDate today, const Translations& texts) {
  const bool sameDay = known_ && today == today_ && &texts == texts_;
  // Read through a const view: the list is shared with the holder's state,
  // and a writable element access would copy all of it.
  const OrderList& was = shown_;
  today_ = today;
  texts_ = &texts;
  if (!sameDay || filling()) return rebuild(orders);
  const qsizetype before = shown_.size();
  const qsizetype after = orders.size();
  // The first and the last place where the lists part: one change between
  // them at most is told row by row.
  qsizetype first = 0;
  while (first < before && first < after && was[first] == orders[first]) ++first;
  if (first == before && first == after) {
    shown_ = orders;
    return OrderListSync::unchanged;
  }
  qsizetype tail = 0;
  while (tail < before - first && tail < after - first && was[before - 1 - tail] == orders[after - 1 - tail]) ++tail;
  bool applied = false;
  OrderListSync result = OrderListSync::animated;
  if (before == after && first + tail == after - 1 && was[first]->id == orders[first]->id) {
    applied = changeAt(orders, first);
    result = OrderListSync::updated;
  } else if (after == before + 1 && first + tail == before) {
    applied = insertAt(orders, first);
  } else if (before == after + 1 && first + tail == after) {
    applied = removeAt(orders, first, was[first]->id);
  }
  if (!applied) return rebuild(orders);
  shown_ = orders;
  return result;
}

OrderListSync OrderListRows::showChangeAt(const OrderList& orders, qsizetype at, QDate today, const Translations& texts) {
  const bool sameDay = known_ && today == today_ && &texts == texts_;
  const OrderList& was = shown_;
  const qsizetype before = shown_.size();
  const qsizetype after = orders.size();
  if (!sameDay || filling() || at < 0 || at > std::max(before, after) - 1) return show(orders, today, texts);
  // The neighbours tell that the rest is the list shown.
  const auto sameAbove = [&] { return at == 0 || was[at - 1] == orders[at - 1]; };
  bool applied = false;
  OrderListSync result = OrderListSync::animated;
  if (after == before) {
    if (!orders[at] || !was[at] || was[at] == orders[at] || was[at]->id != orders[at]->id || !sameAbove() ||
        (at + 1 < after && was[at + 1] != orders[at + 1]))
      return show(orders, today, texts);
    applied = changeAt(orders, at);
    result = OrderListSync::updated;
  } else if (after == before + 1) {
    if (!orders[at] || !sameAbove() || (at < before && was[at] != orders[at + 1])) return show(orders, today, texts);
    applied = insertAt(orders, at);
  } else if (before == after + 1) {
    if (!was[at] || !sameAbove() || (at < after && was[at + 1] != orders[at])) return show(orders, today, texts);
    applied = removeAt(orders, at, was[at]->id);
  }
  if (!applied) return rebuild(orders);
  shown_ = orders;
  return result;
}

OrderListSync OrderListRows::showReplacedAt(const OrderList& orders, qsizetype at, QDate today,
                                            const Translations& texts) {
  const bool sameDay = known_ && today == today_ && &texts == texts_;
  today_ = today;
  texts_ = &texts;
  if (sameDay && orders.isSharedWith(shown_) && at >= 0 && at < orders.size() && orders[at]) {
    if (!filling()) {
      if (changeAt(orders, at)) return OrderListSync::updated;
    } else if (const std::optional<OrderListSync> during = changeWhileFilling(orders, at)) {
      return *during;
    }
  }
  return rebuild(orders);
}

std::optional<OrderListSync> OrderListRows::changeWhileFilling(const OrderList& orders, qsizetype at) {
  // Not entered yet: its row is built from the list shown, which holds the
  // new order already, when its part enters.
  if (at >= ordersEntered_) return OrderListSync::unchanged;
  // The last order entered has its lower neighbour still waiting, and the
  // builder goes on from its day: only a change that keeps the day of an
  // order with both neighbours in the model is told row by row.
  if (at + 1 >= ordersEntered_) return std::nullopt;
  const int row = model_.rowOfId(orders[at]->id);
  if (row < 0) return std::nullopt;
  const auto* was = std::get_if<order_list::OrderItem>(&model_.recordAt(row));
  if (!was || !was->order || was->order->createdAt != orders[at]->createdAt) return std::nullopt;
  if (!changeAt(orders, at)) return std::nullopt;
  return OrderListSync::updated;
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
  const int row = model_.rowOfId(orders[at]->id);
  if (row < 0 || !model_.update(orderListReplacement(model_.recordAt(row), order_list::OrderItem{orders[at]})))
    return false;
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
