#include "quelva_ravureda/src/orders/list/models/order_list_helpers.h"

#include "quelva/orders/order.h"
#include "quelva_ravureda/i18n/strings.h"

#include <QDateTime>

namespace ravureda {

namespace {

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

qint64 localMidnightMs(QDate date) { return QDateTime(date, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch(); }

// Whole days between two local midnights, truncated toward zero as the
// difference of instants (a day that changes clock time is shorter).
qint64 daysBetween(qint64 laterMs, qint64 earlierMs) { return (laterMs - earlierMs) / kDayMs; }

qint64 weekOfYear(QDate day, qint64 dayMs) { return daysBetween(dayMs, localMidnightMs(QDate(day.year(), 1, 1))) / 7; }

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

QList<OrderListItem> buildOrdersWithDateSeparators(const OrderList& orders, QDate today, const Translations& texts) {
  QList<OrderListItem> items;
  items.reserve(orders.size() + orders.size() / 8 + 1);
  const qint64 todayMs = localMidnightMs(today);
  QDate previousDay;
  qint64 previousMs = 0;
  // One order in a day's run only needs the day when it differs from the
  // previous one; the week of the previous day is kept with it.
  qint64 previousWeek = 0;
  for (const OrderRef& order : orders) {
    const QDate day = recordDate(order->createdAt);
    const qint64 dayMs = day == previousDay ? previousMs : localMidnightMs(day);
    const qint64 week = day == previousDay ? previousWeek : weekOfYear(day, dayMs);
    bool separate = false;
    if (!previousDay.isValid()) {
      separate = daysBetween(todayMs, dayMs) >= 1;
    } else {
      const qint64 gap = daysBetween(previousMs, dayMs);
      separate = gap >= 3 || ((gap == 1 || gap == 2) && week != previousWeek);
    }
    if (separate)
      items.append(order_list::DateSeparatorItem{quelva::DateTime(dayMs * 1000, quelva::DateTime::Zone::Local),
                                                 dateSeparatorLabel(daysBetween(todayMs, dayMs), texts)});
    items.append(order_list::OrderItem{order});
    previousDay = day;
    previousMs = dayMs;
    previousWeek = week;
  }
  return items;
}

}  // namespace ravureda
