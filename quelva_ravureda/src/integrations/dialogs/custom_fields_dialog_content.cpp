/*
 * Keeps a working list of custom fields and edits it through a panel with a switch, a list of rows
 * and an add or edit dialog. A field passes through the dialog as a CustomFieldDraft:
 * customFieldDraftOf fills the form from a stored field, and on submit newCustomField or
 * editedCustomField turns the draft back into a field. The result goes into fields_ and renderList
 * draws the rows again, so a row's position is the index its edit and delete actions refer to.
 * integration() builds a record from the working state at the moment it is called.
 */
#include "quelva_ravureda/src/integrations/dialogs/custom_fields_dialog_content.h"

#include "quelva/core/client_id.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/dialogs/integration_form_rows.h"
#include "quelva_ravureda/src/store_settings/sections/settings_row_list.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {
namespace {

// Looked up again on each call, so a text binding that calls it after a change of language gets
// the new words. Callers below wrap it in lambdas rather than hold on to the reference.
const auto& customFieldsTexts() { return LocaleSettings::instance().currentTranslations().app().integrations().customFields(); }

// Whole numbers only, blanks around them allowed; anything else is absent.
std::optional<qint64> customFieldCount(const QString& text) {
  // The flag is needed because toLongLong also returns 0 on failure. " 12 " gives 12 and "0" gives
  // 0, while "", "1.5" and a number too large for 64 bits are absent.
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// Turns an empty text into an absent value, the reverse of value_or(QString()) in
// customFieldDraftOf. The text is not trimmed, so a single blank counts as a value.
std::optional<QString> customFieldText(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// Writes just what the dialog can edit. The id, order and active flag are left alone, which is
// what lets adding and editing share this step: newCustomField sets those three itself,
// editedCustomField keeps the ones already there.
void applyCustomFieldDraft(quelva::CustomField& field, const CustomFieldDraft& draft) {
  field.label = draft.name;
  field.type = draft.type;
  field.required = draft.required;
  field.multiple = draft.multiple;
  field.minCount = customFieldCount(draft.minCount);
  field.maxCount = customFieldCount(draft.maxCount);
  field.placeholder = customFieldText(draft.placeholder);
  field.helpText = customFieldText(draft.helpText);
  field.regexPattern = customFieldText(draft.pattern);
}

// Fixes the order of the entries in the dialog's type picker. A type left out of this list could
// not be picked, and editing a field of that type would open with no entry selected, since
// findData would return -1.
const QList<quelva::CustomFieldType>& allCustomFieldTypes() {
  using T = quelva::CustomFieldType;
  static const QList<T> types{T::text,     T::phone,     T::email,     T::image,     T::file,         T::date,
                              T::time,     T::datetime,  T::timerange, T::daterange, T::datetimerange};
  return types;
}

}  // namespace

// Absent values become empty texts, so an untouched form gives them back as absent: a minimum of 5
// becomes "5" and is read as 5 again, no minimum becomes "" and stays none. A placeholder, help
// text or pattern stored as an empty string also comes back as absent.
CustomFieldDraft customFieldDraftOf(const quelva::CustomField& field) {
  CustomFieldDraft draft;
  draft.name = field.label;
  draft.type = field.type;
  draft.required = field.required;
  draft.multiple = field.multiple;
  draft.minCount = field.minCount ? QString::number(*field.minCount) : QString();
  draft.maxCount = field.maxCount ? QString::number(*field.maxCount) : QString();
  draft.placeholder = field.placeholder.value_or(QString());
  draft.helpText = field.helpText.value_or(QString());
  draft.pattern = field.regexPattern.value_or(QString());
  return draft;
}

// The caller supplies the id and the order, as the draft carries neither; a new field always
// starts active.
quelva::CustomField newCustomField(const CustomFieldDraft& draft, QString id, qint64 order) {
  quelva::CustomField field;
  field.id = std::move(id);
  applyCustomFieldDraft(field, draft);
  field.order = order;
  field.active = true;
  return field;
}

// Works on its own copy of the field, so the caller's list is unchanged until the result is put
// back with replaceField.
quelva::CustomField editedCustomField(quelva::CustomField field, const CustomFieldDraft& draft) {
  applyCustomFieldDraft(field, draft);
  return field;
}

QString customFieldTypeName(quelva::CustomFieldType type) {
  const auto& types = customFieldsTexts().types();
  using T = quelva::CustomFieldType;
  // There is no default branch, so compilers that check enum switches can point out a type added
  // without a name. A value outside the enum falls through to the empty string.
  switch (type) {
    case T::text: return types.plainText();
    case T::phone: return types.phone();
    case T::email: return types.email();
    case T::image: return types.image();
    case T::file: return types.file();
    case T::date: return types.date();
    case T::time: return types.time();
    case T::datetime: return types.datetime();
    case T::timerange: return types.timerange();
    case T::daterange: return types.daterange();
    case T::datetimerange: return types.datetimerange();
  }
  return {};
}

// Used both for the list rows and for the entries of the type picker, so the two show the same
// icon. Some types share one, such as a date and a date range; the name beside it tells them
// apart.
LineIcon customFieldTypeIcon(quelva::CustomFieldType type) {
  using T = quelva::CustomFieldType;
  switch (type) {
    case T::text: return LineIcon::textFields;
    case T::phone: return LineIcon::phone;
    case T::email: return LineIcon::mail;
    case T::image: return LineIcon::image;
    case T::file: return LineIcon::file;
    case T::date:
    case T::daterange: return LineIcon::calendar;
    case T::time:
    case T::timerange: return LineIcon::refresh;  // a turning arrow: time passing
    case T::datetime:
    case T::datetimerange: return LineIcon::archive;
  }
  return LineIcon::textFields;
}

CustomFieldsDialogContent::CustomFieldsDialogContent(const std::optional<quelva::CustomFieldsIntegration>& integration,
                                                     QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("customFieldsDialogContent"));
  // A copy: edits stay in this panel until someone reads integration(). Without a record the list
  // starts empty.
  if (integration) fields_ = integration->fields;
  // Every text follows a change of language; the list is drawn again from
  // the working fields.
  const auto words = []() -> const auto& { return customFieldsTexts().content(); };
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(12));

  active_ = new ToggleSwitch;
  active_->setObjectName(QStringLiteral("customFieldsActive"));
  // With no record yet the switch starts on; an existing record keeps its own state.
  active_->setChecked(integration ? integration->active : true);
  column->addWidget(
      integrationSwitchRow(active_, [words] { return words().enable(); }, [words] { return words().enableNote(); }));
  auto* divider = new QFrame;
  divider->setFixedHeight(1);
  divider->setStyleSheet(QStringLiteral("background:%1;").arg(cssColor(theme.roles.divider)));
  column->addWidget(divider);

  empty_ = integrationTextLine([words] { return words().empty(); }, theme.textTheme.bodyMedium, theme.roles.mutedText);
  empty_->setObjectName(QStringLiteral("customFieldsEmpty"));
  QFont italic = empty_->font();
  italic.setItalic(true);
  empty_->setFont(italic);
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setContentsMargins(0, scale.px(16), 0, scale.px(16));
  column->addWidget(empty_);
  list_ = new SettingsRowList;
  list_->setObjectName(QStringLiteral("customFieldsList"));
  // The row number is used directly as an index into fields_, which holds because renderList makes
  // one row per field in the same order. The action names must match the ids given there, or a
  // press does nothing.
  connect(list_, &SettingsRowList::actionPressed, this, [this](int row, const QString& action) {
    if (action == u"edit") showFieldDialog(row);
    else if (action == u"delete") removeField(row);
  });
  column->addWidget(list_);

  auto* add = new QPushButton(lineIcon(LineIcon::add, theme.colorScheme.primary, scale.px(20)), QString());
  add->setObjectName(QStringLiteral("customFieldsAdd"));
  setThemeRole(add, ThemeRole::outlinedButton);
  add->setMinimumHeight(scale.px(40));
  // The lambda takes no argument, so the button's checked flag is dropped and the index stays
  // empty, which means a new field.
  connect(add, &QPushButton::clicked, this, [this] { showFieldDialog(); });
  column->addWidget(add);
  column->addStretch(1);
  bindTexts(this, [this, add, words] {
    // The button was made without a caption and the rows have not been drawn above, so both depend
    // on this binding. It has to come after empty_ and list_ are created, because renderList uses
    // them.
    add->setText(words().addField());
    renderList();
  });
}

// Takes the fields with every change made so far and the switch as it stands now. It changes
// nothing here, so it can be called repeatedly.
quelva::CustomFieldsIntegration CustomFieldsDialogContent::integration() const {
  quelva::CustomFieldsIntegration record;
  record.fields = fields_;
  record.active = active_->isChecked();
  return record;
}

// Rebuilds all rows from fields_ and must run after each change to it, because the rows are
// identified by position. After the second of three fields is removed, the old third one has to
// answer to index 1 instead of 2.
void CustomFieldsDialogContent::renderList() {
  const auto& texts = customFieldsTexts().content();
  const auto& general = LocaleSettings::instance().currentTranslations().app().general();
  QList<SettingsListRow> rows;
  rows.reserve(fields_.size());
  const QList<SettingsRowAction> actions{{QStringLiteral("edit"), LineIcon::edit, general.edit(), QString()},
                                         {QStringLiteral("delete"), LineIcon::trash, general.delete_(), QString()}};
  for (qsizetype i = 0; i < fields_.size(); ++i) {
    const quelva::CustomField& field = fields_.at(i);
    QString subtitle = customFieldTypeName(field.type);
    // The marks are joined on directly, required before multiple, so any space or separator has to
    // be part of the translated text.
    if (field.required) subtitle += texts.requiredMark();
    if (field.multiple) subtitle += texts.multipleMark();
    rows.append({QString::number(i), customFieldTypeIcon(field.type), field.label, subtitle, actions});
  }
  list_->setRows(std::move(rows));
  // Exactly one of the two shows: the note when there are no fields, the list otherwise.
  empty_->setVisible(fields_.isEmpty());
  list_->setVisible(!fields_.isEmpty());
}

void CustomFieldsDialogContent::addField(quelva::CustomField field) {
  fields_.append(std::move(field));
  renderList();
}

// An index outside the list is ignored without a redraw. The whole field is replaced, so the
// caller passes a complete one, as editedCustomField returns, and not just the changed parts.
void CustomFieldsDialogContent::replaceField(int index, quelva::CustomField field) {
  if (index < 0 || index >= fields_.size()) return;
  fields_[index] = std::move(field);
  renderList();
}

// The other fields keep their order values.
void CustomFieldsDialogContent::removeField(int index) {
  // Checked first because removeAt requires a valid index; with two fields, 0 and 1 pass while -1
  // and 2 are ignored.
  if (index < 0 || index >= fields_.size()) return;
  fields_.removeAt(index);
  renderList();
}

// Without an index it opens the form for a new field, with one it edits the field at that
// position; an index outside the list opens nothing and returns null. The dialog is only shown,
// not waited for, so the caller gets it back before anything is submitted and the change arrives
// later through onSubmit.
FormDialog* CustomFieldsDialogContent::showFieldDialog(std::optional<int> index) {
  if (index && (*index < 0 || *index >= fields_.size())) return nullptr;
  const bool editing = index.has_value();
  // A snapshot taken at opening: the form is filled from this copy and not from the live list.
  const CustomFieldDraft start = editing ? customFieldDraftOf(fields_.at(*index)) : CustomFieldDraft{};
  // The add dialog's id is taken when it opens.
  const QString newId = editing ? QString() : quelva::makeClientId();
  // The form's widgets, filled in by the builder and read by onSubmit. Both lambdas outlive this
  // function, so they share one instance through the shared pointer, and each QPointer turns null
  // if its widget is destroyed.
  struct Fields {
    QPointer<FormTextField> name, minCount, maxCount, placeholder, helpText, pattern;
    QPointer<QComboBox> type;
    QPointer<ToggleSwitch> required, multiple;
    QPointer<QWidget> counts, patternRow;
  };
  auto fields = std::make_shared<Fields>();
  FormDialog::Options options;
  options.form.title = FormText([editing] {
    const auto& texts = customFieldsTexts().fieldDialog();
    return editing ? texts.editTitle() : texts.addTitle();
  });
  // Captures copies, never this function's locals by reference, since the dialog may call it after
  // showFieldDialog has returned.
  options.form.builder = [fields, start, editing](FormKey& key) -> QWidget* {
    // The captions, notes and type names follow a change of language; the
    // fields keep what was typed and the type its choice.
    const auto t = []() -> const auto& { return customFieldsTexts().fieldDialog(); };
    const UiScale& scale = UiScale::instance();
    const Theme& theme = currentTheme();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(scale.px(12));
    // A caption worded by `label` on every change of language.
    const auto textField = [&key](Wording label, const QString& name, const QString& text,
                                  FormTextField::Validator validator = {}) {
      // Created with an empty caption, which the binding below supplies. The same name goes to the
      // form field and to the object name.
      auto* field = new FormTextField(key, QString(), name, std::move(validator));
      field->setObjectName(name);
      field->edit()->setText(text);
      bindTexts(field, [field, label = std::move(label)] { field->setLabel(label()); });
      return field;
    };
    // The one text field given a validator: a name is required and may have at most 32 characters.
    fields->name = textField([t] { return t().name(); }, QStringLiteral("customFieldName"), start.name,
                             fieldValidator({requiredCheck(), maxLengthCheck(32)}));
    column->addWidget(fields->name);

    column->addWidget(
        integrationTextLine([t] { return t().type(); }, theme.textTheme.labelMedium, theme.colorScheme.onSurface));
    fields->type = new QComboBox;
    fields->type->setObjectName(QStringLiteral("customFieldType"));
    // Entries go in without a caption and carry their type as item data. That number, not the
    // position or the text, is what is read back on submit.
    for (quelva::CustomFieldType type : allCustomFieldTypes())
      fields->type->addItem(lineIcon(customFieldTypeIcon(type), theme.colorScheme.onSurface, scale.px(18)), QString(),
                            static_cast<int>(type));
    // Chosen before the change handler is connected further down, so the pattern row's first
    // visibility is set separately.
    fields->type->setCurrentIndex(fields->type->findData(static_cast<int>(start.type)));
    // Each entry renamed where it stands, so the choice stays with its type.
    bindTexts(fields->type, [combo = fields->type.data()] {
      for (int i = 0; i < combo->count(); ++i)
        combo->setItemText(i, customFieldTypeName(static_cast<quelva::CustomFieldType>(combo->itemData(i).toInt())));
    });
    column->addWidget(fields->type);

    // The edit dialog's switches go without their notes.
    const auto note = [editing](Wording text) { return editing ? Wording() : std::move(text); };
    fields->required = new ToggleSwitch;
    fields->required->setObjectName(QStringLiteral("customFieldRequired"));
    fields->required->setChecked(start.required);
    column->addWidget(integrationSwitchRow(fields->required, [t] { return t().required(); },
                                           note([t] { return t().requiredNote(); })));
    fields->multiple = new ToggleSwitch;
    fields->multiple->setObjectName(QStringLiteral("customFieldMultiple"));
    fields->multiple->setChecked(start.multiple);
    column->addWidget(integrationSwitchRow(fields->multiple, [t] { return t().multiple(); },
                                           note([t] { return t().multipleNote(); })));

    // Hidden rows keep what they hold; it is saved all the same.
    fields->counts = new QWidget;
    auto* counts = new QHBoxLayout(fields->counts);
    counts->setContentsMargins(0, 0, 0, 0);
    counts->setSpacing(scale.px(12));
    fields->minCount = textField([t] { return t().minimum(); }, QStringLiteral("customFieldMin"), start.minCount);
    fields->maxCount = textField([t] { return t().maximum(); }, QStringLiteral("customFieldMax"), start.maxCount);
    // The digits hint only steers on-screen keyboards; other characters can still be typed, and
    // customFieldCount treats such a text as no count when the draft is applied.
    for (FormTextField* count : {fields->minCount.data(), fields->maxCount.data()}) {
      count->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
      counts->addWidget(count, 1);
    }
    // Set by hand from the starting draft, as the toggled signal only reports later changes.
    fields->counts->setVisible(start.multiple);
    column->addWidget(fields->counts);

    fields->placeholder = textField([t, editing] { return editing ? t().placeholder() : t().placeholderOptional(); },
                                    QStringLiteral("customFieldPlaceholder"), start.placeholder);
    column->addWidget(fields->placeholder);
    fields->helpText = textField([t, editing] { return editing ? t().helpText() : t().helpTextOptional(); },
                                 QStringLiteral("customFieldHelpText"), start.helpText);
    column->addWidget(fields->helpText);
    fields->patternRow = new QWidget;
    auto* patternColumn = new QVBoxLayout(fields->patternRow);
    patternColumn->setContentsMargins(0, 0, 0, 0);
    patternColumn->setSpacing(scale.px(2));
    fields->pattern = textField([t, editing] { return editing ? t().pattern() : t().patternOptional(); },
                                QStringLiteral("customFieldPattern"), start.pattern);
    patternColumn->addWidget(fields->pattern);
    // The example is shown for a new field only, like the switch notes.
    if (!editing) patternColumn->addWidget(integrationFormNote([t] { return t().patternExample(); }));
    fields->patternRow->setVisible(start.type == quelva::CustomFieldType::text);
    column->addWidget(fields->patternRow);

    // Using body as the context object ends the connection when the form is destroyed.
    QObject::connect(fields->multiple.data(), &ToggleSwitch::toggled, body, [fields](bool on) {
      if (fields->counts) fields->counts->setVisible(on);
    });
    // Ignores the index it is sent and compares the item data, because an entry's position need
    // not equal its enum value.
    QObject::connect(fields->type.data(), &QComboBox::currentIndexChanged, body, [fields](int) {
      if (fields->type && fields->patternRow)
        fields->patternRow->setVisible(fields->type->currentData().toInt() ==
                                       static_cast<int>(quelva::CustomFieldType::text));
    });
    return body;
  };
  // Lets the submit handler notice that the panel has been destroyed, where a captured this would
  // dangle.
  const QPointer<CustomFieldsDialogContent> self(this);
  // Nothing is awaited here, so the body runs through in one go. A co_await added to it would need
  // the closure to outlive the wait, because a lambda coroutine reads its captures through the
  // closure object.
  options.form.onSubmit = [self, fields, index, newId]() -> QCoro::Task<QVariant> {
    // An edit whose panel is gone, or whose position has dropped off the end of the list, finishes
    // with the same result as a saved one but stores nothing.
    if (index && (!self || *index >= self->fields_.size())) co_return QVariant(true);
    if (self && fields->name && fields->type && fields->required && fields->multiple) {
      CustomFieldDraft draft;
      draft.name = fields->name->text();
      draft.type = static_cast<quelva::CustomFieldType>(fields->type->currentData().toInt());
      draft.required = fields->required->isChecked();
      draft.multiple = fields->multiple->isChecked();
      draft.minCount = fields->minCount->text();
      draft.maxCount = fields->maxCount->text();
      draft.placeholder = fields->placeholder->text();
      draft.helpText = fields->helpText->text();
      draft.pattern = fields->pattern->text();
      // The edit starts from the field as the list holds it now, which preserves its id, order and
      // active flag. An added field takes the current size as its order: with two fields in the
      // list it gets 2.
      if (index) self->replaceField(*index, editedCustomField(self->fields_.at(*index), draft));
      else self->addField(newCustomField(draft, newId, self->fields_.size()));
    }
    co_return QVariant(true);
  };
  // The dialog is a child of this panel, so it is destroyed with it at the latest. The options,
  // moved in, carry the lambdas and with them the shared Fields.
  auto* dialog = new FormDialog(this, std::move(options));
  dialog->setObjectName(editing ? QStringLiteral("customFieldEditDialog") : QStringLiteral("customFieldAddDialog"));
  dialog->show();
  return dialog;
}

}  // namespace ravureda

#include "moc_custom_fields_dialog_content.cpp"
