#pragma once
// The date quick filter of a list screen: two creation-time bounds, named in
// a short label, chosen in the shared date range panel. Below 500 logical
// pixels of window the panel opens in a sheet, else in a card anchored under
// the control.

#include "quelva/core/date_time.h"
#include "quelva_ravureda/src/widgets/filter/date_range_picker_content.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

namespace ravureda {

class ActiveFilterChip;
class MenuController;

// From this window width on the panel hangs under the control.
inline constexpr int kListDateMenuFrom = 500;

// What a list hands its date control.
struct DateFilterControlSpec {
  std::optional<quelva::DateTime> start;
  std::optional<quelva::DateTime> end;
  // The chip's text while a bound is set.
  QString label;
  // The plain button's tooltip.
  QString tooltip;
  // The panel's presets and captions, made at each opening.
  std::function<DateRangePickerOptions()> options;
  // The panel's report after the surface holding it has closed; none: no
  // bounds. Also the chip's clear (none). It may outlive the control (the
  // sheet does), so it holds what it needs by value.
  std::function<void(const std::optional<DateRange>&)> onRange;
};

class DateFilterControl : public QWidget {
  Q_OBJECT

 public:
  explicit DateFilterControl(DateFilterControlSpec spec, QWidget* parent = nullptr);
  ~DateFilterControl() override;

  // Opens the panel (sheet or card by the window's width); a second press
  // closes the card.
  void open();
  [[nodiscard]] ActiveFilterChip* chip() const { return chip_; }
  [[nodiscard]] QToolButton* button() const { return button_; }
  [[nodiscard]] MenuController* menuController() const { return controller_; }
  [[nodiscard]] DateRangePickerContent* cardPanel() const { return cardPanel_; }

 private:
  void apply(const std::optional<DateRange>& range);

  DateFilterControlSpec spec_;
  ActiveFilterChip* chip_ = nullptr;
  QToolButton* button_ = nullptr;
  MenuController* controller_ = nullptr;
  DateRangePickerContent* cardPanel_ = nullptr;
};

}  // namespace ravureda
