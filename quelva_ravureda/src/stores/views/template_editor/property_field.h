#pragma once
// One editor per template property: given a property definition of the
// schema and the current value, TemplatePropertyField picks the editor (by
// tool first, then by type) and reports every change as a new value (null:
// remove it). Object and list-of-object properties hold further fields, so
// the editors nest to any depth. The field holds no value of its own: the
// host writes each change and gives the new value back through setValue,
// which keeps the caret where the merchant types.
//
// Rule: a change that brings the editor back to what it showed for the value
// as read writes that value itself, never a look-alike. The value as read is
// the one the field was built with, or the one setValueAsRead names (the
// theme panel shows a schema default where the template holds nothing). So a
// switch turned on and off again where the data held nothing removes the
// value (it writes no false), a list added to and emptied, an object whose
// nested values went and came back, a colour picked and picked back, a text
// typed and erased each leave the data as read, and the host's comparison of
// its data with the saved one tells no draft. A false read stays false; where
// the data held false or a default, the change back writes that again. Every
// editor writes through write(), which applies the rule by shownForm().

#include "quelva/actions/actions.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/src/uploader/image_picker_and_uploader.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace ravureda {

class EditorColorButton;
class EditorDropdown;
class EditorInput;
class EditorSlider;
class EditorSwitch;
class TemplateAiComponentOpener;
class TemplateItemReorder;

// What a code field's "Generate with AI" asks of its host.
struct TemplateCodeRequest {
  QPointer<QWidget> context;
  QString label;
  QString currentCode;
  quelva::GenerateSimpleCodeLanguage language = quelva::GenerateSimpleCodeLanguage::html;
  std::optional<QString> existingCode;  // none when the box is empty
  std::function<void(QString)> onChanged;
};
using TemplateCodeLauncher = std::function<void(TemplateCodeRequest)>;

// What the fields of one host share. A host without a launcher has AI
// buttons that do nothing; the component inputs are given only for a custom
// component of the property panel.
struct TemplateFieldHooks {
  TemplateCodeLauncher generateCode;
  TemplateAiComponentOpener* generateComponent = nullptr;
  std::function<void(const QString& key, const quelva::Json& value)> writeComponentProp;
  ImagePickerAndUploaderServices images;
  bool narrow = false;
};

// A code tool's language: "html", "css", "javascript" or "markdown" in any
// letter case; anything else is html.
[[nodiscard]] quelva::GenerateSimpleCodeLanguage templateCodeLanguage(const QString& name);

class TemplatePropertyField final : public QWidget {
  Q_OBJECT

 public:
  enum class Editor {
    time,
    date,
    dateTime,
    image,
    componentCode,
    code,
    color,
    select,
    object,
    objectList,
    textList,
    string,
    text,
    slider,
    number,
    boolean,
    plain,
  };

  // `componentProps`: all props of the component being edited (only the
  // property panel gives them).
  TemplatePropertyField(QString key, quelva::Json definition, const quelva::Json& value, TemplateFieldHooks hooks,
                        std::function<void(quelva::Json)> onChanged,
                        std::optional<quelva::Json> componentProps = std::nullopt, QWidget* parent = nullptr);
  ~TemplatePropertyField() override;

  // Which editor a definition gets; `withComponentInputs` when the host
  // gives the component's props, its setter and the component opener.
  [[nodiscard]] static Editor editorFor(const quelva::Json& definition, bool withComponentInputs);

  void setValue(const quelva::Json& value);
  // The value a change back to what the field showed at first writes (by
  // default the value the field was built with; null: none).
  void setValueAsRead(const quelva::Json& value) { asRead_ = value; }
  void setComponentProps(const quelva::Json& props);
  [[nodiscard]] const QString& key() const { return key_; }
  [[nodiscard]] Editor editor() const { return editor_; }
  [[nodiscard]] const quelva::Json& value() const { return value_; }

  // The editor's parts, each null where the editor has none.
  [[nodiscard]] QAbstractButton* pickerButton() const { return picker_; }
  [[nodiscard]] EditorInput* input() const { return input_; }
  [[nodiscard]] EditorSlider* slider() const { return slider_; }
  [[nodiscard]] QLineEdit* sliderBox() const { return sliderBox_; }
  [[nodiscard]] QLabel* sliderMessage() const { return sliderMessage_; }
  [[nodiscard]] EditorColorButton* colorButton() const { return color_; }
  [[nodiscard]] EditorDropdown* dropdown() const { return dropdown_; }
  [[nodiscard]] EditorSwitch* toggle() const { return switch_; }
  [[nodiscard]] QAbstractButton* generateButton() const { return generate_; }
  [[nodiscard]] QList<TemplatePropertyField*> nestedFields() const;
  // The list of objects: the open flag and key of each card.
  [[nodiscard]] const QList<bool>& expandedFlags() const { return expanded_; }
  [[nodiscard]] const QList<int>& itemKeys() const { return keys_; }
  [[nodiscard]] bool allExpanded() const { return allExpanded_; }
  [[nodiscard]] TemplateItemReorder* reorder() const { return reorder_; }
  void toggleAll();
  void setItemExpanded(int index, bool open);
  void addItem();
  void removeItem(int index);
  void moveItem(int from, int to);

 private:
  void build();
  void buildPicker();
  void buildImage();
  void buildCode(bool componentCode);
  void buildColor();
  void buildSelect();
  void buildObject();
  void buildTextList();
  void buildObjectList();
  void buildText(bool multiLine);
  void buildSlider();
  void buildNumber();
  void buildBoolean();
  void buildPlain();
  void place(QWidget* trailing, QWidget* below);
  void write(const quelva::Json& value);
  // What the editor shows of `value`, as a value: two values with the same
  // shown form look alike in this editor.
  [[nodiscard]] quelva::Json shownForm(const quelva::Json& value) const;
  void pick();
  void pickColor();
  void generateCode();
  void generateComponent();
  void refreshList();
  void refreshPicker();
  [[nodiscard]] QString label() const;
  [[nodiscard]] quelva::Json itemSchema() const;
  [[nodiscard]] quelva::Json itemDefaults() const;
  [[nodiscard]] quelva::Json itemValue(int index) const;
  [[nodiscard]] quelva::Json listValue() const;
  [[nodiscard]] QList<quelva::Json> selectOptions() const;
  [[nodiscard]] double sliderMinimum() const;
  [[nodiscard]] double sliderMaximum() const;
  void showSliderMessage();

  QString key_;
  quelva::Json definition_;
  quelva::Json value_;
  // What the field was built over (see the rule above).
  quelva::Json shownAtStart_;
  quelva::Json asRead_;
  TemplateFieldHooks hooks_;
  std::function<void(quelva::Json)> onChanged_;
  std::optional<quelva::Json> componentProps_;
  Editor editor_ = Editor::plain;
  quelva::GenerateSimpleCodeLanguage language_ = quelva::GenerateSimpleCodeLanguage::html;

  QVBoxLayout* column_ = nullptr;
  QAbstractButton* picker_ = nullptr;
  EditorInput* input_ = nullptr;
  EditorSlider* slider_ = nullptr;
  QLineEdit* sliderBox_ = nullptr;
  QLabel* sliderMessage_ = nullptr;
  EditorColorButton* color_ = nullptr;
  EditorDropdown* dropdown_ = nullptr;
  EditorSwitch* switch_ = nullptr;
  QAbstractButton* generate_ = nullptr;
  QWidget* image_ = nullptr;
  QWidget* imageFrame_ = nullptr;
  // Object and lists: the rows below the label.
  QWidget* listBox_ = nullptr;
  QList<TemplatePropertyField*> nested_;
  QList<EditorInput*> rows_;
  QList<bool> expanded_;
  QList<int> keys_;
  bool allExpanded_ = true;
  int nextKey_ = 0;
  QAbstractButton* expandAll_ = nullptr;
  // Drags the cards of a list of objects into a new order.
  TemplateItemReorder* reorder_ = nullptr;
};

}  // namespace ravureda
