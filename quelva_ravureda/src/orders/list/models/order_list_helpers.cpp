#include "quelva_ravureda/src/orders/list/models/order_list_helpers.h"

#include "quelva/orders/order.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "timing/turn_slices.h"

#include <QDateTime>
#include <QSet>
#include <QTimeZone>

#include <algorithm>

namespace ravureda {

namespace {

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

// Through the system's zone read once (`zone`), when it reads: the
// toolkit's local time asks the system's zone files again for each day.
qint64 localMidnightMs(QDate date, const QTimeZone& zone) {
  if (zone.isValid()) return QDateTime(date, QTime(0, 0), zone).toMSecsSinceEpoch();
  return QDateTime(date, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
}

// Whole days between two local midnights, truncated toward zero as the
// difference of instants (a day that changes clock time is shorter).
qint64 daysBetween(qint64 laterMs, qint64 earlierMs) { return (laterMs - earlierMs) / kDayMs; }


QDate recordDate(const quelva::DateTime& value) {
  const qint64 ms = value.millisecondsSinceEpoch();
  if (value.isUtc()) {
    // Runs once per order on every keystroke of the search: plain arithmetic
    // instead of the toolkit's calendar conversion.
    const qint64 days = ms >= 0 ? ms / kDayMs : -((-ms + kDayMs - 1) / kDayMs);
    return QDate::fromJulianDay(2440588 + days);
  }
  return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).date();
}

}  // namespace

QString dateSeparatorLabel(qint64 daysAgo, const Translations& texts) {
  const auto& t = texts.ordersView().dateSeparators();
  if (daysAgo == 0) return t.today();
  if (daysAgo == 1) return t.yesterday();
  if (daysAgo <= 7) return t.thisWeek();
  if (daysAgo <= 14) return t.lastWeek();
  if (daysAgo <= 30) return t.thisMonth();
  if (daysAgo <= 60) return t.lastMonth();
  if (daysAgo <= 365) return fillTextMarkers(t.monthsAgo(), {{u"months", QString::number(daysAgo / 30)}});
  const qint64 years = daysAgo / 365;
  if (years == 1) return t.oneYearAgo();
  return fillTextMarkers(t.yearsAgo(), {{u"years", QString::number(years)}});
}

namespace {
thread_local qint64 zoneReadsHere = 0;
}  // namespace

qint64 OrderDayCache::zoneReads() { return zoneReadsHere; }

void OrderDayCache::prepare(QDate today, const Translations& texts) {
  // The zone's id is a look at the system's files: once a turn, not once
  // for each changed row of a burst.
  QByteArray zone = zone_;
  if (const quint64 turn = timing::currentTurn(); turn != zoneTurn_) {
    zoneTurn_ = turn;
    zone = QTimeZone::systemTimeZoneId();
    ++zoneReadsHere;
  }
  if (today == today_ && zone == zone_ && &texts == texts_) return;
  // A day's midnight depends on the zone alone: another language or a new
  // day keeps them.
  if (zone != zone_) {
    days_.clear();
    localZone_ = QTimeZone::systemTimeZone();
  }
  today_ = today;
  zone_ = zone;
  texts_ = &texts;
  labels_.clear();
}

const OrderDayCache::Day& OrderDayCache::day(QDate date) {
  auto it = days_.find(date.toJulianDay());
  if (it == days_.end()) {
    const qint64 midnight = localMidnightMs(date, localZone_);
    it = days_.insert(date.toJulianDay(), Day{midnight});
  }
  return *it;
}

const QString& OrderDayCache::label(qint64 daysAgo) {
  auto it = labels_.find(daysAgo);
  if (it == labels_.end()) it = labels_.insert(daysAgo, dateSeparatorLabel(daysAgo, *texts_));
  return *it;
}

QList<OrderListItem> buildOrdersWithDateSeparators(const OrderList& orders, QDate today, const Translations& texts) {
  OrderDayCache cache;
  return buildOrdersWithDateSeparators(orders, today, texts, cache);
}

namespace {

// Which label a day `daysAgo` days before today reads, as a number: days of
// one bucket share their label. Grouping by label (not by gaps between days)
// gives each label one separator in a list sorted by date, and gives today's
// orders theirs.
qint64 dateSeparatorBucket(qint64 daysAgo) {
  if (daysAgo < 0) return 2;
  if (daysAgo <= 1) return daysAgo;
  if (daysAgo <= 7) return 2;
  if (daysAgo <= 14) return 3;
  if (daysAgo <= 30) return 4;
  if (daysAgo <= 60) return 5;
  if (daysAgo <= 365) return 100 + daysAgo / 30;
  return 1000 + daysAgo / 365;
}

// Whether a group opens at an order of day `current`, after one of day
// `previous` (none: the list's first order).
bool opensDayGroup(const OrderDayCache::Day* previous, const OrderDayCache::Day& current, qint64 todayMs) {
  if (!previous) return true;
  return dateSeparatorBucket(daysBetween(todayMs, previous->midnightMs)) !=
         dateSeparatorBucket(daysBetween(todayMs, current.midnightMs));
}

order_list::DateSeparatorItem daySeparatorOf(const OrderDayCache::Day& day, qint64 todayMs, OrderDayCache& cache) {
  return {quelva::DateTime(day.midnightMs * 1000, quelva::DateTime::Zone::Local),
          cache.label(daysBetween(todayMs, day.midnightMs))};
}

}  // namespace

std::optional<order_list::DateSeparatorItem> dateSeparatorBefore(const OrderList& orders, qsizetype at, QDate today,
                                                                 const Translations& texts, OrderDayCache& cache) {
  cache.prepare(today, texts);
  const qint64 todayMs = cache.day(today).midnightMs;
  const OrderDayCache::Day current = cache.day(recordDate(orders[at]->createdAt));
  std::optional<OrderDayCache::Day> previous;
  if (at > 0) previous = cache.day(recordDate(orders[at - 1]->createdAt));
  if (!opensDayGroup(previous ? &*previous : nullptr, current, todayMs)) return std::nullopt;
  return daySeparatorOf(current, todayMs, cache);
}

OrderRowsBuilder::OrderRowsBuilder(QDate today, const Translations& texts, OrderDayCache& cache) : cache_(cache) {
  cache_.prepare(today, texts);
  todayMs_ = cache_.day(today).midnightMs;
}

namespace {
thread_local qint64 ordersBuiltHere = 0;
}  // namespace

qint64 OrderRowsBuilder::ordersBuilt() { return ordersBuiltHere; }

void OrderRowsBuilder::append(const OrderList& orders, qsizetype from, qsizetype count, QList<OrderListItem>& items) {
  const qsizetype end = std::min(orders.size(), from + count);
  ordersBuiltHere += std::max<qsizetype>(0, end - from);
  for (qsizetype at = from; at < end; ++at) {
    const OrderRef& order = orders[at];
    const quelva::DateTime& created = order->createdAt;
    QDate day;
    if (!created.isUtc() && previousDay_.isValid()) {
      const qint64 ms = created.millisecondsSinceEpoch();
      if (ms >= localDayStart_ && ms < localDayEnd_) day = previousDay_;
    }
    if (!day.isValid()) {
      day = recordDate(created);
      localDayStart_ = localDayEnd_ = 0;
      if (!created.isUtc() && day.isValid()) {
        localDayStart_ = cache_.day(day).midnightMs;
        localDayEnd_ = cache_.day(day.addDays(1)).midnightMs;
      }
    }
    // Orders of one day come in runs: the day is looked up when it changes.
    const OrderDayCache::Day current = day == previousDay_ ? previous_ : cache_.day(day);
    // Rows are keyed by day: a day met again further down (a list not
    // sorted by date) stays in the group it opened before.
    if (opensDayGroup(previousDay_.isValid() ? &previous_ : nullptr, current, todayMs_) &&
        !separatorDays_.contains(current.midnightMs)) {
      separatorDays_.insert(current.midnightMs);
      items.append(daySeparatorOf(current, todayMs_, cache_));
    }
    items.append(order_list::OrderItem{order});
    previousDay_ = day;
    previous_ = current;
  }
}

QList<OrderListItem> buildOrdersWithDateSeparators(const OrderList& orders, QDate today, const Translations& texts,
                                                   OrderDayCache& cache) {
  OrderRowsBuilder builder(today, texts, cache);
  QList<OrderListItem> items;
  items.reserve(orders.size() + orders.size() / 8 + 1);
  builder.append(orders, 0, orders.size(), items);
  return items;
}

}  // namespace ravureda
