/*
 * Builds one editor for a template property from its JSON definition and keeps it in step with the
 * host's value. The constructor picks the editor kind once, and building, comparing and updating
 * all switch on it. An edit goes through write to the host's callback; outside the picture
 * handlers value_ is left alone, so the host has to answer with setValue, or the next edit of a
 * list or object starts from the old value. Objects and object lists hold further fields of the
 * same class, whose changes are folded into a copy of the parent's value and written upward.
 */
#include "quelva_ravureda/src/stores/views/template_editor/property_field.h"

#include "quelva/core/enum.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/stores/views/template_editor/array_item.h"
#include "quelva_ravureda/src/stores/views/template_editor/canvas.h"
#include "quelva_ravureda/src/stores/views/template_editor/editor_fields.h"
#include "quelva_ravureda/src/template/models/prop_tool.h"
#include "quelva_ravureda/src/widgets/color_picker_dialog.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/filter/date_time_pickers.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "timing/clock.h"

#include <QDateTime>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcorotask.h>

#include <algorithm>
#include <utility>

namespace ravureda {

namespace {

// Looked up again on each call, so a text fetched after a change of language comes from the
// translations then current. Widgets that are already built keep the text they were given.
const auto& fieldTexts() { return LocaleSettings::instance().currentTranslations().templateEditor(); }

// The button is made without a parent; the layout or input the caller puts it in takes it over.
QToolButton* fieldIconButton(LineIcon icon, const QString& name, const QString& tip, int size = 16) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setIcon(lineIcon(icon, currentTheme().colorScheme.onSurfaceVariant, size));
  button->setToolTip(tip);
  return button;
}

// The local wall clock's day and time, on the process clock.
QDateTime fieldNow() {
  // The cast drops anything below a millisecond, since fromMSecsSinceEpoch takes whole
  // milliseconds counted from the UTC epoch; toLocalTime then turns that instant into the day and
  // time the pickers work with.
  const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().wallNow().time_since_epoch());
  return QDateTime::fromMSecsSinceEpoch(since.count()).toLocalTime();
}

// Only a JSON number counts. A text such as "5" gives none, and the caller then falls back on its
// own default, which for the slider is its minimum.
std::optional<double> fieldNumber(const quelva::Json& value) {
  if (value.isNumber()) return value.toDouble();
  return std::nullopt;
}

}  // namespace

// Spaces around the name and its case do not matter, so " CSS " gives css. A name that matches
// none of the three, "js" or an empty one among them, falls back to html.
quelva::GenerateSimpleCodeLanguage templateCodeLanguage(const QString& name) {
  using Language = quelva::GenerateSimpleCodeLanguage;
  const QString lower = name.trimmed().toLower();
  if (lower == u"css") return Language::css;
  if (lower == u"javascript") return Language::javascript;
  if (lower == u"markdown") return Language::markdown;
  return Language::html;
}

// The tool decides first and the type only when no tool claimed the property, so a string with a
// colour tool edits as a colour. The constructor calls this once and keeps the answer; later code
// relies on the widgets of that one kind being there, so the kind must not change during the
// field's life.
TemplatePropertyField::Editor TemplatePropertyField::editorFor(const quelva::Json& definition,
                                                               bool withComponentInputs) {
  PropTool tool{PropToolNone{}};
  try {
    tool = PropTool::parse(definition.value(QStringLiteral("tool")), definition);
  } catch (...) {
    // A tool the rules refuse edits as its type.
  }
  if (tool.as<PropToolTime>()) return Editor::time;
  if (tool.as<PropToolDate>()) return Editor::date;
  if (tool.as<PropToolDateTime>()) return Editor::dateTime;
  if (tool.as<PropToolImage>()) return Editor::image;
  // Without the component's props and hooks there is nothing to generate a component from, so the
  // same tool then gets the ordinary code editor.
  if (tool.as<PropToolCustomComponentCode>()) return withComponentInputs ? Editor::componentCode : Editor::code;
  if (tool.as<PropToolCode>()) return Editor::code;
  if (tool.as<PropToolColor>()) return Editor::color;
  if (tool.as<PropToolSelect>()) return Editor::select;
  const quelva::Json typeValue = definition.value(QStringLiteral("type"));
  // A missing type, or one that is not a text, counts as "string". A type that is a text but
  // matches none of the names below ends as the plain editor instead.
  const QString type = typeValue.isString() ? typeValue.toString() : QStringLiteral("string");
  if (type == u"object") return Editor::object;
  if (type == u"array") {
    const quelva::Json items = definition.value(QStringLiteral("items"));
    // Cards are used only when the items say outright that they are objects. An array without an
    // items object, or with items of another type, becomes a list of text rows.
    return items.isObject() && items.value(QStringLiteral("type")) == quelva::Json(QStringLiteral("object"))
               ? Editor::objectList
               : Editor::textList;
  }
  if (type == u"string") return Editor::string;
  if (type == u"text") return Editor::text;
  // The slider tool matters for numbers only: on a "string" property it was passed over above, and
  // the text box is used. A slider editor therefore implies that the tool was parsed without an
  // error.
  if (type == u"number") return tool.as<PropToolSlider>() ? Editor::slider : Editor::number;
  if (type == u"boolean") return Editor::boolean;
  return Editor::plain;
}

TemplatePropertyField::TemplatePropertyField(QString key, quelva::Json definition, const quelva::Json& value,
                                             TemplateFieldHooks hooks, std::function<void(quelva::Json)> onChanged,
                                             std::optional<quelva::Json> componentProps, QWidget* parent)
    : QWidget(parent),
      key_(std::move(key)),
      definition_(std::move(definition)),
      value_(value),
      asRead_(value),
      hooks_(std::move(hooks)),
      onChanged_(std::move(onChanged)),
      componentProps_(std::move(componentProps)) {
  setObjectName(QStringLiteral("templateProperty_") + key_);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(4);
  // All three are needed together: the props to describe the component, the hook that writes a
  // prop back and the generator itself. If one is absent, component code falls back to the
  // ordinary code editor.
  const bool withComponentInputs = componentProps_ && hooks_.writeComponentProp && hooks_.generateComponent;
  // The order of these steps matters. editorFor needs the definition, shownForm switches on
  // editor_, and write compares with shownAtStart_, so both must be set before build creates
  // widgets that can report a change.
  editor_ = editorFor(definition_, withComponentInputs);
  shownAtStart_ = shownForm(value_);
  build();
}

TemplatePropertyField::~TemplatePropertyField() = default;

// The key stands in only when the name is missing or not a text; a name that is an empty text is
// used as it is.
QString TemplatePropertyField::label() const {
  const quelva::Json name = definition_.value(QStringLiteral("name"));
  return name.isString() ? name.toString() : key_;
}

// Reports a value, but hands back the value first read when the editor would show both alike. This
// keeps an edit that is undone from changing the stored data. A switch built from null shows off:
// turned on it writes true, turned off again it writes null and not false. A number 5 in a text
// box comes back as the number 5 after typing "6" and then "5". The comparison is with the value
// at construction, which setValue does not move.
void TemplatePropertyField::write(const quelva::Json& value) {
  if (!onChanged_) return;
  onChanged_(shownForm(value) == shownAtStart_ ? asRead_ : value);
}

// Reduces a value to what its editor can show, so that two values the user cannot tell apart
// compare equal. It must read values the same way as the build functions and setValue do: if one
// of them changes how it treats, say, a non-object, this has to change with it, or write would
// take a real edit for none.
quelva::Json TemplatePropertyField::shownForm(const quelva::Json& value) const {
  switch (editor_) {
    case Editor::boolean:
      return quelva::Json(value.isBool() && value.toBool());
    case Editor::color:
      // Compares colours by their ARGB number, so the text "0xFF000000" and the integer 4278190080
      // count as the same colour and the stored text survives picking black again.
      return quelva::Json(qint64(templateColorValue(value)));
    case Editor::object:
      // Null and an empty object look alike here. When a nested field is filled and then cleared,
      // its key is removed, the object is {} again, and a property that began as null is reported
      // as null.
      return value.isObject() ? value : quelva::Json::object();
    case Editor::textList:
    case Editor::objectList:
      return value.isArray() ? value : quelva::Json::array();
    case Editor::time:
    case Editor::date:
    case Editor::dateTime:
    case Editor::image:
    case Editor::componentCode:
    case Editor::code:
    case Editor::select:
    case Editor::string:
    case Editor::text:
    case Editor::slider:
    case Editor::number:
    case Editor::plain:
      // The text its box, button or choice shows (the slider's box among
      // them: an empty box is not the minimum).
      break;
  }
  return quelva::Json(templateValueText(value));
}

// The shell takes both widgets, and column_ belongs to this field's layout, so the whole row goes
// away with the field.
void TemplatePropertyField::place(QWidget* trailing, QWidget* below) {
  column_->addWidget(new EditorFieldShell(label(), trailing, below));
}

void TemplatePropertyField::build() {
  switch (editor_) {
    case Editor::time:
    case Editor::date:
    case Editor::dateTime:
      buildPicker();
      break;
    case Editor::image:
      buildImage();
      break;
    case Editor::componentCode:
      buildCode(true);
      break;
    case Editor::code:
      buildCode(false);
      break;
    case Editor::color:
      buildColor();
      break;
    case Editor::select:
      buildSelect();
      break;
    case Editor::object:
      buildObject();
      break;
    case Editor::objectList:
      buildObjectList();
      break;
    case Editor::textList:
      buildTextList();
      break;
    case Editor::string:
      buildText(false);
      break;
    case Editor::text:
      buildText(true);
      break;
    case Editor::slider:
      buildSlider();
      break;
    case Editor::number:
      buildNumber();
      break;
    case Editor::boolean:
      buildBoolean();
      break;
    case Editor::plain:
      buildPlain();
      break;
  }
}

// ---- pickers ----------------------------------------------------------------

void TemplatePropertyField::buildPicker() {
  auto* button = new QToolButton;
  button->setObjectName(QStringLiteral("templatePropertyPicker"));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  button->setIcon(lineIcon(LineIcon::calendar, currentTheme().colorScheme.primary, 16));
  // Narrow hosts get the larger text, 15 pixels against 13.
  QFont font = button->font();
  font.setPixelSize(hooks_.narrow ? 15 : 13);
  button->setFont(font);
  // picker_ must be set before refreshPicker, which writes the button's text through it.
  picker_ = button;
  refreshPicker();
  connect(button, &QToolButton::clicked, this, [this] { pick(); });
  place(nullptr, button);
}

// An empty or null value shows the prompt to pick one. A real value is shown as stored and
// isolated, so that its digits and signs do not get reordered inside right-to-left text.
void TemplatePropertyField::refreshPicker() {
  const QString text = templateValueText(value_);
  picker_->setText(text.isEmpty() ? fieldTexts().pickValue() : isolatedText(text));
}

void TemplatePropertyField::pick() {
  const QDateTime now = fieldNow();
  // The pickers answer later through callbacks, and the field may be gone by then, for instance
  // when its list was rebuilt. The callbacks hold this guarded pointer and do nothing once it is
  // null.
  QPointer<TemplatePropertyField> self(this);
  if (editor_ == Editor::time) {
    openTimePicker(this, now.time(), [self](QTime time) {
      if (!self) return;
      // A time is stored as text in the short format of the current language, unlike the dates
      // below, whose text has one fixed form. The same moment can thus be stored differently under
      // two languages.
      self->write(quelva::Json(qtLocale(LocaleSettings::instance().currentLocale()).toString(time, QLocale::ShortFormat)));
    });
    return;
  }
  const QDate today = now.date();
  // The range runs from 1 January ten years back to 1 January ten years ahead: with today in 2025,
  // from 2015-01-01 to 2035-01-01, so the rest of 2035 is out of reach.
  const QDate first(today.year() - 10, 1, 1);
  const QDate last(today.year() + 10, 1, 1);
  const bool withTime = editor_ == Editor::dateTime;
  openDayPicker(this, today, first, last, [self, withTime, now](QDate day) {
    if (!self) return;
    if (!withTime) {
      self->write(quelva::Json(templateDateText(day)));
      return;
    }
    // A date with time asks twice, and nothing is written until the second picker answers; leaving
    // after the day keeps the old value. The time starts at the current minute with its seconds
    // dropped, so 14:05:37 is offered as 14:05:00.
    openTimePicker(self, QTime(now.time().hour(), now.time().minute()), [self, day](QTime time) {
      if (self) self->write(quelva::Json(templateDateTimeText(day, time)));
    });
  });
}

// ---- image ------------------------------------------------------------------

void TemplatePropertyField::buildImage() {
  // The frame holds the picture field's place in the row, so that setValue can swap the field
  // inside it without touching the shell around it.
  imageFrame_ = new QWidget;
  auto* frameColumn = new QVBoxLayout(imageFrame_);
  frameColumn->setContentsMargins(0, 0, 0, 0);
  place(nullptr, imageFrame_);
  const QString url = templateValueText(value_);
  ImagePickerAndUploaderOptions options;
  if (!url.isEmpty()) options.initialUrl = url;
  options.folder = QStringLiteral("template");
  options.allowCompression = false;
  options.quality = 80;
  options.aspectRatio = 16.0 / 9.0;
  auto* field = new ImagePickerAndUploader(std::move(options), hooks_.images);
  field->setObjectName(QStringLiteral("templatePropertyImage"));
  connect(field, &ImagePickerAndUploader::uploaded, this, [this](const QString& address) {
    // value_ is set before the host hears of it. When the host answers with the same address,
    // setValue finds nothing new and leaves the field, which already shows the picture, in place.
    value_ = quelva::Json(address);
    write(value_);
  });
  connect(field, &ImagePickerAndUploader::cleared, this, [this] {
    value_ = nullptr;
    write(value_);
  });
  frameColumn->addWidget(field);
  image_ = field;
}

// ---- code -------------------------------------------------------------------

void TemplatePropertyField::buildCode(bool componentCode) {
  // Only this editor sends a language along. A code tool names its own; component code that fell
  // back to this editor has no such tool and is treated as JavaScript.
  if (editor_ == Editor::code) {
    PropTool tool{PropToolNone{}};
    try {
      tool = PropTool::parse(definition_.value(QStringLiteral("tool")), definition_);
    } catch (...) {
    }
    language_ = tool.as<PropToolCode>() ? templateCodeLanguage(tool.as<PropToolCode>()->lang)
                                        : quelva::GenerateSimpleCodeLanguage::javascript;
  }
  EditorInputOptions options;
  options.multiLine = true;
  options.monospace = true;
  options.leftToRight = true;
  options.minLines = 5;
  options.maxLines = hooks_.narrow ? 14 : 16;
  options.filled = !componentCode;
  input_ = new EditorInput(templateValueText(value_), std::move(options), [this](const QString& text) {
    // An emptied box means no value, so null is written and not an empty text; a parent object
    // then drops the key.
    write(text.isEmpty() ? quelva::Json() : quelva::Json(text));
  });
  input_->setObjectName(QStringLiteral("templatePropertyCode"));
  auto* below = new QWidget;
  auto* belowColumn = new QVBoxLayout(below);
  belowColumn->setContentsMargins(0, 0, 0, 0);
  belowColumn->addWidget(input_);
  auto* button = new QToolButton;
  button->setObjectName(QStringLiteral("templatePropertyGenerate"));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  button->setIcon(lineIcon(LineIcon::sparkle, currentTheme().colorScheme.primary, 16));
  button->setText(fieldTexts().generateWithAi());
  generate_ = button;
  belowColumn->addWidget(button, 0, Qt::AlignTrailing);
  connect(button, &QToolButton::clicked, this, [this, componentCode] {
    if (componentCode)
      generateComponent();
    else
      generateCode();
  });
  place(nullptr, below);
}

// Sends the box's present text, not value_, so typing the host has not answered yet is included.
// The existing code is filled in only when there is some, which leaves it unset for a fresh start.
void TemplatePropertyField::generateCode() {
  // Component code outside the property panel has no working AI button.
  if (!hooks_.generateCode || editor_ != Editor::code) return;
  const QString text = input_->text();
  QPointer<TemplatePropertyField> self(this);
  TemplateCodeRequest request;
  request.context = this;
  request.label = label();
  request.currentCode = text;
  request.language = language_;
  if (!text.isEmpty()) request.existingCode = text;
  // The result may arrive after the field is gone, hence the guard. The box is filled first and
  // the code is then reported the same way as typed text, with empty code as null.
  request.onChanged = [self](const QString& code) {
    if (!self) return;
    self->input_->setText(code);
    self->write(code.isEmpty() ? quelva::Json() : quelva::Json(code));
  };
  hooks_.generateCode(std::move(request));
}

// Works from componentProps_, not from the text in the box: the code and the schema are taken out
// and sent in fields of their own, and the remaining props go as the current values. With props
// {code, propsSchema, title}, only title is left in request.props.
void TemplatePropertyField::generateComponent() {
  if (!hooks_.generateComponent || !componentProps_) return;
  const quelva::Json& props = *componentProps_;
  TemplateAiComponentRequest request;
  const quelva::Json code = props.value(QStringLiteral("code"));
  request.currentCode = code.isString() ? code.toString() : QString();
  const quelva::Json schema = props.value(QStringLiteral("propsSchema"));
  request.propsSchema = schema.isObject() ? schema : quelva::Json::object();
  quelva::Json current = props.isObject() ? props : quelva::Json::object();
  current.remove(QStringLiteral("code"));
  current.remove(QStringLiteral("propsSchema"));
  request.props = current;
  QPointer<TemplatePropertyField> self(this);
  // The callback takes its own copy of the hook and does not touch this field, so a result can
  // still be applied after the inspector has replaced the field.
  auto write = hooks_.writeComponentProp;
  hooks_.generateComponent->open(this, std::move(request), [write](TemplateAiComponentResult result) {
    if (write) applyAiComponentResultThrough(write, result);
  });
}

// ---- colour, select ---------------------------------------------------------

void TemplatePropertyField::buildColor() {
  const quint32 argb = templateColorValue(value_);
  color_ = new EditorColorButton(QColor::fromRgba(argb), templateColorLabel(argb), [this] { pickColor(); });
  place(nullptr, color_);
}

void TemplatePropertyField::pickColor() {
  QPointer<TemplatePropertyField> self(this);
  ColorPickerOptions options;
  options.title = label();
  // The field, colour and options are passed as parameters, not captured. A coroutine's parameters
  // are copied into its frame, while captures live in the lambda object, which is gone as soon as
  // pickColor returns and before the dialog answers. The returned task can be dropped, since a
  // QCoro task starts at once and runs on to its end.
  auto run = [](QPointer<TemplatePropertyField> field, QColor start, ColorPickerOptions chosen) -> QCoro::Task<void> {
    QCoro::Task<QColor> asking = ravureda::pickColor(field, start, std::move(chosen));
    const QColor picked = co_await std::move(asking);
    // The dialog may outlast the field, so the pointer is looked at again after the wait.
    if (!field) co_return;
    // Going through quint32 keeps the number positive: opaque white is written as 4294967295 and
    // not as -1.
    const quelva::Json argb(qint64(quint32(picked.rgba())));
    field->write(argb);
  };
  run(self, QColor::fromRgba(templateColorValue(value_)), std::move(options));
}

// Returns no options when the tool is refused or is not a select, which leaves the dropdown empty.
QList<quelva::Json> TemplatePropertyField::selectOptions() const {
  try {
    const PropTool tool = PropTool::parse(definition_.value(QStringLiteral("tool")), definition_);
    if (const auto* select = tool.as<PropToolSelect>()) return select->options;
  } catch (...) {
  }
  return {};
}

void TemplatePropertyField::buildSelect() {
  QList<EditorDropdown::Item> items;
  for (const quelva::Json& option : selectOptions()) {
    const QString text = option.isString() ? option.toString() : option.dumpString();
    // The text serves as both label and value, so a choice is reported as text: an option 10 is
    // listed and written as "10". Only when the property began as the number 10 does write hand
    // that number back.
    items.append({text, text});
  }
  dropdown_ = new EditorDropdown(std::move(items), QVariant(templateValueText(value_)), [this](const QVariant& chosen) {
    write(quelva::Json(chosen.toString()));
  });
  place(nullptr, dropdown_);
}

// ---- object -----------------------------------------------------------------

void TemplatePropertyField::buildObject() {
  auto* header = new QToolButton;
  header->setObjectName(QStringLiteral("templatePropertyGroup"));
  header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  header->setAutoRaise(true);
  header->setCheckable(true);
  header->setText(label());
  QFont font = header->font();
  font.setWeight(QFont::DemiBold);
  header->setFont(font);
  // Closed, the arrow points the way the interface reads.
  const auto closedArrow = [] { return QGuiApplication::isRightToLeft() ? Qt::LeftArrow : Qt::RightArrow; };
  header->setArrowType(closedArrow());
  column_->addWidget(header);
  listBox_ = new QWidget;
  auto* body = new QVBoxLayout(listBox_);
  body->setContentsMargins(12, 4, 0, 4);
  body->setSpacing(12);
  // The group starts closed, but its nested fields are built at once below, so setValue can reach
  // them whether the group is open or not.
  listBox_->setVisible(false);
  column_->addWidget(listBox_);
  connect(header, &QToolButton::toggled, this, [this, header, closedArrow](bool open) {
    header->setArrowType(open ? Qt::DownArrow : closedArrow());
    listBox_->setVisible(open);
  });
  const quelva::Json nested = definition_.value(QStringLiteral("propsSchema"));
  // Without a schema the group stays a header with an empty body, and nested_ stays empty.
  if (!nested.isObject()) return;
  const quelva::Json current = value_.isObject() ? value_ : quelva::Json::object();
  // Only the hooks for code, pictures and width are handed down. Those for component props belong
  // to the outer component and would write to the wrong place from a nested field.
  TemplateFieldHooks hooks;
  hooks.generateCode = hooks_.generateCode;
  hooks.images = hooks_.images;
  hooks.narrow = hooks_.narrow;
  for (const QString& nestedKey : nested.keys()) {
    auto* field = new TemplatePropertyField(nestedKey, nested.value(nestedKey), current.value(nestedKey), hooks,
                                            [this, nestedKey](const quelva::Json& v) {
                                              // Starts from value_ as it is at the time of the
                                              // edit, not from the value at build time, so edits
                                              // of sibling fields the host has answered are kept,
                                              // and so are keys the schema does not list. A null
                                              // removes the key instead of storing null.
                                              quelva::Json copy = value_.isObject() ? value_ : quelva::Json::object();
                                              if (v.isNull())
                                                copy.remove(nestedKey);
                                              else
                                                copy.set(nestedKey, v);
                                              write(copy);
                                            });
    nested_.append(field);
    body->addWidget(field);
  }
}

// ---- lists ------------------------------------------------------------------

quelva::Json TemplatePropertyField::listValue() const { return value_.isArray() ? value_ : quelva::Json::array(); }

void TemplatePropertyField::buildTextList() {
  auto* add = new QToolButton;
  add->setObjectName(QStringLiteral("templatePropertyAdd"));
  add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  add->setAutoRaise(true);
  add->setIcon(lineIcon(LineIcon::add, currentTheme().colorScheme.primary, 14));
  add->setText(fieldTexts().add());
  // Adds only to the reported value. The new row appears when the host answers and refreshList
  // sees that the number of rows and the list's length differ.
  connect(add, &QToolButton::clicked, this, [this] {
    quelva::Json list = listValue();
    list.append(quelva::Json(QString()));
    write(list);
  });
  listBox_ = new QWidget;
  auto* rows = new QVBoxLayout(listBox_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(4);
  place(add, listBox_);
  refreshList();
}

namespace {
// Indexes start at 0 and the titles at 1, so the card at index 0 is item 1.
QString templateItemCardTitle(const QString& label, int index) {
  return label + QStringLiteral(" · ") + fieldTexts().itemNumber(index + 1);
}
}  // namespace

void TemplatePropertyField::buildObjectList() {
  auto* buttons = new QWidget;
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  expandAll_ = fieldIconButton(LineIcon::unfold, QStringLiteral("templatePropertyExpandAll"), fieldTexts().collapseAll());
  connect(expandAll_, &QAbstractButton::clicked, this, [this] { toggleAll(); });
  row->addWidget(expandAll_);
  QToolButton* add = fieldIconButton(LineIcon::add, QStringLiteral("templatePropertyAddItem"), fieldTexts().addItem());
  connect(add, &QAbstractButton::clicked, this, [this] { addItem(); });
  row->addWidget(add);
  listBox_ = new QWidget;
  auto* rows = new QVBoxLayout(listBox_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(8);
  // Has to exist before refreshList runs, since each card is given a reference to it.
  reorder_ = new TemplateItemReorder(listBox_, [this](int from, int to) { moveItem(from, to); });
  place(buttons, listBox_);
  const qsizetype count = listValue().size();
  // keys_ and expanded_ run parallel to the list, one entry for each element. A key is a number
  // handed out once by nextKey_ and moves with its element, so it tells elements apart where their
  // index cannot.
  for (qsizetype i = 0; i < count; ++i) {
    keys_.append(nextKey_++);
    expanded_.append(true);
  }
  refreshList();
}

quelva::Json TemplatePropertyField::itemSchema() const {
  const quelva::Json schema = definition_.value(QStringLiteral("items")).value(QStringLiteral("propsSchema"));
  return schema.isObject() ? schema : quelva::Json::object();
}

// Collects the defaults the item schema gives; a property without one is left out, not set to
// null. A schema with title defaulting to "New" and a link without a default gives {title: "New"}.
quelva::Json TemplatePropertyField::itemDefaults() const {
  const quelva::Json schema = itemSchema();
  quelva::Json defaults = quelva::Json::object();
  for (const QString& itemKey : schema.keys()) {
    const quelva::Json fallback = schema.value(itemKey).value(QStringLiteral("default"));
    if (!fallback.isNull()) defaults.set(itemKey, fallback);
  }
  return defaults;
}

// An element that is not an object, or an index past the end, is read as the defaults. Editing one
// property on such a card therefore writes a whole object, the defaults plus that edit, in place
// of the old element.
quelva::Json TemplatePropertyField::itemValue(int index) const {
  const quelva::Json list = listValue();
  if (index >= 0 && index < list.size() && list.at(index).isObject()) return list.at(index);
  return itemDefaults();
}

void TemplatePropertyField::toggleAll() {
  allExpanded_ = !allExpanded_;
  for (bool& open : expanded_) open = allExpanded_;
  // The tip names what the next click will do, so it is chosen after the flag has been flipped.
  expandAll_->setToolTip(allExpanded_ ? fieldTexts().collapseAll() : fieldTexts().expandAll());
  refreshList();
}

// Changes one card's flag and leaves allExpanded_ as it was. Missing flags up to the index are
// filled in from allExpanded_ first, so that the assignment stays within the list.
void TemplatePropertyField::setItemExpanded(int index, bool open) {
  if (index < 0) return;
  while (expanded_.size() <= index) expanded_.append(allExpanded_);
  expanded_[index] = open;
  refreshList();
}

void TemplatePropertyField::addItem() {
  quelva::Json list = listValue();
  list.append(itemDefaults());
  // The key and the flag go in before write, because the host may call setValue from inside the
  // callback. refreshList then finds the lengths equal; written first, the list would get its key
  // there and a second one here.
  keys_.append(nextKey_++);
  expanded_.append(true);
  write(list);
}

void TemplatePropertyField::removeItem(int index) {
  const quelva::Json list = listValue();
  if (index < 0 || index >= list.size()) return;
  quelva::Json without = quelva::Json::array();
  for (qsizetype i = 0; i < list.size(); ++i)
    if (i != index) without.append(list.at(i));
  // Key and flag leave at the removed index before write. Left to refreshList, the surplus would
  // be cut from the end, and the elements after the removed one would take over their neighbour's
  // open or closed state.
  if (index < keys_.size()) {
    keys_.removeAt(index);
    if (index < expanded_.size()) expanded_.removeAt(index);
  }
  write(without);
}

void TemplatePropertyField::moveItem(int from, int to) {
  const quelva::Json list = listValue();
  if (from < 0 || from >= list.size()) return;
  QList<quelva::Json> items;
  for (qsizetype i = 0; i < list.size(); ++i) items.append(list.at(i));
  // The target is a gap between elements of the list as it was, so taking out an earlier element
  // moves the gap one down. In a list of three, moving 0 to gap 3 gives index 2, the end; moving 2
  // to gap 0 stays 0; moving 1 to gap 2 gives 1, its own place.
  if (from < to) --to;
  to = std::clamp(to, 0, int(items.size()) - 1);
  items.move(from, to);
  if (from < keys_.size() && to < keys_.size()) keys_.move(from, to);
  if (from < expanded_.size() && to < expanded_.size()) expanded_.move(from, to);
  quelva::Json moved = quelva::Json::array();
  for (const quelva::Json& item : items) moved.append(item);
  write(moved);
}

// Brings the rows in line with value_. When the number of elements is unchanged, the editors are
// kept and only given new values, which preserves the focus and caret of the one being typed in;
// otherwise all rows are built again. Callbacks hold their index, so a row is valid only while it
// stands for that position.
void TemplatePropertyField::refreshList() {
  auto* rows = static_cast<QVBoxLayout*>(listBox_->layout());
  const quelva::Json list = listValue();
  const int count = int(list.size());
  if (editor_ == Editor::textList) {
    if (rows_.size() == count && count > 0) {
      for (int i = 0; i < count; ++i) rows_.at(i)->setText(templateValueText(list.at(i)));
      return;
    }
    rows_.clear();
  } else if (editor_ == Editor::objectList) {
    // Keys and flags follow the length of a list changed elsewhere.
    while (keys_.size() < count) {
      keys_.append(nextKey_++);
      expanded_.append(true);
    }
    while (keys_.size() > count) keys_.removeLast();
    while (expanded_.size() > count) expanded_.removeLast();
    // The number of nested fields alone is not enough: with an empty item schema it is 0 for a
    // list of any length. The "cards" property, set at the last rebuild, tells how many cards
    // there really are.
    if (nested_.size() == count * itemSchema().size() && listBox_->property("cards").toInt() == count && count > 0) {
      const QStringList itemKeys = itemSchema().keys();
      for (int i = 0; i < count; ++i) {
        const quelva::Json item = itemValue(i);
        // nested_ holds the fields card by card in the order of the schema's keys. With three
        // keys, the field for key 1 of item 2 is at 2 * 3 + 1 = 7.
        for (int k = 0; k < itemKeys.size(); ++k) nested_.at(i * itemKeys.size() + k)->setValue(item.value(itemKeys.at(k)));
      }
      for (auto* card : listBox_->findChildren<TemplateArrayItemCard*>(Qt::FindDirectChildrenOnly))
        card->setExpanded(card->index() < expanded_.size() ? expanded_.at(card->index()) : allExpanded_);
      return;
    }
    // Only the pointers are dropped here; the fields themselves sit inside the cards and go with
    // them below.
    nested_.clear();
  }
  while (QLayoutItem* item = rows->takeAt(0)) {
    if (QWidget* old = item->widget()) {
      old->hide();
      // The rebuild may have been started by a signal from one of these very widgets, such as a
      // row's remove button, so they are hidden now and deleted once control is back in the event
      // loop. The layout item is not part of that and can go at once.
      old->deleteLater();
    }
    delete item;
  }
  listBox_->setProperty("cards", count);
  if (count == 0) {
    auto* empty = new QLabel(fieldTexts().noItems());
    empty->setObjectName(QStringLiteral("templatePropertyNoItems"));
    QFont font = empty->font();
    font.setPixelSize(12);
    empty->setFont(font);
    rows->addWidget(empty);
    return;
  }
  for (int i = 0; i < count; ++i) {
    if (editor_ == Editor::textList) {
      auto* row = new QWidget;
      auto* line = new QHBoxLayout(row);
      line->setContentsMargins(0, 0, 0, 0);
      EditorInputOptions options;
      options.hint = label();
      auto* input = new EditorInput(templateValueText(list.at(i)), std::move(options), [this, i](const QString& text) {
        // Reads the list at the time of the edit, so text typed into other rows and answered by
        // the host is kept. If the list has since become too short to hold index i, the loop
        // replaces nothing.
        quelva::Json copy = listValue();
        quelva::Json replaced = quelva::Json::array();
        for (qsizetype j = 0; j < copy.size(); ++j) replaced.append(j == i ? quelva::Json(text) : copy.at(j));
        write(replaced);
      });
      rows_.append(input);
      line->addWidget(input, 1);
      QToolButton* remove = fieldIconButton(LineIcon::close, QStringLiteral("templatePropertyRemove"), fieldTexts().remove());
      connect(remove, &QToolButton::clicked, this, [this, i] {
        const quelva::Json copy = listValue();
        quelva::Json without = quelva::Json::array();
        for (qsizetype j = 0; j < copy.size(); ++j)
          if (j != i) without.append(copy.at(j));
        write(without);
      });
      line->addWidget(remove);
      rows->addWidget(row);
      continue;
    }
    // One card per element: header, divider and the element's editors.
    const bool open = i < expanded_.size() ? expanded_.at(i) : allExpanded_;
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(12);
    const quelva::Json schema = itemSchema();
    const quelva::Json item = itemValue(i);
    TemplateFieldHooks hooks;
    hooks.generateCode = hooks_.generateCode;
    hooks.images = hooks_.images;
    hooks.narrow = hooks_.narrow;
    for (const QString& itemKey : schema.keys()) {
      auto* field = new TemplatePropertyField(itemKey, schema.value(itemKey), item.value(itemKey), hooks,
                                              [this, i, itemKey](const quelva::Json& v) {
                                                quelva::Json copy = listValue();
                                                quelva::Json element = itemValue(i);
                                                if (v.isNull())
                                                  element.remove(itemKey);
                                                else
                                                  element.set(itemKey, v);
                                                quelva::Json out = quelva::Json::array();
                                                for (qsizetype j = 0; j < copy.size(); ++j)
                                                  out.append(j == i ? element : copy.at(j));
                                                // When the list no longer reaches this card's index,
                                                // the edited element is added at the end instead of
                                                // being lost.
                                                if (i >= copy.size()) out.append(element);
                                                write(out);
                                              });
      nested_.append(field);
      bodyColumn->addWidget(field);
    }
    TemplateItemCardSpec spec;
    spec.index = i;
    spec.title = templateItemCardTitle(label(), i);
    spec.expanded = open;
    spec.onToggle = [this, i](bool next) { setItemExpanded(i, next); };
    spec.onRemove = [this, i] { removeItem(i); };
    spec.body = body;
    spec.key = i < keys_.size() ? keys_.at(i) : -1;
    rows->addWidget(new TemplateArrayItemCard(std::move(spec), *reorder_));
  }
}

// ---- text, numbers, switch --------------------------------------------------

void TemplatePropertyField::buildText(bool multiLine) {
  EditorInputOptions options;
  options.hint = fieldTexts().enterProperty(label());
  options.multiLine = multiLine;
  options.minLines = 4;
  options.maxLines = 6;
  if (!multiLine) {
    auto* icon = new QLabel;
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(lineIcon(LineIcon::textFields, currentTheme().colorScheme.onSurfaceVariant, 14).pixmap(14, 14));
    options.leading = icon;
  }
  QToolButton* clear = fieldIconButton(LineIcon::close, QStringLiteral("templatePropertyClear"), QString(), 14);
  options.trailing = clear;
  input_ = new EditorInput(templateValueText(value_), std::move(options), [this](const QString& text) {
    // Clearing the box writes null, as the clear button does, so an empty text is not stored from
    // here. The plain editor differs: it writes the empty text itself.
    write(text.isEmpty() ? quelva::Json() : quelva::Json(text));
  });
  // The button does not empty the box itself; that happens when the host answers with the null
  // value and setValue fills the box anew.
  connect(clear, &QToolButton::clicked, this, [this] { write(quelva::Json()); });
  place(nullptr, input_);
}

// Parsing may throw but is not guarded here, because the slider editor is chosen only after the
// same definition was parsed without an error. Without a bound the range is 0 to 100, the same
// fallbacks buildSlider uses; the two must agree, or the message would speak of other limits than
// the slider has.
double TemplatePropertyField::sliderMinimum() const {
  const PropTool tool = PropTool::parse(definition_.value(QStringLiteral("tool")), definition_);
  return tool.as<PropToolSlider>() ? tool.as<PropToolSlider>()->min.value_or(0) : 0;
}

double TemplatePropertyField::sliderMaximum() const {
  const PropTool tool = PropTool::parse(definition_.value(QStringLiteral("tool")), definition_);
  return tool.as<PropToolSlider>() ? tool.as<PropToolSlider>()->max.value_or(100) : 100;
}

void TemplatePropertyField::buildSlider() {
  const PropTool tool = PropTool::parse(definition_.value(QStringLiteral("tool")), definition_);
  const PropToolSlider slider = tool.as<PropToolSlider>() ? *tool.as<PropToolSlider>() : PropToolSlider{};
  const double minimum = slider.min.value_or(0);
  const double maximum = slider.max.value_or(100);
  const double step = slider.step.value_or(1);
  sliderBox_ = new QLineEdit;
  sliderBox_->setObjectName(QStringLiteral("templatePropertySliderBox"));
  sliderBox_->setMinimumWidth(50);
  sliderBox_->setMaximumWidth(72);
  sliderBox_->setFrame(false);
  sliderBox_->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
  sliderBox_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  sliderBox_->setText(templateValueText(value_));
  // The slider needs some position, so a missing value puts it at the minimum while the box stays
  // empty. That is why shownForm compares the box's text and not the position.
  const double position = fieldNumber(value_).value_or(minimum);
  // Without limits or step the range 0 to 100 in steps of 1 gives 100 divisions. A step that does
  // not yield a positive whole number, such as 0, gives none, and the slider is continuous.
  slider_ = new EditorSlider(position, minimum, maximum, templateSliderDivisions(minimum, maximum, step),
                             [this, minimum, maximum](double moved) {
                               write(quelva::Json(moved));
                               sliderBox_->setText(QString::number(qint64(std::clamp(moved, minimum, maximum))));
                               showSliderMessage();
                             });
  // textEdited fires for typing only and not for setText, so the box filled in by the slider's
  // callback does not report a second change.
  connect(sliderBox_, &QLineEdit::textEdited, this, [this](const QString& typed) {
    showSliderMessage();
    const std::optional<double> number = templateNumberFromText(typed);
    // The message informs but does not block: with limits of 0 and 100, a typed 150 shows it and
    // is written all the same. Text that is no number writes null.
    write(number ? quelva::Json(*number) : quelva::Json());
  });
  auto* below = new QWidget;
  auto* belowColumn = new QVBoxLayout(below);
  belowColumn->setContentsMargins(0, 0, 0, 0);
  belowColumn->addWidget(slider_);
  sliderMessage_ = new QLabel;
  sliderMessage_->setObjectName(QStringLiteral("templatePropertySliderMessage"));
  sliderMessage_->setWordWrap(true);
  sliderMessage_->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().colorScheme.error.name()));
  sliderMessage_->hide();
  belowColumn->addWidget(sliderMessage_);
  place(sliderBox_, below);
}

void TemplatePropertyField::showSliderMessage() {
  const QString message = templateSliderBoxMessage(sliderBox_->text(), sliderMinimum(), sliderMaximum());
  sliderMessage_->setText(message);
  sliderMessage_->setVisible(!message.isEmpty());
}

void TemplatePropertyField::buildNumber() {
  EditorInputOptions options;
  options.hint = QStringLiteral("0");
  options.numeric = true;
  input_ = new EditorInput(templateValueText(value_), std::move(options), [this](const QString& text) {
    const std::optional<double> number = templateNumberFromText(text);
    // Text that does not read as a number, an empty box included, writes null, so a number
    // property does not receive a text from here.
    write(number ? quelva::Json(*number) : quelva::Json());
  });
  place(nullptr, input_);
}

void TemplatePropertyField::buildBoolean() {
  // Only a real true turns the switch on; null, the number 1 or the text "true" show as off.
  switch_ = new EditorSwitch(value_.isBool() && value_.toBool(), [this](bool on) { write(quelva::Json(on)); });
  place(switch_, nullptr);
}

void TemplatePropertyField::buildPlain() {
  input_ = new EditorInput(templateValueText(value_), EditorInputOptions{},
                           [this](const QString& text) { write(quelva::Json(text)); });
  place(nullptr, input_);
}

// ---- following the host -----------------------------------------------------

QList<TemplatePropertyField*> TemplatePropertyField::nestedFields() const { return nested_; }

// Only stored, with no redraw: generateComponent reads the props when its button is pressed, so
// the host has to pass on changes before that for the request to be current.
void TemplatePropertyField::setComponentProps(const quelva::Json& props) { componentProps_ = props; }

// Takes the host's value into the existing widgets without reporting it back. An equal value
// returns at once, which makes it cheap to pass the full value down after each edit.
void TemplatePropertyField::setValue(const quelva::Json& value) {
  if (value == value_) return;
  value_ = value;
  switch (editor_) {
    case Editor::time:
    case Editor::date:
    case Editor::dateTime:
      refreshPicker();
      break;
    case Editor::image: {
      // A picture set elsewhere (an AI result, a reset) replaces the field.
      auto* field = static_cast<ImagePickerAndUploader*>(image_);
      const QString url = templateValueText(value_);
      // A field whose card already shows this address is kept. An empty address never counts as
      // shown, so a value that becomes empty gets a new, empty field.
      const bool shown = field->cardKey().endsWith(url) && !url.isEmpty();
      if (!shown) {
        field->hide();
        // Deleted later, since the call may come from inside one of this field's own signals.
        field->deleteLater();
        image_ = nullptr;
        auto* frameColumn = imageFrame_->layout();
        ImagePickerAndUploaderOptions options;
        if (!url.isEmpty()) options.initialUrl = url;
        options.folder = QStringLiteral("template");
        options.aspectRatio = 16.0 / 9.0;
        auto* replacement = new ImagePickerAndUploader(std::move(options), hooks_.images);
        replacement->setObjectName(QStringLiteral("templatePropertyImage"));
        connect(replacement, &ImagePickerAndUploader::uploaded, this, [this](const QString& address) {
          value_ = quelva::Json(address);
          write(value_);
        });
        connect(replacement, &ImagePickerAndUploader::cleared, this, [this] {
          value_ = nullptr;
          write(value_);
        });
        frameColumn->addWidget(replacement);
        image_ = replacement;
      }
      break;
    }
    case Editor::componentCode:
    case Editor::code:
    case Editor::string:
    case Editor::text:
    case Editor::number:
    case Editor::plain:
      input_->setText(templateValueText(value_));
      break;
    case Editor::color: {
      const quint32 argb = templateColorValue(value_);
      color_->setColor(QColor::fromRgba(argb), templateColorLabel(argb));
      break;
    }
    case Editor::select:
      dropdown_->setCurrent(QVariant(templateValueText(value_)));
      break;
    case Editor::object: {
      const quelva::Json current = value_.isObject() ? value_ : quelva::Json::object();
      // Passes each nested field its own part; a field whose part did not change returns at once,
      // so only the editors concerned are touched, down through groups within groups.
      for (TemplatePropertyField* field : std::as_const(nested_)) field->setValue(current.value(field->key()));
      break;
    }
    case Editor::textList:
    case Editor::objectList:
      refreshList();
      break;
    case Editor::slider:
      slider_->setValue(fieldNumber(value_).value_or(sliderMinimum()));
      break;
    case Editor::boolean:
      switch_->setValue(value_.isBool() && value_.toBool());
      break;
  }
}

}  // namespace ravureda

#include "moc_property_field.cpp"
