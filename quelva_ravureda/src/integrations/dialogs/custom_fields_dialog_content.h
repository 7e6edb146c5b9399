#pragma once
// The editor of the store's custom checkout fields: the feature's switch,
// the list of fields (each edited in a small dialog, removed at once) and
// the add button. It works on its own copy of the fields and saves nothing:
// the panel that hosts it reads the record it makes. Its texts follow a
// change of language: the list is drawn again from the working fields, and a
// field dialog rewords its captions and type names in place, keeping what was
// typed and the type chosen by its value.
//
// The list is painted, one row per field, so a store with hundreds of
// fields costs no widget per field.

#include "quelva/integrations/custom_fields_integration.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace ravureda {

class FormDialog;
class SettingsRowList;
class ToggleSwitch;
enum class LineIcon;

// A field dialog's working values, as typed.
struct CustomFieldDraft {
  QString name;
  quelva::CustomFieldType type = quelva::CustomFieldType::text;
  bool required = false;
  bool multiple = false;
  QString minCount;
  QString maxCount;
  QString placeholder;
  QString helpText;
  QString pattern;
  friend bool operator==(const CustomFieldDraft&, const CustomFieldDraft&) = default;
};

// The edit dialog's start: absent numbers and texts as empty texts.
[[nodiscard]] CustomFieldDraft customFieldDraftOf(const quelva::CustomField& field);
// The add dialog's field: the name untrimmed, a count that is no whole number
// absent, an empty text absent, no default value, on, empty metadata.
[[nodiscard]] quelva::CustomField newCustomField(const CustomFieldDraft& draft, QString id, qint64 order);
// The edit dialog's field: `field` with the draft's values by the same rules;
// its id, default value, order, switch and metadata kept.
[[nodiscard]] quelva::CustomField editedCustomField(quelva::CustomField field, const CustomFieldDraft& draft);

// The type's shown name and icon.
[[nodiscard]] QString customFieldTypeName(quelva::CustomFieldType type);
[[nodiscard]] LineIcon customFieldTypeIcon(quelva::CustomFieldType type);

class CustomFieldsDialogContent final : public QWidget {
  Q_OBJECT

 public:
  // Starts from the store's record; without one, no fields and the switch on.
  explicit CustomFieldsDialogContent(const std::optional<quelva::CustomFieldsIntegration>& integration,
                                     QWidget* parent = nullptr);

  // The record to save: the working list in its order, the switch, empty
  // metadata.
  [[nodiscard]] quelva::CustomFieldsIntegration integration() const;
  [[nodiscard]] const QList<quelva::CustomField>& fields() const { return fields_; }
  [[nodiscard]] ToggleSwitch* activeSwitch() const { return active_; }
  [[nodiscard]] SettingsRowList* list() const { return list_; }

  // The add dialog, or the edit dialog of the field at `index`.
  FormDialog* showFieldDialog(std::optional<int> index = std::nullopt);
  // What the dialogs and the rows do.
  void addField(quelva::CustomField field);
  void replaceField(int index, quelva::CustomField field);
  void removeField(int index);

 private:
  void renderList();

  QList<quelva::CustomField> fields_;
  ToggleSwitch* active_;
  SettingsRowList* list_;
  QLabel* empty_;
};

}  // namespace ravureda
