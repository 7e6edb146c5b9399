/*
 * Makes the fields of the settings forms and ties them to a FormKey, which runs their validators
 * and holds the error whose messages they show. The text field checks itself while it is edited;
 * the choice field remembers whether its last validation refused it. A coroutine writes a picked
 * colour back into a text field as hex.
 */
#include "quelva_ravureda/src/store_settings/sections/settings_form_fields.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/store_settings/store_settings_edits.h"
#include "quelva_ravureda/src/widgets/color_picker_dialog.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace ravureda {

FormTextField* settingsTextField(FormKey& key, const QString& label, const QString& field, QList<FieldCheck> checks,
                                 const QString& text) {
  auto* input = new FormTextField(key, label, field, fieldValidator(std::move(checks)));
  // setText() does not emit textEdited, so the stored value put in here is not checked and a new
  // form opens without messages.
  input->edit()->setText(text);
  // Checked on every change once the merchant has typed.
  QObject::connect(input->edit(), &QLineEdit::textEdited, input, [input] { input->check(); });
  return input;
}

// The message has two sources: the field's own refusal of an empty required choice, and the form
// key's error for `field_`. Each change of either goes through showMessage().
SettingsChoiceField::SettingsChoiceField(FormKey& key, const QString& label, QString field, bool required,
                                         QWidget* parent)
    : QWidget(parent), key_(key), field_(std::move(field)), required_(required) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* caption = new QLabel(label);
  caption->setTextFormat(Qt::PlainText);
  column->addWidget(caption);
  combo_ = new QComboBox;
  column->addWidget(combo_);
  message_ = new QLabel;
  message_->setObjectName(QStringLiteral("settingsChoiceMessage"));
  message_->setTextFormat(Qt::PlainText);
  message_->setWordWrap(true);
  message_->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().colorScheme.error.name(QColor::HexArgb)));
  message_->hide();
  column->addWidget(message_);
  key_.addValidator([this] {
    // Recomputed on each validation, so an earlier refusal does not stick. An optional field
    // accepts an empty choice.
    refused_ = required_ && value().isEmpty();
    showMessage();
    return !refused_;
  });
  connect(&key_, &FormKey::errorChanged, this, [this] { showMessage(); });
  connect(combo_, &QComboBox::currentIndexChanged, this, [this] {
    // A choice clears the refusal at once, but going back to an empty one does not set it; that
    // waits for the next validation.
    if (refused_ && !value().isEmpty()) refused_ = false;
    showMessage();
  });
}

QString SettingsChoiceField::value() const {
  // No selection reads as an empty string, the same as an entry whose data is empty. The value is
  // the entry's data, not its visible text.
  if (combo_->currentIndex() < 0) return {};
  return combo_->currentData().toString();
}

// Asks isHidden() and not isVisible(), which is also false while the form itself is not on screen.
QString SettingsChoiceField::message() const { return message_->isHidden() ? QString() : message_->text(); }

void SettingsChoiceField::showMessage() {
  std::optional<QString> text;
  // The field's own refusal goes before the form key's error, so only one text is shown.
  if (refused_) text = LocaleSettings::instance().currentTranslations().g().fieldChecks().required();
  else if (key_.error()) text = key_.error()->getFieldMessage(field_);
  message_->setText(text.value_or(QString()));
  // Without a text the label is hidden and takes no space in the column.
  message_->setVisible(text.has_value());
}

SettingsChoiceField* settingsChoiceField(FormKey& key, const QString& label, const QString& field, bool required) {
  return new SettingsChoiceField(key, label, field, required);
}

// Opens the picker on the field's colour and writes the answer back (the
// start colour when cancelled); a text that is no colour opens nothing. The
// picker opens for the field: a colour selected is the merchant's edit of it.
QCoro::Task<void> pickColorIntoField(QPointer<QLineEdit> edit) {
  // The field is held by a guarded pointer, as it may be destroyed before or during the wait for
  // the picker.
  if (!edit) co_return;
  const std::optional<qint64> start = readColorHex(edit->text());
  if (!start) co_return;
  ColorPickerOptions options;
  options.primarySwatches = true;
  options.accentSwatches = true;
  options.wheel = true;
  // Read as alpha, red, green, blue from the highest byte down: 0xFF102030 is opaque with red 16,
  // green 32 and blue 48.
  const QColor startColor = QColor::fromRgba(QRgb(quint32(*start)));
  auto picking = pickColor(edit, startColor, options);
  const QColor picked = co_await std::move(picking);
  // Checked again after the wait: the form may have been closed while the picker was open.
  if (!edit) co_return;
  // Goes through quint32 so that an opaque colour, whose top bit is set, becomes a positive 64-bit
  // number.
  edit->setText(colorHexText(qint64(quint32(picked.rgba()))));
}

// The returned box has no parent and belongs to the layout it is added to. Long texts wrap and
// stay centred under the icon.
QWidget* settingsEmptyCard(LineIcon icon, const QString& text) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("settingsEmpty"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(16);
  column->addWidget(new LineIconWidget(icon, currentTheme().roles.mutedText, 40), 0, Qt::AlignCenter);
  auto* label = new QLabel(text);
  label->setObjectName(QStringLiteral("settingsEmptyText"));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  column->addWidget(label);
  return box;
}

}  // namespace ravureda

#include "moc_settings_form_fields.cpp"
