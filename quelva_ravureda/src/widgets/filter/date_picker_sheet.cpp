/*
 * Puts the date range panel into a dialog and turns the panel's reports into dialog results. A
 * report accepts the dialog first and then goes on to the caller's onResult, as a range or as
 * none; cancelling only rejects it, so onResult stays silent. The constructor alone neither shows
 * the sheet nor arranges for its deletion; the static open() does both.
 */
#include "quelva_ravureda/src/widgets/filter/date_picker_sheet.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QFrame>
#include <QVBoxLayout>

namespace ravureda {

DatePickerSheet::DatePickerSheet(QWidget* context, std::optional<QDateTime> initialStart, std::optional<QDateTime> initialEnd,
                                 std::function<void(std::optional<DateRange>)> onResult, DateRangePickerOptions options)
    : QDialog(context) {
  setObjectName(QStringLiteral("datePickerSheet"));
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  setStyleSheet(QStringLiteral("#datePickerSheet{background:%1;border-top-left-radius:%2px;border-top-right-radius:%2px;}")
                    .arg(theme.colorScheme.surface.name())
                    .arg(scale.px(20)));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, scale.px(12), 0, 0);
  auto* handle = new QFrame(this);
  handle->setFixedSize(scale.size(40, 4));
  handle->setStyleSheet(QStringLiteral("background:%1;border-radius:%2px;")
                            .arg(withOpacity(theme.colorScheme.onSurface, 30).name(QColor::HexArgb))
                            .arg(scale.px(2)));
  column->addWidget(handle, 0, Qt::AlignHCenter);
  column->addSpacing(scale.px(12));
  QPointer<DatePickerSheet> self(this);
  // With WA_DeleteOnClose, accept() only schedules the deletion, so this callback and its copy of
  // onResult are still alive for the call after it.
  content_ = new DateRangePickerContent(
      [self, onResult](std::optional<DateRange> range) {
        // The sheet closes first, then the bar applies the result.
        if (self) self->accept();
        if (onResult) onResult(range);
      },
      initialStart, initialEnd, this, std::move(options));
  // Cancel closes this sheet alone, never the page under it.
  content_->setOnCancel([self] {
    if (self) self->reject();
  });
  column->addWidget(content_, 1);
  // Without a context there is no window to measure, and the layout's own size stands. At a scale
  // of 1, a 400 x 800 window gives 400 x 720, and a 1000 x 800 window gives 520 x 560.
  if (context && context->window()) {
    const QSize area = context->window()->size();
    const bool narrow = area.width() < scale.px(600);
    resize(std::min(area.width(), scale.px(520)), int(area.height() * (narrow ? 0.9 : 0.7)));
  }
}

DatePickerSheet* DatePickerSheet::open(QWidget* context, std::optional<QDateTime> initialStart,
                                       std::optional<QDateTime> initialEnd,
                                       std::function<void(std::optional<DateRange>)> onResult,
                                       DateRangePickerOptions options) {
  auto* sheet = new DatePickerSheet(context, initialStart, initialEnd, std::move(onResult), std::move(options));
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  // The qualified name is needed because the static open() hides the one inherited from QDialog,
  // which shows the sheet window-modal and returns at once.
  sheet->QDialog::open();
  return sheet;
}

}  // namespace ravureda

#include "moc_date_picker_sheet.cpp"
