#include "quelva_ravureda/src/orders/list/views/orders_list_feed.h"

#include "quelva/core/date_time.h"
#include "quelva_ravureda/i18n/strings.h"
#include "timing/turn_slices.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace ravureda {

namespace {

// Rows indexed in one idle turn: about a millisecond.
constexpr int kLookupsPerTurn = 4000;
// How long the rows stand still before they are indexed.
constexpr std::chrono::milliseconds kLookupsPause{250};

const Translations& feedTexts() { return LocaleSettings::instance().currentTranslations(); }

QDate feedToday() { return QDateTime::fromMSecsSinceEpoch(quelva::DateTime::now().millisecondsSinceEpoch()).date(); }

}  // namespace

OrdersListFeed::OrdersListFeed(OrderListModel& model, RecordListEffects& effects,
                               std::function<const std::optional<OrderList>&()> visible, QObject* parent)
    : QObject(parent),
      model_(model),
      effects_(effects),
      visible_(std::move(visible)),
      rows_(model, OrderListRows::kRowsPerFill) {}

void OrdersListFeed::follow(const OrdersState& state) {
  // A list that failed to load keeps the rows shown before.
  if (!state.visible) return;
  if (followBurst(state)) return;
  const OrdersRowChange& change = state.rowChange;
  const bool oneOrder = change.serial == rowChangeSeen_ + 1;
  rowChangeSeen_ = change.serial;
  // A change of one order before the list's quiet moment: what its look-ups
  // read is made from now on, a part per turn (a look-up before that reads
  // the rest in place).
  if (oneOrder && rowsKnown_ && !(model_.rowLookupsReady() && positions_.buildSome(synced_, 0))) prepareLookups();
  if (oneOrder && change.order && state.visible->isSharedWith(synced_)) {
    // The holder changes one order of a list in that list's own storage
    // (an order put first or gone makes a new list): the rows share it, and
    // that order's row changes, nothing copied or compared.
    if (rowsKnown_ && !scheduled_ && rows_.shown().isSharedWith(synced_)) {
      rows_.showReplacedAt(synced_, positions_.find(synced_, change.orderId), feedToday(), feedTexts());
      if (rows_.filling()) fillRows();
      return;
    }
    // The rows tell a change by the pointers of the list they show, which
    // took the new order too: the next sync builds them again.
    if (rowsKnown_) rows_.forget();
    rowsKnown_ = false;
    schedule();
    return;
  }
  if (state.visible->isSharedWith(synced_) && !scheduled_) return;
  // The rows follow the holder's list as long as both took the same step.
  if (oneOrder && rowsKnown_ && !scheduled_ && rows_.shown().isSharedWith(synced_)) {
    // The holder replaces a shown order in place, puts a new one first and
    // takes a gone one out where it stood.
    const qsizetype was = positions_.find(synced_, change.orderId);
    const bool added = change.order && was < 0;
    rows_.showChangeAt(*state.visible, added ? 0 : was, feedToday(), feedTexts());
    if (rows_.filling()) fillRows();
    if (added)
      positions_.prepended(synced_, *state.visible, change.orderId);
    else if (change.order)
      positions_.replaced(synced_, *state.visible);
    else
      positions_.clear();
    synced_ = *state.visible;
    return;
  }
  schedule();
}

bool OrdersListFeed::followBurst(const OrdersState& state) {
  // The changes of the state not seen yet: more than one only for a
  // burst's turn, each an order changed where it stands.
  const QList<OrdersRowChange>& told = state.rowChanges;
  qsizetype first = told.size();
  while (first > 0 && told[first - 1].serial > rowChangeSeen_) --first;
  if (told.size() - first < 2 || told[first].serial != rowChangeSeen_ + 1 || told.last() != state.rowChange)
    return false;
  rowChangeSeen_ = state.rowChange.serial;
  if (rowsKnown_ && !(model_.rowLookupsReady() && positions_.buildSome(synced_, 0))) prepareLookups();
  if (state.visible->isSharedWith(synced_) && rowsKnown_ && !scheduled_ && rows_.shown().isSharedWith(synced_)) {
    const QDate today = feedToday();
    const Translations& texts = feedTexts();
    for (qsizetype at = first; at < told.size(); ++at)
      if (told[at].order) rows_.showReplacedAt(synced_, positions_.find(synced_, told[at].orderId), today, texts);
    if (rows_.filling()) fillRows();
    return true;
  }
  if (rowsKnown_) rows_.forget();
  rowsKnown_ = false;
  schedule();
  return true;
}

void OrdersListFeed::prepareLookups() {
  if (preparing_) return;
  preparing_ = true;
  QTimer::singleShot(0, this, [this] {
    preparing_ = false;
    if (scheduled_ || !rowsKnown_) return;
    const bool positionsMade = positions_.buildSome(synced_, kLookupsPerTurn);
    const bool rowsMade = model_.prepareRowLookups(kLookupsPerTurn);
    if (!positionsMade || !rowsMade) prepareLookups();
  });
}

void OrdersListFeed::fillRows() {
  if (fillingRows_) return;
  fillingRows_ = true;
  // A part a turn, through the window's one queue of such work.
  timing::queueTurnSlice([self = QPointer<OrdersListFeed>(this)] {
    if (!self) return true;
    if (!self->rows_.fillSome()) return false;
    self->fillingRows_ = false;
    return true;
  });
}

void OrdersListFeed::restart() {
  animated_ = false;
  restarting_ = true;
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
  positions_.clear();
  const QDate today = feedToday();
  // A hundred rows animate, separators included; longer lists, and a list
  // that comes from or goes to one, change at once, by the rows removed and
  // inserted (never a reset: the rows that stay keep their place and their
  // measured heights).
  QList<OrderListItem> items;
  if (visible->size() <= kMaxAnimatedRows && model_.rowCount() <= kMaxAnimatedRows)
    items = buildOrdersWithDateSeparators(*visible, today, feedTexts(), days_);
  if (visible->size() > kMaxAnimatedRows || model_.rowCount() > kMaxAnimatedRows || items.size() > kMaxAnimatedRows) {
    if (animated_) effects_.reset();
    animated_ = false;
    rows_.show(*visible, today, feedTexts());
    rowsKnown_ = true;
    if (rows_.filling()) fillRows();
    lookupsPause_ = timing::clock().singleShot(kLookupsPause, this, [this] { prepareLookups(); });
    return;
  }
  // A short list after a long one keeps the rows it shares with it: shown
  // at once, by rows removed and inserted; its next changes animate.
  const bool startsOver = std::exchange(restarting_, false);
  if (!animated_ && !startsOver && model_.rowCount() > 0) {
    effects_.reset();
    rows_.show(*visible, today, feedTexts());
    rows_.forget();
    rowsKnown_ = false;
    animated_ = true;
    return;
  }
  rows_.forget();
  rowsKnown_ = false;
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
  } else if (result == OrderListSync::replaced || result == OrderListSync::edited) {
    // Changed at once, without animation: only the entrances play again.
    effects_.reset();
  }
  effects_.playEntrances(keys);
}

}  // namespace ravureda
