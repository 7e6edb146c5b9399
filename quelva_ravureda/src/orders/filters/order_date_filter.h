#pragma once
// The date quick filter of the orders screen: the creation-time bounds of
// the filters, named in a short label, chosen in the shared date range
// panel with the orders screen's eight presets. Below 500 logical pixels of
// window the panel opens in a sheet, else in a card anchored under the
// control.

#include "quelva/core/date_time.h"
#include "quelva_ravureda/src/widgets/filter/date_range_picker_content.h"
#include "quelva_ravureda/src/orders/filters/order_filter_controls.h"

#include <QWidget>

#include <optional>

class QToolButton;

namespace ravureda {

class MenuController;
class Menu;

// From this window width on the panel hangs under the control.
inline constexpr int kOrderDateMenuFrom = 500;

// The label of the chosen bounds at the local instant `now` ("MM/dd" dates).
[[nodiscard]] QString orderDateFilterLabel(const std::optional<quelva::DateTime>& createdAfter,
                                           const std::optional<quelva::DateTime>& createdBefore, const QDateTime& now);

// The panel as the orders screen shows it: its eight presets and captions.
[[nodiscard]] DateRangePickerOptions ordersDateRangeOptions();
// The filters with the panel's report as their bounds (none: no bounds).
[[nodiscard]] OrderListFilters withOrderDateRange(const OrderListFilters& filters, const std::optional<DateRange>& range);

class OrderDateFilterControl final : public QWidget {
  Q_OBJECT

 public:
  explicit OrderDateFilterControl(OrderFilterControlContext context, QWidget* parent = nullptr);
  ~OrderDateFilterControl() override;

  // Opens the panel (sheet or card by the window's width); a second press
  // closes the card.
  void open();
  [[nodiscard]] ActiveFilterChip* chip() const { return chip_; }
  [[nodiscard]] QToolButton* button() const { return button_; }
  [[nodiscard]] MenuController* menuController() const { return controller_; }
  [[nodiscard]] DateRangePickerContent* cardPanel() const { return cardPanel_; }

 private:
  void apply(const std::optional<DateRange>& range);

  OrderFilterControlContext context_;
  ActiveFilterChip* chip_ = nullptr;
  QToolButton* button_ = nullptr;
  MenuController* controller_ = nullptr;
  DateRangePickerContent* cardPanel_ = nullptr;
};

}  // namespace ravureda
