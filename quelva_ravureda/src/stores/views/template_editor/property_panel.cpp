/*
 * Builds the side forms in which a merchant edits a component's props, the theme's props, or any
 * set of values described by a schema. In the two panels a field's change goes to the controller,
 * whose changed signal makes the panel read its values again and hand them back to the fields. A
 * panel rebuilds its fields only when its shape string differs from the last one; otherwise it
 * sets values into the existing fields. A hidden panel just marks itself stale and catches up in
 * showEvent. The schema form has no controller: it reports through a callback and takes new values
 * through setValues.
 */
#include "quelva_ravureda/src/stores/views/template_editor/property_panel.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/stores/views/template_editor/canvas.h"
#include "quelva_ravureda/src/stores/views/template_editor/canvas_parts.h"
#include "quelva_ravureda/src/stores/views/template_editor/code_dialogs.h"
#include "quelva_ravureda/src/stores/views/template_editor/editor_fields.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/reading_chevron.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

#include <qcorotask.h>

#include <memory>

namespace ravureda {

namespace {

// Looked up on every call, so widgets built after a language change take the new translations.
const auto& panelTexts() { return LocaleSettings::instance().currentTranslations().templateEditor(); }

// Sorts editors that hold further rows from one-line ones. A definition with a missing or other
// type counts as simple.
bool panelIsComplex(const quelva::Json& definition) {
  const quelva::Json type = definition.value(QStringLiteral("type"));
  return type == quelva::Json(QStringLiteral("object")) || type == quelva::Json(QStringLiteral("array"));
}

// Adds `key` at the end, or replaces its definition where it stands.
void panelAddDefinition(quelva::Json& schema, const QString& key, const quelva::Json& definition) {
  schema.set(key, definition);
}

// Returned without a parent; the layout it is added to gives it one, and that parent then owns it.
// The same holds for panelMutedText.
QLabel* panelHeading(const QString& text, int size) {
  auto* heading = new QLabel(text);
  QFont font = heading->font();
  font.setPixelSize(size);
  font.setWeight(QFont::DemiBold);
  heading->setFont(font);
  heading->setWordWrap(true);
  return heading;
}

QLabel* panelMutedText(const QString& text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().colorScheme.onSurfaceVariant.name()));
  return label;
}

}  // namespace

// The values the fields edit, keyed as in the schema. A custom component keeps its code and its
// propsSchema beside its props, so both are laid over the props here and reach the form as
// ordinary keys. An empty propsSchema is left out, as if there were none.
quelva::Json templatePanelValues(const TemplateEditorController& editor, const TemplateComponent& component) {
  quelva::Json values = editor.denormalizeComponentProps(component.props);
  if (component.type == u"custom") {
    if (component.code) values.set(QStringLiteral("code"), quelva::Json(*component.code));
    if (component.propsSchema && component.propsSchema->isObject() && component.propsSchema->size() > 0)
      values.set(QStringLiteral("propsSchema"), *component.propsSchema);
  }
  return values;
}

// Merges the definitions in layers, a later one replacing an earlier one under the same key: first
// the shared props, then either the component's own schema or, when that is missing or empty, the
// library's. The two are not mixed, with one exception for custom components. Example: shared
// {margin}, library {code, propsSchema, size} and own {color} give a custom component margin,
// code, propsSchema and color; size is dropped.
quelva::Json templateEffectiveSchema(const TemplateEditorController& editor, const TemplateComponent& component,
                                     const quelva::Json& values) {
  quelva::Json schema = quelva::Json::object();
  if (editor.rawSchema()) {
    const quelva::Json shared = editor.rawSchema()->value(QStringLiteral("sharedComponentsPropsSchema"));
    if (shared.isObject()) schema = shared;
  }
  // Stays null when neither source has an object, which sends the merge to the library branch. The
  // component's field goes first; the values are asked next because propsSchema may also stand
  // among the props.
  quelva::Json own;
  if (component.propsSchema && component.propsSchema->isObject() && component.propsSchema->size() > 0)
    own = *component.propsSchema;
  else if (values.value(QStringLiteral("propsSchema")).isObject())
    own = values.value(QStringLiteral("propsSchema"));
  const quelva::Json library = editor.componentLibrary().value(component.type).value(QStringLiteral("propsSchema"));
  if (own.isObject() && own.size() > 0) {
    // An own schema describes only the component's own props, so without these two library
    // definitions a custom component with a schema would lose the fields for its code and for the
    // schema itself.
    if (component.type == u"custom" && library.isObject()) {
      for (const QString& key : {QStringLiteral("code"), QStringLiteral("propsSchema")})
        if (library.contains(key)) panelAddDefinition(schema, key, library.value(key));
    }
    for (const QString& key : own.keys()) panelAddDefinition(schema, key, own.value(key));
  } else if (library.isObject()) {
    for (const QString& key : library.keys()) panelAddDefinition(schema, key, library.value(key));
  }
  return schema;
}

// Simple keys first, then objects and arrays, each group in the order of the schema. Example: a
// (object), b (string), c (array), d (number) come out as b, d, a, c.
QStringList templateFormOrder(const quelva::Json& definitions) {
  QStringList simple;
  QStringList complex;
  for (const QString& key : definitions.keys()) (panelIsComplex(definitions.value(key)) ? complex : simple).append(key);
  return simple + complex;
}

// ---------------------------------------------------------------------------

TemplatePropertyPanel::TemplatePropertyPanel(TemplateEditorController& controller, TemplatePanelHooks hooks,
                                             QWidget* parent)
    : QWidget(parent), controller_(controller), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("templatePropertyPanel"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  // The message label lives as long as the panel and is only shown or hidden, while content_ is
  // replaced by each layOut.
  message_ = new QLabel;
  message_->setObjectName(QStringLiteral("templatePropertyMessage"));
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  message_->setMinimumHeight(300);
  column_->addWidget(message_);
  // A hidden panel does no work on a change; the flag makes showEvent do one refresh however many
  // changes came in between.
  connect(&controller_, &TemplateEditorController::changed, this, [this] {
    if (isVisible())
      refresh();
    else
      stale_ = true;
  });
  refresh();
}

TemplatePropertyPanel::~TemplatePropertyPanel() = default;

void TemplatePropertyPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (stale_) refresh();
}

// Asks for visibility relative to the panel, so the message is reported even while the panel
// itself or its window is not on screen. Empty when fields are shown instead.
QString TemplatePropertyPanel::message() const { return message_->isVisibleTo(this) ? message_->text() : QString(); }

// Null when the shown component has no such key, and for every key while a message stands in place
// of the fields.
TemplatePropertyField* TemplatePropertyPanel::field(const QString& key) const {
  for (TemplatePropertyField* field : fields_)
    if (field->key() == key) return field;
  return nullptr;
}

// Finds the component to edit, or returns none and puts the text to show into `problem`, which is
// written only in that case. The result is a copy, so callers can keep using it after the
// controller's data has changed.
std::optional<TemplateComponent> TemplatePropertyPanel::shownComponent(QString* problem) const {
  const TemplateSelection& selection = controller_.selection();
  const auto& texts = panelTexts();
  if (!selection.layout || !selection.section || !selection.component) {
    *problem = texts.selectComponent();
    return std::nullopt;
  }
  const TemplatePage* page = controller_.data().pages.find(controller_.currentPage());
  const TemplateSectionData* section = page ? page->sections.find(*selection.section) : nullptr;
  // The selection is just a section name and an index, which may no longer match the page. This
  // check also covers layOut, which reads the section's components at the same index without
  // testing it again.
  if (!section || *selection.component < 0 || *selection.component >= section->components.size()) {
    *problem = texts.componentNotFound();
    return std::nullopt;
  }
  const bool child = (selection.slotPath && !selection.slotPath->isEmpty()) ||
                     (selection.childPath && !selection.childPath->isEmpty());
  // With a slot or child path the controller resolves the nested component; without one the index
  // in the section is enough. An empty path counts as no path.
  std::optional<TemplateComponent> component =
      child ? controller_.selectedComponent() : std::optional(section->components.at(*selection.component));
  if (!component) {
    *problem = texts.componentNotFound();
    return std::nullopt;
  }
  // A type unknown to the library is refused even if the component carries a propsSchema of its
  // own.
  if (!controller_.componentLibrary().contains(component->type)) {
    *problem = texts.schemaNotFound();
    return std::nullopt;
  }
  return component;
}

// Puts a message in place of the fields. The pointers into the old content must be dropped with
// it, since the widgets are about to be deleted.
void TemplatePropertyPanel::showMessage(const QString& text) {
  if (content_) {
    content_->hide();
    // Deleted later, not at once, because the change that leads here may have started in one of
    // these widgets, whose handler is then still running.
    content_->deleteLater();
    content_ = nullptr;
  }
  fields_.clear();
  groups_.clear();
  title_ = nullptr;
  slotLines_.clear();
  // With the shape forgotten, the next refresh that finds a component lays out again, even if it
  // is the same one as before the message.
  shape_.clear();
  message_->setText(text);
  message_->show();
}

// The one way by which the panel's fields, the title, the dialogs and the AI result reach the
// controller. The target is read from the selection at the time of the call. A child path without
// a slot path goes to updateChildProperty; a slot path, or neither, goes to
// updateComponentProperty. A null value stands for removing the key.
void TemplatePropertyPanel::write(const QString& key, const quelva::Json& value) {
  const TemplateSelection& selection = controller_.selection();
  const bool layoutChild = selection.childPath && !selection.childPath->isEmpty() &&
                           !(selection.slotPath && !selection.slotPath->isEmpty());
  if (layoutChild)
    controller_.updateChildProperty(key, value);
  else
    controller_.updateComponentProperty(key, value);
}

void TemplatePropertyPanel::refresh() {
  // Cleared before any early return, so a refresh that ends in a message also counts as done.
  stale_ = false;
  QString problem;
  const std::optional<TemplateComponent> component = shownComponent(&problem);
  if (!component) {
    showMessage(problem);
    return;
  }
  const quelva::Json values = templatePanelValues(controller_, *component);
  const quelva::Json schema = templateEffectiveSchema(controller_, *component, values);
  if (schema.size() == 0) {
    showMessage(panelTexts().noProperties());
    return;
  }
  // Everything that decides which widgets exist, but no values. Typing in a field keeps the string
  // equal and so keeps the widgets and the caret; selecting another component, even of the same
  // type, or editing a custom component's propsSchema changes it and rebuilds the form. Anything
  // new that layOut uses to choose widgets must be added here, or the old widgets will stay.
  const QString shape = controller_.selection().toString() + u'|' + component->type + u'|' + schema.dumpString() +
                        u'|' + (component->slotsSchema ? component->slotsSchema->dumpString() : QString());
  if (shape != shape_) {
    shape_ = shape;
    layOut(*component, schema, values);
    return;
  }
  // The same fields: the values follow, the caret stays.
  for (TemplatePropertyField* field : std::as_const(fields_)) {
    // Each field gets the whole set of props besides its own value, because a field that generates
    // a component works on more than its own key.
    field->setComponentProps(values);
    field->setValue(values.value(field->key()));
  }
  // The title is not part of the shape, so a changed title has to be set here.
  if (title_) title_->setText(component->title.value_or(QString()));
  // Adding or removing a component in a slot leaves the slots schema, and with it the shape, as it
  // was; only the counts need a new text.
  fillSlotLines(*component);
}

// Relies on slotLines_ and slotKeys_ being parallel, as layOut fills them. slotsSchema is read
// without a test: lines exist only if it was present at layout, and it is part of the shape, so it
// is still present whenever the lines are.
void TemplatePropertyPanel::fillSlotLines(const TemplateComponent& component) {
  for (int i = 0; i < slotLines_.size() && i < slotKeys_.size(); ++i) {
    const QString& key = slotKeys_.at(i);
    const quelva::Json entry = component.slotsSchema->value(key);
    const quelva::Json name = entry.value(QStringLiteral("name"));
    const TemplateComponentList* list = component.slotComponents ? component.slotComponents->find(key) : nullptr;
    const qsizetype count = list ? list->size() : 0;
    // The key stands in when the slot has no name string, and a slot with no list counts 0. A slot
    // named Left with two components reads "Left (2 ", then the translated word for items, then
    // ")".
    slotLines_.at(i)->setText(isolatedText(name.isString() ? name.toString() : key) + QStringLiteral(" (") +
                              QString::number(count) + u' ' + panelTexts().items() + u')');
  }
}

// Builds the whole form anew, from top to bottom: breadcrumb, slots, custom toolbar, title, then
// the grouped fields. Called only by refresh, after shownComponent has accepted the selection,
// which is why the selection's optionals are read here without a test.
void TemplatePropertyPanel::layOut(const TemplateComponent& component, const quelva::Json& schema,
                                   const quelva::Json& values) {
  // Counts the rebuilds, which tells a real layout from a refresh that only set values.
  ++layouts_;
  // A window 599 pixels wide is narrow, one of 600 is not. It is decided once per layout and
  // handed on to the fields.
  const bool narrow = window() && window()->width() < 600;
  if (content_) {
    // Hidden right away because deletion waits for the event loop, and until then the old form
    // would stand beside the new one.
    content_->hide();
    content_->deleteLater();
  }
  fields_.clear();
  groups_.clear();
  slotLines_.clear();
  slotKeys_.clear();
  message_->hide();
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("templatePropertyContent"));
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(narrow ? 20 : 16, 12, narrow ? 20 : 16, 16);
  column->setSpacing(narrow ? 20 : 16);
  const auto& texts = panelTexts();
  // A copy, since the breadcrumb's handler keeps it for a later click, when the controller's own
  // selection may have moved on.
  const TemplateSelection selection = controller_.selection();

  // Breadcrumb of a child: its parent, then itself.
  const bool child = (selection.slotPath && !selection.slotPath->isEmpty()) ||
                     (selection.childPath && !selection.childPath->isEmpty());
  if (child) {
    auto* crumbs = new QHBoxLayout;
    const std::optional<TemplateComponent> parent = controller_.selectedParentComponent();
    QString parentType;
    if (parent) {
      // Without a parent from the controller, the type is taken from the section's component at
      // the selected index.
      parentType = parent->type;
    } else if (const TemplatePage* page = controller_.data().pages.find(controller_.currentPage())) {
      if (const TemplateSectionData* section = page->sections.find(*selection.section))
        parentType = section->components.at(*selection.component).type;
    }
    auto* parentButton = new QToolButton;
    parentButton->setObjectName(QStringLiteral("templatePropertyParent"));
    parentButton->setAutoRaise(true);
    parentButton->setText(isolatedText(templateLibraryName(controller_, parentType)));
    connect(parentButton, &QToolButton::clicked, this, [this, selection] {
      controller_.selectComponent(*selection.layout, *selection.section, *selection.component);
    });
    crumbs->addWidget(parentButton);
    auto* chevron = new QLabel;
    showReadingChevron(chevron, ReadingWay::ahead, currentTheme().colorScheme.onSurfaceVariant, 14);
    crumbs->addWidget(chevron);
    auto* name = new DataLabel(templateLibraryName(controller_, component.type));
    placeDataTextAtStart(*name);
    crumbs->addWidget(name, 1);
    column->addLayout(crumbs);
  }

  // The slots and how many components each holds.
  if (component.slotsSchema && component.slotsSchema->isObject() && component.slotsSchema->size() > 0) {
    column->addWidget(panelHeading(texts.slots_(), 14));
    for (const QString& key : component.slotsSchema->keys()) {
      auto* line = new QLabel;
      line->setObjectName(QStringLiteral("templatePropertySlotLine"));
      // Slot names come from the template's data; as plain text, any markup in them is shown
      // literally instead of being rendered.
      line->setTextFormat(Qt::PlainText);
      slotLines_.append(line);
      slotKeys_.append(key);
      column->addWidget(line);
    }
    // The lines are created empty; the same function that updates them later gives them their
    // first text.
    fillSlotLines(component);
  }

  // The custom component's toolbar.
  const bool custom = component.type == u"custom";
  if (custom) {
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("templateCustomToolbar"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    // Makes one toolbar button and adds it with stretch 1, so the buttons share the width of the
    // bar. Returned so that the caller can connect it.
    const auto action = [row](LineIcon icon, const QString& name, const QString& label) {
      auto* button = new QToolButton;
      button->setObjectName(name);
      button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      button->setAutoRaise(true);
      button->setIcon(lineIcon(icon, currentTheme().colorScheme.primary, 18));
      button->setText(label);
      button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
      row->addWidget(button, 1);
      return button;
    };
    QToolButton* ai = action(LineIcon::sparkle, QStringLiteral("templateCustomAiEdit"), texts.aiEdit());
    // Without an opener the button is visible but disabled; openAiEdit tests for the opener again
    // by itself.
    ai->setEnabled(hooks_.aiOpener != nullptr);
    connect(ai, &QToolButton::clicked, this, [this] { openAiEdit(); });
    QToolButton* advanced = action(LineIcon::tune, QStringLiteral("templateCustomAdvanced"), texts.advanced());
    connect(advanced, &QToolButton::clicked, this, [this] { openPropsSchemaEditor(); });
    QToolButton* code = action(LineIcon::code, QStringLiteral("templateCustomCodeEditor"), texts.codeEditor());
    connect(code, &QToolButton::clicked, this, [this] { openCodeEditor(); });
    column->addWidget(bar);
  }

  // The title of this instance.
  EditorInputOptions titleOptions;
  // With no title of its own, the instance shows its library name as the hint.
  titleOptions.hint = templateLibraryName(controller_, component.type);
  // An emptied box writes null, so the title is removed and no empty string is stored.
  title_ = new EditorInput(component.title.value_or(QString()), std::move(titleOptions), [this](const QString& text) {
    write(QStringLiteral("title"), text.isEmpty() ? quelva::Json() : quelva::Json(text));
  });
  title_->setObjectName(QStringLiteral("templatePropertyTitle"));
  column->addWidget(new EditorFieldShell(texts.componentTitle(), nullptr, title_));

  // The fields in their groups.
  QStringList simple;
  QStringList complex;
  QStringList shared;
  for (const QString& key : schema.keys()) {
    // Asks the controller's shared definitions, not the merged schema, which no longer tells where
    // a key came from. A key that the component's own schema redefines therefore still lands in
    // the shared group, and a shared object or array is not moved to the complex one.
    if (controller_.schema().sharedComponentsPropsSchema.contains(key))
      shared.append(key);
    else
      (panelIsComplex(schema.value(key)) ? complex : simple).append(key);
  }
  // The keys as displayed: simple, complex, shared.
  groups_ = {simple, complex, shared};
  TemplateFieldHooks fieldHooks;
  fieldHooks.generateCode = hooks_.generateCode;
  fieldHooks.images = hooks_.images;
  fieldHooks.narrow = narrow;
  // The component inputs need the props, the setter and the opener together. The first two are
  // given to every field, so leaving out the opener is what keeps those inputs away from other
  // component types.
  if (custom) fieldHooks.generateComponent = hooks_.aiOpener;
  fieldHooks.writeComponentProp = [this](const QString& key, const quelva::Json& value) { write(key, value); };
  // The lambda for changes takes `key` by value because it outlives this loop; the definition, the
  // value and the hooks are handed over at construction.
  const auto addField = [&](const QString& key) {
    auto* field = new TemplatePropertyField(
        key, schema.value(key), values.value(key), fieldHooks,
        [this, key](const quelva::Json& value) { write(key, value); }, values);
    fields_.append(field);
    column->addWidget(field);
  };
  for (const QString& key : simple) addField(key);
  for (const QString& key : complex) addField(key);
  if (!shared.isEmpty()) {
    // The heading appears only when there are shared props to put under it.
    column->addWidget(panelHeading(texts.sharedProperties(), 14));
    for (const QString& key : shared) addField(key);
  }
  column->addStretch();
  column_->addWidget(content_);
  content_->show();
}

// Gathers the current code, schema and values of a custom component and opens the AI editor with
// them; for other types or without a component it does nothing. The result is written key by key
// through write(), like a change made in a field.
void TemplatePropertyPanel::openAiEdit() {
  if (!hooks_.aiOpener) return;
  QString problem;
  const std::optional<TemplateComponent> component = shownComponent(&problem);
  if (!component || component->type != u"custom") return;
  const quelva::Json values = templatePanelValues(controller_, *component);
  TemplateAiComponentRequest request;
  request.currentCode = component->code;
  request.propsSchema = component->propsSchema && component->propsSchema->isObject() ? *component->propsSchema
                                                                                    : quelva::Json::object();
  request.props = values;
  // The result comes back later, when the panel may be gone; the guarded pointer is then null and
  // the result is dropped.
  QPointer<TemplatePropertyPanel> self(this);
  hooks_.aiOpener->open(this, std::move(request), [self](TemplateAiComponentResult result) {
    if (!self) return;
    applyAiComponentResultThrough([&self](const QString& key, const quelva::Json& value) { self->write(key, value); },
                                  result);
  });
}

// Starts from the component's own schema, then from one among its values, else from an empty
// object. The library's definitions are not offered, since only the component's own schema is
// written back.
void TemplatePropertyPanel::openPropsSchemaEditor() {
  QString problem;
  const std::optional<TemplateComponent> component = shownComponent(&problem);
  if (!component) return;
  const quelva::Json values = templatePanelValues(controller_, *component);
  quelva::Json schema = quelva::Json::object();
  if (component->propsSchema && component->propsSchema->isObject() && component->propsSchema->size() > 0)
    schema = *component->propsSchema;
  else if (values.value(QStringLiteral("propsSchema")).isObject())
    schema = values.value(QStringLiteral("propsSchema"));
  // The lambda captures nothing on purpose: its closure dies when this method returns, while the
  // coroutine is still waiting for the dialog. Parameters are kept in the coroutine's frame, so
  // the panel and the schema must be passed in that way.
  auto run = [](QPointer<TemplatePropertyPanel> panel, quelva::Json start) -> QCoro::Task<void> {
    QCoro::Task<std::optional<quelva::Json>> editing = showPropsSchemaEditorDialog(panel, std::move(start));
    const std::optional<quelva::Json> edited = co_await std::move(editing);
    // Nothing is written if the panel was destroyed while the dialog was open, or if the dialog
    // gave no schema.
    if (panel && edited) panel->write(QStringLiteral("propsSchema"), *edited);
  };
  run(QPointer<TemplatePropertyPanel>(this), std::move(schema));
}

// Works like openPropsSchemaEditor, with a coroutine that takes its data as parameters. A
// component without code opens an empty editor.
void TemplatePropertyPanel::openCodeEditor() {
  QString problem;
  const std::optional<TemplateComponent> component = shownComponent(&problem);
  if (!component) return;
  const bool narrow = window() && window()->width() < 600;
  auto run = [](QPointer<TemplatePropertyPanel> panel, QString code, bool isNarrow) -> QCoro::Task<void> {
    QCoro::Task<std::optional<QString>> editing = showComponentCodeEditorDialog(panel, std::move(code), isNarrow);
    const std::optional<QString> edited = co_await std::move(editing);
    if (!panel || !edited) co_return;
    // Code cleared in the editor is written as null, which removes it; this differs from the
    // dialog giving no result, which changes nothing.
    const quelva::Json value = edited->isEmpty() ? quelva::Json() : quelva::Json(*edited);
    panel->write(QStringLiteral("code"), value);
  };
  run(QPointer<TemplatePropertyPanel>(this), component->code.value_or(QString()), narrow);
}

// ---------------------------------------------------------------------------

TemplateThemePanel::TemplateThemePanel(TemplateEditorController& controller, TemplatePanelHooks hooks, QWidget* parent)
    : QWidget(parent), controller_(controller), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("templateThemePanel"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  connect(&controller_, &TemplateEditorController::changed, this, [this] {
    if (isVisible())
      loadThemeProps();
    else
      stale_ = true;
  });
  loadThemeProps();
  // loadThemeProps returns early while the schema has no theme definitions, so no content exists
  // yet. This gives the panel its heading and the text for no options until a schema arrives.
  if (!content_) layOut(quelva::Json::object());
}

TemplateThemePanel::~TemplateThemePanel() = default;

void TemplateThemePanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (stale_) loadThemeProps();
}

// Takes the template's theme props and fills in the schema's defaults for keys it lacks. Example:
// props {color: red} and a definition radius with default 4 show as {color: red, radius: 4}. The
// defaults go only into themeValues_; the controller's data stays without them until the merchant
// changes something.
void TemplateThemePanel::loadThemeProps() {
  stale_ = false;
  const quelva::Json definitions =
      controller_.rawSchema() ? controller_.rawSchema()->value(QStringLiteral("propsSchema")) : quelva::Json();
  if (!definitions.isObject()) return;
  quelva::Json values = controller_.data().props;
  for (const QString& key : definitions.keys()) {
    // Tests for the key, not for its value, so whatever the template holds under it wins over the
    // default, a false or a 0 included.
    if (values.contains(key)) continue;
    const quelva::Json fallback = definitions.value(key).value(QStringLiteral("default"));
    if (!fallback.isNull()) values.set(key, fallback);
  }
  themeValues_ = values;
  // The definitions alone decide which fields exist, so a change of values never rebuilds the
  // panel.
  const QString shape = definitions.dumpString();
  if (shape != shape_) {
    shape_ = shape;
    layOut(definitions);
    return;
  }
  for (TemplatePropertyField* field : std::as_const(fields_)) field->setValue(themeValues_.value(field->key()));
}

void TemplateThemePanel::updateThemeProperty(const QString& key, const quelva::Json& value) {
  // Mirrored first: the controller's notice then loads the values again, and
  // a removed key shows its default.
  if (value.isNull())
    themeValues_.remove(key);
  else
    themeValues_.set(key, value);
  controller_.updateThemeProperty(key, value);
}

// Also called with an empty object, from the constructor or for a schema that defines no theme
// props; the panel then shows one line of text and no fields.
void TemplateThemePanel::layOut(const quelva::Json& definitions) {
  const bool narrow = window() && window()->width() < 600;
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  fields_.clear();
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("templateThemeContent"));
  auto* column = new QVBoxLayout(content_);
  const int margin = narrow ? 24 : 16;
  column->setContentsMargins(margin, margin, margin, margin);
  column->setSpacing(narrow ? 20 : 16);
  const auto& texts = panelTexts();
  column->addWidget(panelHeading(texts.themeSettings(), narrow ? 20 : 16));
  if (definitions.size() == 0) {
    QLabel* none = panelMutedText(texts.noThemeOptions());
    none->setObjectName(QStringLiteral("templateThemeEmpty"));
    column->addWidget(none);
  } else {
    QLabel* subtitle = panelMutedText(texts.themeDescription());
    QFont small = subtitle->font();
    small.setPixelSize(12);
    subtitle->setFont(small);
    column->addWidget(subtitle);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    TemplateFieldHooks hooks;
    hooks.generateCode = hooks_.generateCode;
    hooks.images = hooks_.images;
    hooks.narrow = narrow;
    for (const QString& key : definitions.keys()) {
      // The value shown may be a default filled in by loadThemeProps, so themeValues_ must be set
      // before this runs.
      auto* field = new TemplatePropertyField(key, definitions.value(key), themeValues_.value(key), hooks,
                                              [this, key](const quelva::Json& value) { updateThemeProperty(key, value); });
      // A key the template lacks shows its default; a change back removes it again.
      field->setValueAsRead(controller_.data().props.value(key));
      fields_.append(field);
      column->addWidget(field);
    }
  }
  column->addStretch();
  column_->addWidget(content_);
  content_->show();
}

// ---------------------------------------------------------------------------

SchemaPropsForm::SchemaPropsForm(quelva::Json definitions, const quelva::Json& values,
                                 std::function<void(const QString&, const quelva::Json&)> onChanged, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("schemaPropsForm"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  // One callback shared by all the fields, which keep it alive through their own lambdas. It may
  // be empty, which is why each call tests it first.
  auto changed = std::make_shared<std::function<void(const QString&, const quelva::Json&)>>(std::move(onChanged));
  // Only the width is set: fields in this form have no code generator, component opener or image
  // services from their host.
  TemplateFieldHooks hooks;
  hooks.narrow = window() && window()->width() < 600;
  for (const QString& key : templateFormOrder(definitions)) {
    auto* field = new TemplatePropertyField(key, definitions.value(key), values.value(key), hooks,
                                            [changed, key](const quelva::Json& value) {
                                              if (*changed) (*changed)(key, value);
                                            });
    fields_.append(field);
    column->addWidget(field);
  }
}

// Updates the fields in place, so the caret stays. The set of fields is fixed by the definitions
// given at construction; keys in `values` without a field are ignored.
void SchemaPropsForm::setValues(const quelva::Json& values) {
  for (TemplatePropertyField* field : std::as_const(fields_)) field->setValue(values.value(field->key()));
}

}  // namespace ravureda

#include "moc_property_panel.cpp"
