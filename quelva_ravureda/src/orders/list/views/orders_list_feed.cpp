#include "quelva_ravureda/src/orders/list/views/orders_list_feed.h"

#include "quelva/core/date_time.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"

#include <QDateTime>
#include <QTimer>

namespace ravureda {

namespace {

const Translations& feedTexts() { return LocaleSettings::instance().currentTranslations(); }

QDate feedToday() { return QDateTime::fromMSecsSinceEpoch(quelva::DateTime::now().millisecondsSinceEpoch()).date(); }

}  // namespace

OrdersListFeed::OrdersListFeed(OrderListModel& model, RecordListEffects& effects,
                               std::function<const std::optional<OrderList>&()> visible, QObject* parent)
    : QObject(parent), model_(model), effects_(effects), visible_(std::move(visible)), rows_(model) {}

void OrdersListFeed::follow(const OrdersState& state) {
  // A list that failed to load keeps the rows shown before.
  if (!state.visible) return;
  const OrdersRowChange& change = state.rowChange;
  const bool oneOrder = change.serial == rowChangeSeen_ + 1;
  rowChangeSeen_ = change.serial;
  if (state.visible->isSharedWith(synced_) && !scheduled_) return;
  if (oneOrder && rowsKnown_ && !scheduled_) {
    if (change.order)
      rows_.upsert(change.order, feedToday(), feedTexts());
    else
      rows_.remove(change.orderId, feedToday(), feedTexts());
    // The rows follow the holder's list as long as both took the same step.
    if (rows_.shown().size() == state.visible->size()) {
      synced_ = *state.visible;
      return;
    }
  }
  schedule();
}

void OrdersListFeed::restart() {
  animated_ = false;
  effects_.reset();
  schedule();
}

void OrdersListFeed::schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  QTimer::singleShot(0, this, [this] { sync(); });
}

void OrdersListFeed::sync() {
  scheduled_ = false;
  const std::optional<OrderList>& visible = visible_();
  if (!visible) return;
  synced_ = *visible;
  const QDate today = feedToday();
  if (visible->size() > kMaxAnimatedRows) {
    if (animated_) effects_.reset();
    animated_ = false;
    rows_.show(*visible, today, feedTexts());
    rowsKnown_ = true;
    return;
  }
  rows_.forget();
  rowsKnown_ = false;
  const QList<OrderListItem> items = buildOrdersWithDateSeparators(*visible, today, feedTexts(), days_);
  // A hundred rows animate, separators included; longer lists change at once.
  if (items.size() > kMaxAnimatedRows) {
    if (animated_) effects_.reset();
    animated_ = false;
    syncOrderList(model_, items);
    return;
  }
  // A new animated list: every row comes in, as on the first load.
  const bool fresh = !animated_ || model_.rowCount() == 0;
  if (fresh) effects_.reset();
  animated_ = true;
  const OrderListSync result = syncOrderList(model_, items, fresh ? nullptr : &effects_);
  QStringList keys;
  keys.reserve(items.size());
  for (const OrderListItem& item : items) keys.append(orderListItemKey(item));
  if (fresh) {
    for (const QString& key : std::as_const(keys)) effects_.rowInserted(key);
  } else if (result == OrderListSync::replaced) {
    // Replaced without animation: only the entrances play again.
    effects_.reset();
  }
  effects_.playEntrances(keys);
}

}  // namespace ravureda
