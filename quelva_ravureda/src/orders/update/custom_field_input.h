#pragma once
// The editor of one custom order field, by its kind, with the value shapes
// the platform stores: texts for text, phone, e-mail, image and file; local
// ISO 8601 texts for dates; "HH:MM" for times; {"start", "end"} maps for
// ranges; a list of those when the field takes several values.

#include "quelva/integrations/custom_fields_integration.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace ravureda {

class FormKey;
class Translations;

// The form validators' e-mail and number rules, shared by the order form's
// own fields: a well-formed address (upper case read as lower), and a
// decimal number with optional sign and exponent, blanks around allowed.
[[nodiscard]] bool isWellFormedEmail(const QString& text);
[[nodiscard]] bool readsAsNumber(const QString& text);

// The first failing check of a text-kind value, or none: required, e-mail
// form, phone number, the field's pattern; the message in `texts`, or in
// the current language.
[[nodiscard]] std::optional<QString> customFieldTextProblem(const quelva::CustomField& field, const QString& text,
                                                            const Translations& texts);
[[nodiscard]] std::optional<QString> customFieldTextProblem(const quelva::CustomField& field, const QString& text);

// "HH:MM" of a stored time, or none when it does not read as one.
[[nodiscard]] std::optional<QString> customFieldTimeText(const quelva::Json& value);

class CustomFieldInput final : public QWidget {
  Q_OBJECT

 public:
  using OnChanged = std::function<void(const quelva::Json& value)>;

  // `key` collects the text kinds' checks for the form's validation; a
  // server `error` is shown until the host drops it, but only the field's own
  // rules fail the check.
  CustomFieldInput(quelva::CustomField field, quelva::Json value, OnChanged onChanged,
                   std::optional<QString> error, FormKey* key, QWidget* parent = nullptr);

  [[nodiscard]] const quelva::CustomField& field() const { return field_; }
  // The message shown under the input; empty when none.
  [[nodiscard]] QString message() const;

 private:
  QWidget* buildSingle(const quelva::Json& value, const OnChanged& onChanged, bool compact);
  QWidget* buildMultiple();
  QWidget* buildPickerBox(const quelva::Json& value, const OnChanged& onChanged, const QString& label);

  quelva::CustomField field_;
  quelva::Json value_;
  OnChanged onChanged_;
  std::optional<QString> error_;
  FormKey* key_;
  QLabel* message_ = nullptr;
};

}  // namespace ravureda
