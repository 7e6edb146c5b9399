#pragma once
// The orders list grouped by how long ago each order came: a separator opens
// each run of orders whose days read the same label (Today, Yesterday, This
// Week, ...), the first order's included.

#include "quelva_ravureda/src/orders/list/models/order_list_item.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QTimeZone>
#include <QList>
#include <QSet>

#include <optional>

namespace ravureda {

class Translations;

// What the day grouping works out once per calendar day and reuses while
// the same list is grouped again and again (each keystroke of the search,
// each realtime change): a day's local midnight, and the
// label of a number of days ago. It starts over by itself when today, the
// local time zone or the language changes. The system's zone is asked at
// most once a turn of the event loop (a burst of a thousand changes asks it
// once); a change of the machine's zone shows from the next turn on.
class OrderDayCache {
 public:
  struct Day {
    qint64 midnightMs = 0;
  };
  // Called once per grouping, before the look-ups.
  void prepare(QDate today, const Translations& texts);
  [[nodiscard]] const Day& day(QDate date);
  [[nodiscard]] const QString& label(qint64 daysAgo);
  // How many times this thread's caches asked the system for its zone.
  [[nodiscard]] static qint64 zoneReads();

 private:
  QDate today_;
  QByteArray zone_;
  quint64 zoneTurn_ = 0;
  QTimeZone localZone_;
  const Translations* texts_ = nullptr;
  QHash<qint64, Day> days_;
  QHash<qint64, QString> labels_;
};

// `orders` in display order (nothing is sorted); `today` the local calendar
// date of now. An order's day is the calendar date of its creation time in
// the zone the record holds it in (a UTC time gives its UTC date), taken as
// local midnight. Labels in the language of `texts`.
[[nodiscard]] QList<OrderListItem> buildOrdersWithDateSeparators(const OrderList& orders, QDate today,
                                                                 const Translations& texts);
// The same with the days worked out before kept in `cache`.
[[nodiscard]] QList<OrderListItem> buildOrdersWithDateSeparators(const OrderList& orders, QDate today,
                                                                 const Translations& texts, OrderDayCache& cache);

// The same rows built a part at a time, for a long list whose rows are
// wanted a part per turn: the rows of the orders [0, n) are the first rows
// of the whole list's, since the groups open as the orders come. `cache`
// must outlive the builder.
class OrderRowsBuilder {
 public:
  OrderRowsBuilder(QDate today, const Translations& texts, OrderDayCache& cache);
  // Appends to `items` the rows of `orders[from, from + count)`, the rows of
  // the orders before `from` having been appended before.
  void append(const OrderList& orders, qsizetype from, qsizetype count, QList<OrderListItem>& items);
  // The orders whose rows this thread's builders have built so far: what
  // one event of the window thread built is the difference around it.
  [[nodiscard]] static qint64 ordersBuilt();

 private:
  OrderDayCache& cache_;
  qint64 todayMs_ = 0;
  QDate previousDay_;
  OrderDayCache::Day previous_;
  // The bounds of the previous order's day when its time was a local one:
  // a local time inside them is of that day, told without the calendar's
  // conversion (which asks the system's time zone again for each order).
  qint64 localDayStart_ = 0;
  qint64 localDayEnd_ = 0;
  QSet<qint64> separatorDays_;
};

// The separator that goes right before `orders[at]` in the day-grouped rows
// of `orders`, if any: what buildOrdersWithDateSeparators puts there. A
// change of one order moves at most the separators before it and after it.
[[nodiscard]] std::optional<order_list::DateSeparatorItem> dateSeparatorBefore(const OrderList& orders, qsizetype at,
                                                                               QDate today, const Translations& texts,
                                                                               OrderDayCache& cache);

// The label of a day `daysAgo` days before today (negative: after today).
[[nodiscard]] QString dateSeparatorLabel(qint64 daysAgo, const Translations& texts);

}  // namespace ravureda
