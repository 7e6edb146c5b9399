#pragma once
// The sheet around the date range picker that the filter bars open: the
// surface colour, curved upper corners and a drag handle over the content,
// sized by the window (90 % of its height below 600 logical pixels of
// width, else 70 %).

#include "quelva_ravureda/src/widgets/filter/date_range_picker_content.h"

#include <QDialog>

#include <functional>
#include <optional>

namespace ravureda {

class DatePickerSheet final : public QDialog {
  Q_OBJECT

 public:
  // `onResult` gets the picker's report after the sheet has closed.
  DatePickerSheet(QWidget* context, std::optional<QDateTime> initialStart, std::optional<QDateTime> initialEnd,
                  std::function<void(std::optional<DateRange>)> onResult, DateRangePickerOptions options = {});

  [[nodiscard]] DateRangePickerContent* content() const { return content_; }
  // Opens the sheet over `context`; it deletes itself when closed.
  static DatePickerSheet* open(QWidget* context, std::optional<QDateTime> initialStart,
                               std::optional<QDateTime> initialEnd, std::function<void(std::optional<DateRange>)> onResult,
                               DateRangePickerOptions options = {});

 private:
  DateRangePickerContent* content_ = nullptr;
};

}  // namespace ravureda
