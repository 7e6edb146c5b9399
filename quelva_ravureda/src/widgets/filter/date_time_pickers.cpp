/*
 * Opens small dialogs for choosing a day or a time. Both functions create an editor, hand it to
 * dateTimePickerDialog() for the frame and buttons, and connect the dialog's accepted signal to
 * the caller's callback. The value is read from the editor at that moment, so changes made before
 * a cancel are never reported.
 */
#include "quelva_ravureda/src/widgets/filter/date_time_pickers.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// A dialog around `editor` with Cancel and Confirm; it deletes itself when it
// closes.
QDialog* dateTimePickerDialog(QWidget* parent, const QString& name, QWidget* editor) {
  auto* dialog = new QDialog(parent);
  dialog->setObjectName(name);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  auto* column = new QVBoxLayout(dialog);
  // The editors are created without a parent; from here the dialog owns them and deletes them with
  // itself.
  editor->setParent(dialog);
  column->addWidget(editor);
  const auto& general = LocaleSettings::instance().currentTranslations().app().general();
  auto* buttons = new QDialogButtonBox(dialog);
  // The roles, not the captions, decide which signal a button raises, so translated texts do not
  // affect the result.
  buttons->addButton(general.cancel(), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("pickerCancel"));
  buttons->addButton(general.confirm(), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("pickerConfirm"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  column->addWidget(buttons);
  return dialog;
}

}  // namespace

QDialog* openDayPicker(QWidget* parent, QDate selected, QDate first, QDate last, std::function<void(QDate)> onPicked) {
  auto* calendar = new QCalendarWidget;
  // The bounds are set before the selection, so that the chosen day is applied under the range in
  // force.
  calendar->setDateRange(first, last);
  calendar->setSelectedDate(selected);
  QDialog* dialog = dateTimePickerDialog(parent, QStringLiteral("dayPicker"), calendar);
  // This takes the same path as Confirm, so onPicked still has a single trigger.
  QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
  QObject::connect(dialog, &QDialog::accepted, dialog,
                   [calendar, onPicked = std::move(onPicked)] { onPicked(calendar->selectedDate()); });
  dialog->open();
  return dialog;
}

QDialog* openTimePicker(QWidget* parent, QTime selected, std::function<void(QTime)> onPicked) {
  auto* editor = new QTimeEdit(selected);
  editor->setDisplayFormat(QStringLiteral("HH:mm"));
  QDialog* dialog = dateTimePickerDialog(parent, QStringLiteral("timePicker"), editor);
  QObject::connect(dialog, &QDialog::accepted, dialog, [editor, onPicked = std::move(onPicked)] { onPicked(editor->time()); });
  dialog->open();
  return dialog;
}

}  // namespace ravureda
