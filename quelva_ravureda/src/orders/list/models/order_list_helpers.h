#pragma once
// The orders list grouped by day: separators mark gaps of three days or more
// and changes of week, labelled by how long ago the day was.

#include "quelva_ravureda/src/orders/list/models/order_list_item.h"

#include <QDate>
#include <QList>

namespace ravureda {

class Translations;

// `orders` in display order (nothing is sorted); `today` the local calendar
// date of now. An order's day is the calendar date of its creation time in
// the zone the record holds it in (a UTC time gives its UTC date), taken as
// local midnight. Labels in the language of `texts`.
[[nodiscard]] QList<OrderListItem> buildOrdersWithDateSeparators(const OrderList& orders, QDate today,
                                                                 const Translations& texts);

// The label of a day `daysAgo` days before today (negative: after today).
[[nodiscard]] QString dateSeparatorLabel(qint64 daysAgo, const Translations& texts);

}  // namespace ravureda
