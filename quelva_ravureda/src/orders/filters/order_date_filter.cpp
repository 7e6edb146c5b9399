/*
 * Turns the two optional creation bounds of an order filter into a short local-time label, and
 * turns a picked date range back into filter bounds. The control hands both to the shared date
 * control through a spec built once from its context. A picked range is applied to the filters
 * held in that context and goes out through onChange; the control's own copy does not change.
 */
#include "quelva_ravureda/src/orders/filters/order_date_filter.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_date_filter.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/translation_node.h"

#include <QLocale>

namespace ravureda {

namespace {

const Translations& dateFilterTexts() { return LocaleSettings::instance().currentTranslations(); }

QDateTime dateFilterLocal(const quelva::DateTime& value) { return value.toQDateTime().toLocalTime(); }

// The pattern is fixed and has no year: 5 March reads "03/05" in any year.
QString dateFilterDay(const QDateTime& value) { return QLocale().toString(value.date(), QStringLiteral("MM/dd")); }

}  // namespace

QString orderDateFilterLabel(const std::optional<quelva::DateTime>& createdAfter,
                             const std::optional<quelva::DateTime>& createdBefore, const QDateTime& now) {
  const auto& f = dateFilterTexts().ordersView().filters();
  if (createdAfter && createdBefore)
    return dateFilterDay(dateFilterLocal(*createdAfter)) + QStringLiteral(" - ") +
           dateFilterDay(dateFilterLocal(*createdBefore));
  // Named spans apply to an open range with just a start, so the other three cases are answered
  // before them.
  if (!createdAfter && !createdBefore) return f.customDate();
  if (!createdAfter) return fillTextMarkers(f.before(), {{u"date", dateFilterDay(dateFilterLocal(*createdBefore))}});

  const QDateTime after = dateFilterLocal(*createdAfter);
  const QDateTime today(now.date(), QTime(0, 0));
  const QDateTime yesterday = today.addSecs(-86400);
  // Each named span is told by a window an hour wide around its length
  // (strict at both ends), so a bound set a little earlier still reads so.
  const auto within = [&](qint64 longest, qint64 shortest) {
    return after > now.addSecs(-longest) && after < now.addSecs(-shortest);
  };
  // Exact midnights are tested before the windows: at 02:00, a start at today's midnight is also
  // two hours old, yet must read as today.
  if (after == today) return f.sinceToday();
  if (after == yesterday) return f.sinceYesterday();
  if (within(9000, 5400)) return f.last2Hours();
  if (within(90000, 82800)) return f.last24Hours();
  if (within(608400, 601200)) return f.lastWeek();
  if (within(2595600, 2588400)) return f.last30Days();
  return fillTextMarkers(f.since(), {{u"date", dateFilterDay(after)}});
}

OrderListFilters withOrderDateRange(const OrderListFilters& filters, const std::optional<DateRange>& range) {
  if (!range) return filters.clearDates();
  OrderListFilters next = filters;
  next.createdAfter = quelva::DateTime::fromQDateTime(range->first);
  next.createdBefore = quelva::DateTime::fromQDateTime(range->second);
  return next;
}

namespace {

DateFilterControlSpec orderDateFilterSpec(const OrderFilterControlContext& context) {
  DateFilterControlSpec spec;
  spec.start = context.filters.createdAfter;
  spec.end = context.filters.createdBefore;
  // Without a bound the label stays as the spec's default, so orderDateFilterLabel's custom date
  // text is not used here.
  if (spec.start || spec.end) spec.label = orderDateFilterLabel(spec.start, spec.end, localNow());
  spec.tooltip = dateFilterTexts().ordersView().filters().dateFilter();
  spec.options = &ordersDateRangeOptions;
  spec.onRange = [context](const std::optional<DateRange>& range) {
    if (context.onChange) context.onChange(withOrderDateRange(context.filters, range));
  };
  return spec;
}

}  // namespace

OrderDateFilterControl::OrderDateFilterControl(OrderFilterControlContext context, QWidget* parent)
    : DateFilterControl(orderDateFilterSpec(context), parent) {
  setObjectName(QStringLiteral("orderFilter_date"));
}

}  // namespace ravureda

#include "moc_order_date_filter.cpp"
