#pragma once
// The date quick filter of the orders screen: the lists' date control with
// the orders' label, presets and filters.

#include "quelva/core/date_time.h"
#include "quelva_ravureda/src/widgets/filter/date_filter_control.h"
#include "quelva_ravureda/src/widgets/filter/date_range_picker_content.h"
#include "quelva_ravureda/src/widgets/filter/list_date_range_options.h"
#include "quelva_ravureda/src/orders/filters/order_filter_controls.h"

#include <QWidget>

#include <optional>

namespace ravureda {

// The label of the chosen bounds at the local instant `now` ("MM/dd" dates).
[[nodiscard]] QString orderDateFilterLabel(const std::optional<quelva::DateTime>& createdAfter,
                                           const std::optional<quelva::DateTime>& createdBefore, const QDateTime& now);

// The panel as the orders screen shows it: the lists' shared one.
[[nodiscard]] inline DateRangePickerOptions ordersDateRangeOptions() { return listDateRangeOptions(); }
// The filters with the panel's report as their bounds (none: no bounds).
[[nodiscard]] OrderListFilters withOrderDateRange(const OrderListFilters& filters, const std::optional<DateRange>& range);

class OrderDateFilterControl final : public DateFilterControl {
  Q_OBJECT

 public:
  explicit OrderDateFilterControl(OrderFilterControlContext context, QWidget* parent = nullptr);
};

}  // namespace ravureda
