#pragma once
// The fields of the settings pages' form dialogs: outlined text fields with
// their checks and server field, drop-downs with the server's message under
// them, and the card shown in place of an empty list.

#include "quelva_ravureda/src/core/helpers/validators.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QLabel;

namespace ravureda {

class FormKey;
class FormTextField;
enum class LineIcon;

// A text field that starts with `text` and checks `checks` (the first failing
// message in the current language); `field` names it in the server's
// validation errors.
[[nodiscard]] FormTextField* settingsTextField(FormKey& key, const QString& label, const QString& field,
                                               QList<FieldCheck> checks, const QString& text);

// A labelled drop-down with its message line: the required message when
// `required` and nothing is chosen on submit, else the server's message for
// `field`.
class SettingsChoiceField final : public QWidget {
  Q_OBJECT

 public:
  SettingsChoiceField(FormKey& key, const QString& label, QString field, bool required, QWidget* parent = nullptr);

  [[nodiscard]] QComboBox* combo() const { return combo_; }
  [[nodiscard]] QString message() const;
  // The current item's data as text; empty when nothing is chosen.
  [[nodiscard]] QString value() const;

 private:
  void showMessage();

  FormKey& key_;
  QString field_;
  bool required_;
  bool refused_ = false;
  QComboBox* combo_;
  QLabel* message_;
};

[[nodiscard]] SettingsChoiceField* settingsChoiceField(FormKey& key, const QString& label, const QString& field,
                                                       bool required = false);

// Opens the colour picker on the colour the field's text gives and writes
// the answer back as text (the start colour when cancelled); a text that is
// no colour opens nothing.
QCoro::Task<void> pickColorIntoField(QPointer<QLineEdit> edit);

// The card body of an empty list: the icon at 40 and the text, centred.
[[nodiscard]] QWidget* settingsEmptyCard(LineIcon icon, const QString& text);

}  // namespace ravureda
