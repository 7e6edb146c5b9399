#pragma once
// The inspector's Properties and Theme tabs and the stand-alone props form.
// TemplatePropertyPanel edits the selected component: breadcrumb, slot
// summary, the custom component's toolbar, its title and one field per
// property of its effective schema, in the simple, complex and shared
// groups. TemplateThemePanel edits the template-wide values, showing schema
// defaults for keys the template lacks without writing them. Both follow the
// controller: an edit updates the fields in place (the caret stays), a new
// selection or schema lays them out anew.

#include "quelva/core/json.h"
#include "quelva_ravureda/src/stores/views/template_editor/property_field.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace ravureda {

class EditorInput;
class TemplateAiComponentOpener;
class TemplateEditorController;
struct TemplateComponent;

struct TemplatePanelHooks {
  TemplateCodeLauncher generateCode;
  TemplateAiComponentOpener* aiOpener = nullptr;
  ImagePickerAndUploaderServices images;
};

// The panel's value map of a component: its props with the shared defaults
// filled in, and for "custom" its "code" and own "propsSchema".
[[nodiscard]] quelva::Json templatePanelValues(const TemplateEditorController& editor,
                                               const TemplateComponent& component);
// The ordered prop key to definition map the panel lists.
[[nodiscard]] quelva::Json templateEffectiveSchema(const TemplateEditorController& editor,
                                                   const TemplateComponent& component, const quelva::Json& values);
// Definitions split like the forms show them: the simple ones, then the
// "object" and "array" ones, each in map order.
[[nodiscard]] QStringList templateFormOrder(const quelva::Json& definitions);

class TemplatePropertyPanel final : public QWidget {
  Q_OBJECT

 public:
  TemplatePropertyPanel(TemplateEditorController& controller, TemplatePanelHooks hooks, QWidget* parent = nullptr);
  ~TemplatePropertyPanel() override;

  // Follows the controller now (also when hidden).
  void refresh();
  // The centred text shown instead of an editor; empty with an editor.
  [[nodiscard]] QString message() const;
  [[nodiscard]] const QList<TemplatePropertyField*>& fields() const { return fields_; }
  [[nodiscard]] TemplatePropertyField* field(const QString& key) const;
  // The keys of each group, in order: simple, complex, shared.
  [[nodiscard]] QList<QStringList> groups() const { return groups_; }
  [[nodiscard]] EditorInput* titleInput() const { return title_; }
  [[nodiscard]] QList<QLabel*> slotLines() const { return slotLines_; }
  // How many times the fields were laid out anew.
  [[nodiscard]] int layouts() const { return layouts_; }

  // The custom component's toolbar.
  void openAiEdit();
  void openPropsSchemaEditor();
  void openCodeEditor();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void write(const QString& key, const quelva::Json& value);
  void showMessage(const QString& text);
  void layOut(const TemplateComponent& component, const quelva::Json& schema, const quelva::Json& values);
  void fillSlotLines(const TemplateComponent& component);
  [[nodiscard]] std::optional<TemplateComponent> shownComponent(QString* problem) const;

  TemplateEditorController& controller_;
  TemplatePanelHooks hooks_;
  QVBoxLayout* column_ = nullptr;
  QLabel* message_ = nullptr;
  QWidget* content_ = nullptr;
  QString shape_;
  bool stale_ = false;
  QList<TemplatePropertyField*> fields_;
  QList<QStringList> groups_;
  EditorInput* title_ = nullptr;
  QList<QLabel*> slotLines_;
  QStringList slotKeys_;
  int layouts_ = 0;
};

class TemplateThemePanel final : public QWidget {
  Q_OBJECT

 public:
  TemplateThemePanel(TemplateEditorController& controller, TemplatePanelHooks hooks, QWidget* parent = nullptr);
  ~TemplateThemePanel() override;

  void loadThemeProps();
  void updateThemeProperty(const QString& key, const quelva::Json& value);
  [[nodiscard]] const quelva::Json& themeValues() const { return themeValues_; }
  [[nodiscard]] const QList<TemplatePropertyField*>& fields() const { return fields_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void layOut(const quelva::Json& definitions);

  TemplateEditorController& controller_;
  TemplatePanelHooks hooks_;
  quelva::Json themeValues_ = quelva::Json::object();
  QVBoxLayout* column_ = nullptr;
  QWidget* content_ = nullptr;
  QString shape_;
  bool stale_ = false;
  QList<TemplatePropertyField*> fields_;
};

// Edits a map of values against a map of definitions and reports each change
// by key; its host gives the new values back through setValues.
class SchemaPropsForm final : public QWidget {
  Q_OBJECT

 public:
  SchemaPropsForm(quelva::Json definitions, const quelva::Json& values,
                  std::function<void(const QString& key, const quelva::Json& value)> onChanged,
                  QWidget* parent = nullptr);
  void setValues(const quelva::Json& values);
  [[nodiscard]] const QList<TemplatePropertyField*>& fields() const { return fields_; }

 private:
  QList<TemplatePropertyField*> fields_;
};

}  // namespace ravureda
