/*
 * Runs a row of filter controls over a list: an optional select-all box, a menu button and a chip
 * for each active or pinned filter. A choice in the menu or on a chip leads to a dialog or
 * straight to a DynamicFilter, which goes to the manager; the manager reports the new active list,
 * and the row is drawn again from it. Queries, pins and saved filters leave through the callbacks
 * in the parameters, and the owner answers with setParams. Dialogs do not block, so their handlers
 * look things up again by key or id instead of keeping pointers into the parameters.
 */
#include "quelva_ravureda/src/widgets/filter/resource_filter.h"

#include "quelva_ravureda/i18n/bind_texts.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_resource_filter.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/filter/date_picker_sheet.h"
#include "quelva_ravureda/src/widgets/filter/smart_filter_bar.h"
#include "quelva_ravureda/src/widgets/filter_builder/filter_builder.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva/core/json_raw.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace ravureda {

namespace {

// Asked for at each use, so texts follow the current language.
const auto& resourceFilterTexts() { return LocaleSettings::instance().currentTranslations().resourceFilter(); }

// The prefix of a filter's id tells its kind: editFilter and reactivate choose their path by it.
// Pinned entries carry these ids too, so after a change of prefix older entries would no longer
// match.
const QString kFieldPrefix = QStringLiteral("filterator_");
const QString kAdvancedPrefix = QStringLiteral("advanced_");
const QString kSavedPrefix = QStringLiteral("saved_");

// A string is returned as it is and another value as its JSON text, so the number 5 gives "5". A
// null value gives nullopt, which callers can tell from an empty string.
std::optional<QString> resourceEntryText(const quelva::Json& entry, const QString& key) {
  const quelva::Json value = entry.value(key);
  if (value.isNull()) return std::nullopt;
  return value.isString() ? value.toString() : value.dumpString();
}

// Elements that are not strings become their JSON text, as in resourceEntryText. An empty array
// gives an empty list, and only something other than an array gives nullopt.
std::optional<QStringList> resourceEntryTexts(const quelva::Json& entry) {
  const quelva::Json values = entry.value(QStringLiteral("values"));
  if (!values.isArray()) return std::nullopt;
  QStringList out;
  for (qsizetype i = 0; i < values.size(); ++i) {
    const quelva::Json element = values.at(i);
    out.append(element.isString() ? element.toString() : element.dumpString());
  }
  return out;
}

// Absent icon, value and values are written as JSON null, which resourceEntryText and
// resourceEntryTexts read back as nullopt. The action is not written, since it holds callbacks;
// rebuild makes a new one for a reminder.
quelva::Json resourcePinnedEntry(const DynamicFilter& filter) {
  quelva::Json entry = quelva::Json::object();
  entry.set(QStringLiteral("id"), filter.id);
  entry.set(QStringLiteral("label"), filter.label);
  entry.set(QStringLiteral("icon"), filter.icon ? quelva::Json(*filter.icon) : quelva::Json());
  entry.set(QStringLiteral("value"), filter.value ? quelva::Json(*filter.value) : quelva::Json());
  quelva::Json values;
  if (filter.values) {
    values = quelva::Json::array();
    for (const auto& text : *filter.values) values.append(text);
  }
  entry.set(QStringLiteral("values"), values);
  return entry;
}

// A small dialog of the bar: a title over a column the caller fills, and a
// row of buttons; it deletes itself when closed.
QDialog* resourceFilterDialog(QWidget* parent, const QString& objectName, const QString& title, QVBoxLayout*& body) {
  auto* dialog = new QDialog(parent);
  dialog->setObjectName(objectName);
  // Callers open the dialog without blocking and keep no pointer to it, so closing has to free it.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(title);
  auto* column = new QVBoxLayout(dialog);
  auto* heading = new QLabel(title, dialog);
  QFont font = heading->font();
  font.setBold(true);
  heading->setFont(font);
  column->addWidget(heading);
  // The inner layout is handed back through the reference, so whatever the caller adds stands
  // below the heading.
  body = new QVBoxLayout;
  column->addLayout(body);
  return dialog;
}

QPushButton* resourceDialogButton(QDialog* dialog, QHBoxLayout* bar, const QString& text, const QString& objectName) {
  auto* button = new QPushButton(text, dialog);
  button->setObjectName(objectName);
  setThemeRole(button, ThemeRole::textButton);
  bar->addWidget(button);
  return button;
}

// Calls a copy of a list's callback: the list usually hands the bar new
// parameters from inside it, which replaces the callback under way.
template <typename Callback, typename... Args>
void callResourceListBack(const Callback& callback, Args&&... args) {
  if (!callback) return;
  const Callback copy = callback;
  copy(std::forward<Args>(args)...);
}

}  // namespace

QString resourceFilterDateText(const QDateTime& local) {
  return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// Reads one group and, by calling itself, the groups nested in it. An unusable part at any depth
// throws std::invalid_argument out of the whole call, so a caller gets the complete tree or
// nothing.
std::shared_ptr<const filterator::ApiQueryFilteringGroup> resourceFilteringFromJson(const quelva::Json& json) {
  if (!json.isObject()) throw std::invalid_argument("Invalid filtering JSON");
  const quelva::Json condition = json.value(QStringLiteral("condition"));
  // A missing or null condition counts as "and". Anything else that is not the text "and" makes
  // the group an "or" group.
  const bool isAnd = condition.isNull() || (condition.isString() && condition.toString() == QStringLiteral("and"));
  filterator::FilterList filters;
  const quelva::Json filterList = json.value(QStringLiteral("filters"));
  // The array check in the loop condition makes a missing or malformed list count as empty instead
  // of as an error.
  for (qsizetype i = 0; i < filterList.size() && filterList.isArray(); ++i) {
    const quelva::Json element = filterList.at(i);
    const auto operation = filterator::queryOperationFromName(element.value(QStringLiteral("operation")).isString()
                                                                  ? element.value(QStringLiteral("operation")).toString()
                                                                  : QString());
    // An operation that is missing, is not a string or has an unknown name ends the parse, so the
    // filter is not silently dropped and the query widened.
    if (!operation) throw std::invalid_argument("Invalid filtering JSON");
    std::optional<filterator::JsonValue> value;
    // Presence is tested instead of null, so a filter that compares with an explicit null keeps
    // its value and differs from one that has none.
    if (element.contains(QStringLiteral("value"))) value = element.value(QStringLiteral("value")).raw();
    std::optional<QList<filterator::JsonValue>> values;
    const quelva::Json list = element.value(QStringLiteral("values"));
    if (list.isArray()) {
      values.emplace();
      for (qsizetype j = 0; j < list.size(); ++j) values->append(list.at(j).raw());
    }
    const quelva::Json fieldName = element.value(QStringLiteral("field"));
    filters.append(std::make_shared<filterator::ApiQueryFilter>(fieldName.isString() ? fieldName.toString() : QString(),
                                                                *operation, std::move(value), std::move(values)));
  }
  filterator::GroupList groups;
  const quelva::Json groupList = json.value(QStringLiteral("groups"));
  for (qsizetype i = 0; i < groupList.size() && groupList.isArray(); ++i)
    groups.append(resourceFilteringFromJson(groupList.at(i)));
  return std::make_shared<filterator::ApiQueryFilteringGroup>(
      isAnd ? filterator::FilterConditionType::and_ : filterator::FilterConditionType::or_, std::move(filters),
      std::move(groups));
}

// The callback for the manager's queries is copied from the first parameters into
// startQueryAction_, and setParams leaves that copy alone. Advanced and saved filters instead use
// the callback in params_ at the time they are applied.
ResourceFilter::ResourceFilter(ResourceFilterParams params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), startQueryAction_(params_.onFilteratorChanged) {
  setObjectName(QStringLiteral("resourceFilter"));
  row_ = makeFilterBarRow(this);
  row_->setSpacing(UiScale::instance().px(4));

  // params_ has to be filled before this, because buildActions reads the fields, custom filters
  // and saved filters from it. The first callback is the one place here that sets activeFilters_,
  // so the row shows what the manager last reported.
  manager_ = std::make_unique<DynamicFilterManager>(
      buildActions(),
      [this](const QList<DynamicFilterRef>& filters) {
        activeFilters_ = filters;
        rebuild();
      },
      [this](const std::optional<filterator::ApiQuery>& query) { callResourceListBack(startQueryAction_, query); });
  if (params_.controller)
    controllerConnection_ = connect(params_.controller, &BlocBase::stateChanged, this, &ResourceFilter::rebuild);
  // The row's texts and colours are set as it is built.
  onLanguageChange(this, [this] { rebuild(); });
  onThemeChanged(this, [this] { rebuild(); });
  rebuild();
}

void ResourceFilter::setParams(ResourceFilterParams params) {
  // Both comparisons need the old parameters and must come before the move below overwrites them.
  const bool savedChanged = params.savedFilters != params_.savedFilters;
  const bool controllerChanged = params.controller != params_.controller;
  params_ = std::move(params);
  if (controllerChanged) {
    // Without this the previous controller would go on redrawing the row.
    disconnect(controllerConnection_);
    if (params_.controller)
      controllerConnection_ = connect(params_.controller, &BlocBase::stateChanged, this, &ResourceFilter::rebuild);
  }
  if (savedChanged) manager_->setActions(buildActions());
  rebuild();
}

// Orders the menu as custom filters, fields, a divider and the advanced filter. Saved filters
// follow behind a second divider, which is left out when there are none. The callbacks capture a
// key or a copy, because setParams can replace the lists walked here before an entry is chosen.
QList<DynamicFilterAction> ResourceFilter::buildActions() {
  const auto& t = resourceFilterTexts();
  QList<DynamicFilterAction> actions;
  for (const auto& custom : params_.customFilters)
    actions.append(FilterActionFactory::createCustomAction(custom.iconKey, custom.label,
                                                           [this, key = custom.key] { openCustomFilter(key); }));
  for (const auto& config : params_.fields) actions.append(fieldAction(config));
  actions.append(DynamicFilterAction::divider());
  actions.append(FilterActionFactory::createCustomAction(QStringLiteral("tune"), t.advancedFilter(),
                                                         [this] { showAdvancedFilter(); }));
  if (!params_.savedFilters.isEmpty()) {
    actions.append(DynamicFilterAction::divider());
    for (const auto& saved : params_.savedFilters)
      actions.append(FilterActionFactory::createCustomAction(QStringLiteral("bookmark"), saved.name(),
                                                             [this, saved] { loadSavedFilter(saved); }));
  }
  return actions;
}

// The field's type decides what its entry does: a select field opens a submenu of its options, a
// date field one of three shortcuts and the picker, and other types open a dialog.
DynamicFilterAction ResourceFilter::fieldAction(const FilterFieldConfig& config) {
  const auto& t = resourceFilterTexts();
  DynamicFilterAction action;
  action.label = config.label;
  // Only the key is captured below. The configuration is looked up again when the entry is chosen,
  // and a field that has gone by then does nothing.
  const QString key = config.field;
  switch (config.type) {
    case FilterFieldType::select: {
      QList<DynamicFilterAction> options;
      // A select field without options gets an empty submenu.
      for (const auto& option : config.options.value_or(QList<FilterFieldOption>{}))
        options.append({.label = option.label, .onTap = [this, key, value = option.value] { applyFilter(key, value); }});
      action.children = options;
      break;
    }
    case FilterFieldType::boolean:
      action.onTap = [this, key] {
        if (const auto* f = field(key)) showBooleanDialog(*f);
      };
      break;
    case FilterFieldType::date:
    case FilterFieldType::dateTime:
      action.children = QList<DynamicFilterAction>{
          {.label = t.today(), .onTap = [this, key] { applyDateShortcut(key, DatePresetKind::today); }},
          {.label = t.thisWeek(), .onTap = [this, key] { applyDateShortcut(key, DatePresetKind::thisWeek); }},
          {.label = t.thisMonth(), .onTap = [this, key] { applyDateShortcut(key, DatePresetKind::thisMonth); }},
          {.label = t.customDate(), .onTap = [this, key] {
             if (const auto* f = field(key)) showCustomDatePicker(*f);
           }}};
      break;
    default:
      action.onTap = [this, key] {
        if (const auto* f = field(key)) showTextInput(*f);
      };
  }
  return action;
}

// The pointer leads into params_.fields and is valid only until setParams replaces them. Use it at
// once, and let a callback that runs later keep the key instead.
const FilterFieldConfig* ResourceFilter::field(const QString& key) const {
  for (const auto& config : params_.fields)
    if (config.field == key) return &config;
  return nullptr;
}

// Looks in the pinned entries given by the owner, not in the active filters, so a filter applied
// anew can take over the pin its id already had. An entry whose id is not a string matches
// nothing.
bool ResourceFilter::isPinned(const QString& id) const {
  return std::any_of(params_.pinnedFilters.begin(), params_.pinnedFilters.end(), [&](const quelva::Json& entry) {
    return entry.value(QStringLiteral("id")).isString() && entry.value(QStringLiteral("id")).toString() == id;
  });
}

qsizetype ResourceFilter::activeIndex(const QString& id) const {
  for (qsizetype i = 0; i < activeFilters_.size(); ++i)
    if (activeFilters_[i]->id == id) return i;
  return -1;
}

// Keeps one filter for each id: a second value for the same field replaces the first instead of
// standing beside it. The filter's id must be final before this call.
void ResourceFilter::putFilter(DynamicFilterRef filter) {
  const qsizetype index = activeIndex(filter->id);
  if (index >= 0)
    manager_->updateFilter(activeFilters_[index], std::move(filter));
  else
    manager_->addFilter(std::move(filter));
}

// Turns a chosen value into the field's filter and hands it to putFilter. It is also the way back
// in for a value chosen on the chip and for a pinned reminder, so a key that is no longer
// configured must be tolerated; it changes nothing.
void ResourceFilter::applyFilter(const QString& key, const QString& text,
                                 std::optional<std::pair<QString, QString>> range) {
  const FilterFieldConfig* config = field(key);
  if (!config) return;
  auto filter = std::make_shared<DynamicFilter>();
  // The id depends on the field alone, not on the value. For the key "status" it is
  // "filterator_status" whichever option is chosen, which is what lets putFilter find the earlier
  // one.
  filter->id = kFieldPrefix + key;
  filter->label = config->label;
  filter->value = text;
  filter->range = std::move(range);
  filter->action.label = config->label;
  filter->action.onValueSelected = [this, key](const QString& value) { applyFilter(key, value); };
  if (config->options && !config->options->isEmpty()) {
    QStringList values;
    // The options' values are listed here, not their labels, because onValueSelected passes what
    // it receives on to applyFilter as the value.
    for (const auto& option : *config->options) values.append(option.value);
    filter->action.availableValues = values;
  }
  // The filter is a new object, so without this a change of value would lose the pin.
  filter->isPinned = isPinned(filter->id);
  putFilter(std::move(filter));
}

void ResourceFilter::applyDateShortcut(const QString& key, DatePresetKind kind) {
  // A shortcut names whole days, through the end of today: a record made at
  // any moment of them matches, not only one made at midnight.
  const QDateTime now = localNow();
  // Only the start of the preset is used; the end is the end of today for each shortcut, also for
  // the week and the month.
  const QDateTime start = datePresetRange(kind, now).first;
  const QDateTime endOfToday(now.date(), QTime(23, 59, 59));
  applyDateRange(key, {start, endOfToday});
}

// Passes the range on as text with its end moved to the next full second. Fractions are dropped
// first, so an end of 23:59:59 becomes 00:00:00.000 of the following day, and 10:30:15.500 becomes
// 10:30:16.000.
void ResourceFilter::applyDateRange(const QString& key, const std::pair<QDateTime, QDateTime>& range) {
  const QTime last = range.second.time();
  const QDateTime before =
      QDateTime(range.second.date(), QTime(last.hour(), last.minute(), last.second())).addSecs(1);
  // The start doubles as the filter's plain value, while the range carries both ends.
  applyFilter(key, resourceFilterDateText(range.first),
              std::pair{resourceFilterDateText(range.first), resourceFilterDateText(before)});
}

void ResourceFilter::showTextInput(const FilterFieldConfig& config) {
  const auto& t = resourceFilterTexts();
  QVBoxLayout* body = nullptr;
  QDialog* dialog = resourceFilterDialog(this, QStringLiteral("resourceFilterTextDialog"), t.filterBy(config.label), body);
  auto* input = new QLineEdit(dialog);
  input->setPlaceholderText(t.enter(config.label.toLower()));
  body->addWidget(input);
  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  auto* cancel = resourceDialogButton(dialog, bar, t.cancel(), QStringLiteral("resourceFilterCancel"));
  auto* apply = resourceDialogButton(dialog, bar, t.apply(), QStringLiteral("resourceFilterApply"));
  // Makes the Enter key in the input apply the text.
  apply->setDefault(true);
  body->addLayout(bar);
  connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  // The key is copied because config refers into params_, which may be replaced while the dialog
  // is open.
  connect(apply, &QPushButton::clicked, dialog, [this, dialog, input, key = config.field] {
    const QString text = input->text().trimmed();
    dialog->accept();
    // Text of nothing but spaces is empty once trimmed. The dialog then closes and the filter
    // stays as it was.
    if (!text.isEmpty()) applyFilter(key, text);
  });
  dialog->open();
  input->setFocus();
}

void ResourceFilter::showBooleanDialog(const FilterFieldConfig& config) {
  const auto& t = resourceFilterTexts();
  QVBoxLayout* body = nullptr;
  QDialog* dialog = resourceFilterDialog(this, QStringLiteral("resourceFilterBooleanDialog"), t.select(config.label), body);
  // The captions are translated, but the values stay "true" and "false" in every language, since
  // they go into the filter and the object names. The dialog has no cancel button; closing it
  // applies nothing.
  for (const auto& [text, value] : {std::pair{t.trueValue(), QStringLiteral("true")}, std::pair{t.falseValue(), QStringLiteral("false")}}) {
    auto* entry = new QPushButton(text, dialog);
    entry->setObjectName(QStringLiteral("resourceFilterBool_") + value);
    entry->setFlat(true);
    body->addWidget(entry);
    connect(entry, &QPushButton::clicked, dialog, [this, dialog, key = config.field, value] {
      dialog->accept();
      applyFilter(key, value);
    });
  }
  dialog->open();
}

void ResourceFilter::showSelectEditDialog(const FilterFieldConfig& config, const std::optional<QString>& current) {
  const auto& t = resourceFilterTexts();
  QVBoxLayout* body = nullptr;
  QDialog* dialog = resourceFilterDialog(this, QStringLiteral("resourceFilterSelectDialog"), t.edit(config.label), body);
  for (const auto& option : config.options.value_or(QList<FilterFieldOption>{})) {
    auto* entry = new QRadioButton(option.label, dialog);
    // Without a current value the comparison is false for every option, so no button starts
    // checked.
    entry->setChecked(current == option.value);
    body->addWidget(entry);
    // The clicked signal is not sent by setChecked, so preparing the dialog applies nothing. It is
    // sent for a click on the option already checked, which closes the dialog and applies the same
    // value again.
    connect(entry, &QRadioButton::clicked, dialog, [this, dialog, key = config.field, value = option.value] {
      dialog->accept();
      applyFilter(key, value);
    });
  }
  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  auto* cancel = resourceDialogButton(dialog, bar, t.cancel(), QStringLiteral("resourceFilterCancel"));
  body->addLayout(bar);
  connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  dialog->open();
}

void ResourceFilter::showCustomDatePicker(const FilterFieldConfig& config) {
  // The picker may answer after this widget has been destroyed; the guarded pointer is null by
  // then and the answer is dropped.
  QPointer<ResourceFilter> self(this);
  DatePickerSheet::open(this, std::nullopt, std::nullopt, [self, key = config.field](std::optional<DateRange> range) {
    // A cleared range changes nothing.
    if (self && range) self->applyDateRange(key, *range);
  });
}

// Starts the picker of a custom filter and returns before it has an answer. A key that is unknown
// or a definition without a picker does nothing.
void ResourceFilter::openCustomFilter(const QString& key) {
  const auto definition = std::find_if(params_.customFilters.begin(), params_.customFilters.end(),
                                       [&](const ResourceCustomFilterDefinition& d) { return d.key == key; });
  if (definition == params_.customFilters.end() || !definition->picker) return;
  // Label and icon are copied now, because the definition lies in params_ and may be gone when the
  // picker finishes.
  const QString label = definition->label;
  const QString iconKey = definition->iconKey;
  QCoro::connect(definition->picker(this), this,
                 [this, key, label, iconKey](const std::optional<ResourceCustomFilterResult>& result) {
                   // No result means that nothing was chosen, and an active filter of this key
                   // keeps its value.
                   if (!result) return;
                   auto filter = std::make_shared<DynamicFilter>();
                   filter->id = kFieldPrefix + key;
                   filter->label = label;
                   filter->icon = iconKey;
                   // The chip's value is the readable label, while the value to filter by travels
                   // in values.
                   filter->value = result->label;
                   filter->values = QStringList{result->value};
                   filter->action.label = label;
                   filter->action.icon = iconKey;
                   // Checked again because the parameters can change while the picker is open. A
                   // filter whose definition has gone is still added, but without an action that
                   // would reopen the picker.
                   const bool configured =
                       std::any_of(params_.customFilters.begin(), params_.customFilters.end(),
                                   [&](const ResourceCustomFilterDefinition& d) { return d.key == key; });
                   if (configured) filter->action.onTap = [this, key] { openCustomFilter(key); };
                   filter->isPinned = isPinned(filter->id);
                   putFilter(std::move(filter));
                 });
}

// Opens the builder over the configured fields and calls onResult once it closes with a result. A
// dialog closed without one calls nothing, so callers need no case for cancelling.
void ResourceFilter::openBuilder(std::function<void(const FilterBuilderResult&)> onResult) {
  FilterBuilderConfig config{.fields = params_.fields, .maxDepth = 2};
  auto* dialog = new FilterBuilderDialog(std::move(config), [](const FilterBuilderResult& r) { return r; }, this);
  dialog->setObjectName(QStringLiteral("resourceFilterBuilder"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The result is read while the dialog is reporting its end, because it deletes itself after
  // closing.
  connect(dialog, &QDialog::finished, this, [dialog, onResult = std::move(onResult)] {
    if (const auto result = dialog->result()) onResult(*result);
  });
  dialog->open();
}

void ResourceFilter::showAdvancedFilter() {
  openBuilder([this](const FilterBuilderResult& result) {
    auto filter = std::make_shared<DynamicFilter>();
    // The time in milliseconds gives a new advanced filter an id of its own, so it is added beside
    // earlier ones instead of replacing them as a field filter would.
    filter->id = kAdvancedPrefix + QString::number(QDateTime::currentMSecsSinceEpoch());
    filter->label = result.name;
    filter->icon = QStringLiteral("tune");
    filter->action.label = result.name;
    filter->action.icon = QStringLiteral("tune");
    // Captures the id, not the filter: an edit puts a new object in its place, and the id stays
    // the same.
    filter->action.onTap = [this, id = filter->id] { editAdvancedFilter(id); };
    manager_->addFilter(filter);
    // The filter given to the manager holds a name and an icon but no conditions, so the builder's
    // query goes to the list directly.
    callResourceListBack(params_.onFilteratorChanged, result.query);
    askToSave(result);
  });
}

void ResourceFilter::editAdvancedFilter(const QString& id) {
  if (activeIndex(id) < 0) return;
  openBuilder([this, id](const FilterBuilderResult& result) {
    // Searched again, since the filter may have been removed or moved in the list while the
    // builder was open. If it is gone, the result is discarded.
    const qsizetype index = activeIndex(id);
    if (index < 0) return;
    // Working on a copy keeps the id, the pin and the tap action, and leaves the shared object
    // unchanged until the manager swaps it.
    auto filter = std::make_shared<DynamicFilter>(*activeFilters_[index]);
    filter->label = result.name;
    filter->icon = QStringLiteral("tune");
    filter->action.label = result.name;
    filter->action.icon = QStringLiteral("tune");
    manager_->updateFilter(activeFilters_[index], filter);
    callResourceListBack(params_.onFilteratorChanged, result.query);
  });
}

// Runs after the filter has been applied, so answering no only skips the saving.
void ResourceFilter::askToSave(const FilterBuilderResult& result) {
  const auto& t = resourceFilterTexts();
  QVBoxLayout* body = nullptr;
  QDialog* dialog = resourceFilterDialog(this, QStringLiteral("resourceFilterSaveQuestion"), t.saveFilter(), body);
  auto* text = new QLabel(t.saveQuestion(), dialog);
  text->setWordWrap(true);
  body->addWidget(text);
  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  auto* no = resourceDialogButton(dialog, bar, t.no(), QStringLiteral("resourceFilterNo"));
  auto* yes = resourceDialogButton(dialog, bar, t.yes(), QStringLiteral("resourceFilterYes"));
  body->addLayout(bar);
  connect(no, &QPushButton::clicked, dialog, &QDialog::reject);
  connect(yes, &QPushButton::clicked, dialog, [this, dialog, result] {
    dialog->accept();
    // The new filter is appended to a copy. params_ itself changes only when the owner passes the
    // longer list back through setParams, which also renews the menu's actions.
    QList<SavedFilter> saved = params_.savedFilters;
    saved.append(SavedFilter::fromApiQuery(result.name, result.query));
    callResourceListBack(params_.onSavedFiltersChanged, saved);
  });
  dialog->open();
}

void ResourceFilter::loadSavedFilter(const SavedFilter& saved) {
  if (!saved.queryJson().contains(QStringLiteral("filtering"))) return;
  std::shared_ptr<const filterator::ApiQueryFilteringGroup> group;
  // Parsing comes before the filter is made, so unreadable JSON shows a message and leaves the
  // chips and the query as they were.
  try {
    group = resourceFilteringFromJson(saved.queryJson().value(QStringLiteral("filtering")));
  } catch (const std::invalid_argument&) {
    SnackbarContextX::showErrorSnackBar(this, resourceFilterTexts().invalidFilteringJson());
    return;
  }
  auto filter = std::make_shared<DynamicFilter>();
  filter->id = kSavedPrefix + saved.id();
  filter->label = saved.name();
  filter->icon = QStringLiteral("bookmark");
  filter->action.label = saved.name();
  filter->action.icon = QStringLiteral("bookmark");
  // The saved filter is captured by value, so the chip can load it again even after it has left
  // the saved list.
  filter->action.onTap = [this, saved] { loadSavedFilter(saved); };
  filter->isPinned = isPinned(filter->id);
  putFilter(std::move(filter));
  callResourceListBack(params_.onFilteratorChanged, filterator::ApiQuery(group));
}

void ResourceFilter::editFilter(const QString& id) {
  // Advanced filters are found by id alone and have no field configuration, so they have to leave
  // before the lookup below.
  if (id.startsWith(kAdvancedPrefix)) return editAdvancedFilter(id);
  if (!id.startsWith(kFieldPrefix)) return;
  // Cuts the prefix off to get the field's key: "filterator_status" gives "status". A custom
  // filter has the same prefix, and unless its key is also a field's key the lookup fails and
  // nothing opens.
  const FilterFieldConfig* config = field(id.mid(kFieldPrefix.size()));
  if (!config) return;
  switch (config->type) {
    case FilterFieldType::date:
    case FilterFieldType::dateTime:
      return showCustomDatePicker(*config);
    case FilterFieldType::select: {
      if (!config->options) return;
      const qsizetype index = activeIndex(id);
      // The value of the active filter marks the current option; a filter that is not active
      // passes nullopt and leaves the options unmarked.
      return showSelectEditDialog(*config, index >= 0 ? activeFilters_[index]->value : std::nullopt);
    }
    case FilterFieldType::boolean:
      return showBooleanDialog(*config);
    default:
      return showTextInput(*config);
  }
}

void ResourceFilter::togglePin(const DynamicFilterRef& filter) {
  // The caller's reference may be an element of activeFilters_, which the
  // manager's report replaces.
  const DynamicFilterRef held = filter;
  // Has to come before the loop, which reads the pins from the list that the manager reports after
  // the change.
  manager_->togglePin(held);
  QList<quelva::Json> entries;
  QStringList activeIds;
  for (const auto& active : activeFilters_) {
    activeIds.append(active->id);
    if (active->isPinned) entries.append(resourcePinnedEntry(*active));
  }
  // Entries of filters that are not active are carried over, or pinning one chip would erase the
  // other reminders. With A and B pinned and only A active, unpinning A skips its old entry,
  // because its id is active, and leaves B alone.
  for (const auto& entry : params_.pinnedFilters)
    if (!activeIds.contains(entry.value(QStringLiteral("id")).toString())) entries.append(entry);
  callResourceListBack(params_.onPinnedFiltersChanged, entries);
}

void ResourceFilter::reactivate(const quelva::Json& entry) {
  // Only field filters come back this way; a pinned saved, advanced or
  // custom filter is chosen again from the menu.
  const QString id = entry.value(QStringLiteral("id")).isString() ? entry.value(QStringLiteral("id")).toString() : QString();
  if (!id.startsWith(kFieldPrefix)) return;
  // A stored null value comes back as empty text.
  applyFilter(id.mid(kFieldPrefix.size()), resourceEntryText(entry, QStringLiteral("value")).value_or(QString()));
}

QMenu* ResourceFilter::buildMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("resourceFilterMenu"));
  manager_->buildMenuItems(menu);
  return menu;
}

// Collects the chips from the layout, so they come in the order shown; the other widgets and the
// stretch at the end are skipped by the cast.
QList<DynamicFilterChip*> ResourceFilter::chips() const {
  QList<DynamicFilterChip*> out;
  for (int i = 0; i < row_->count(); ++i)
    if (auto* chip = qobject_cast<DynamicFilterChip*>(row_->itemAt(i)->widget())) out.append(chip);
  return out;
}

// Calls a method once after the menu has closed. The flag is held by reference and used later, so
// it must be a member of this object and not a local variable.
void ResourceFilter::againOnceClosed(QMenu* menu, bool& waiting, void (ResourceFilter::*again)()) {
  // Further requests while one is waiting are merged into it, since the later call draws the state
  // of that time anyway.
  if (waiting) return;
  waiting = true;
  // After the entry chosen has run: nothing is made again under it.
  connect(
      menu, &QMenu::aboutToHide, this,
      [this, &waiting, again] {
        QMetaObject::invokeMethod(
            this,
            [this, &waiting, again] {
              // Cleared before the call, so that the method can wait again if another menu is open
              // by then.
              waiting = false;
              (this->*again)();
            },
            Qt::QueuedConnection);
      },
      Qt::SingleShotConnection);
}

// Replaces the menu of the filter button. An open menu is left alone, and the replacement is made
// after it closes.
void ResourceFilter::refreshMenu() {
  QMenu* shown = menuButton_->menu();
  if (shown != nullptr && shown->isVisible()) return againOnceClosed(shown, menuRefreshWaits_, &ResourceFilter::refreshMenu);
  menuButton_->setMenu(buildMenu(menuButton_));
  // setMenu does not take ownership of a menu, so the replaced one must be freed here. It is freed
  // later, as one of its entries may still be running.
  if (shown != nullptr) shown->deleteLater();
}

// Returns true when a chip of this bar has its menu open, and then arranges for a rebuild after it
// closes. The open popup is followed up through its parents until a chip is met.
bool ResourceFilter::holdRebuildForChipMenu() {
  auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QWidget* chip = open;
  while (chip != nullptr && qobject_cast<DynamicFilterChip*>(chip) == nullptr) chip = chip->parentWidget();
  // No popup, a popup that belongs to no chip and a chip of another bar all end here, and the
  // rebuild goes ahead. The menu of the filter button is such a case, and refreshMenu deals with
  // it.
  if (chip == nullptr || !isAncestorOf(chip)) return false;
  // The chip's own menu, above any submenu of it: once it closes the row is
  // drawn as it then is.
  QMenu* menu = open;
  while (auto* up = qobject_cast<QMenu*>(menu->parentWidget())) menu = up;
  // Waits on the outermost menu, because a submenu can close while the menu above it stays open.
  againOnceClosed(menu, rebuildWaits_, &ResourceFilter::rebuild);
  return true;
}

// Empties the row and fills it again from the parameters and the active filters. Everything is
// made new except the filter button, which is kept because its menu may be open.
void ResourceFilter::rebuild() {
  // A chip's open menu goes with its chip: the row is not drawn again under it.
  if (holdRebuildForChipMenu()) return;
  while (QLayoutItem* item = row_->takeAt(0)) {
    if (QWidget* widget = item->widget(); widget != nullptr && widget != menuButton_) {
      widget->hide();  // off the screen now, deleted once the event loop turns
      widget->deleteLater();
    }
    // Taking an item from a layout passes it to the caller, but not the widget inside, so the two
    // are freed separately. The stretch at the end has no widget and only its item is deleted.
    delete item;
  }
  // The box it pointed to has just been given up for deletion, and no new one is made when
  // showSelectAll is off.
  selectAll_ = nullptr;
  const auto& t = resourceFilterTexts();
  QWidget* content = row_->parentWidget();

  if (params_.showSelectAll) {
    selectAll_ = new QCheckBox(content);
    selectAll_->setObjectName(QStringLiteral("resourceSelectAll"));
    // Both a missing callback and an unknown count leave the box without a number.
    const std::optional<qsizetype> count = params_.loadedItemCount ? params_.loadedItemCount() : std::nullopt;
    if (count) selectAll_->setText(QString::number(*count));
    selectAll_->setChecked(params_.allSelected);
    // Connected to clicked, which setChecked does not send, so a redraw is not reported as a
    // choice of the user.
    connect(selectAll_, &QCheckBox::clicked, this, [this](bool checked) {
      callResourceListBack(params_.onSelectAllChanged, checked);
    });
    row_->addWidget(selectAll_);
  }

  if (menuButton_ == nullptr) {
    menuButton_ = new QToolButton(content);
    menuButton_->setObjectName(QStringLiteral("resourceFilterMenuButton"));
    setThemeRole(menuButton_, ThemeRole::textButton);
    menuButton_->setPopupMode(QToolButton::InstantPopup);
  }
  menuButton_->setText(t.filters());
  menuButton_->setToolTip(t.filters());
  // The button is made once, but its menu is built anew at each redraw to match the manager's
  // current actions.
  refreshMenu();
  row_->addWidget(menuButton_);

  struct Shown {
    DynamicFilterRef filter;
    std::optional<quelva::Json> entry;  // reminders only
  };
  QList<Shown> shown;
  for (const auto& filter : activeFilters_) shown.append({filter, std::nullopt});
  for (const auto& entry : params_.pinnedFilters) {
    const QString id = entry.value(QStringLiteral("id")).toString();
    // An active filter already has its chip, so its pinned entry would show it twice.
    if (activeIndex(id) >= 0) continue;
    auto reminder = std::make_shared<DynamicFilter>();
    reminder->id = id;
    reminder->label = resourceEntryText(entry, QStringLiteral("label")).value_or(QString());
    reminder->icon = resourceEntryText(entry, QStringLiteral("icon"));
    reminder->value = resourceEntryText(entry, QStringLiteral("value"));
    reminder->values = resourceEntryTexts(entry);
    reminder->action.label = reminder->label;
    reminder->action.icon = reminder->icon;
    // A reminder has no filter in the manager; choosing it applies the stored value again through
    // reactivate.
    reminder->action.onTap = [this, entry] { reactivate(entry); };
    reminder->isPinned = true;
    reminder->isActive = false;
    shown.append({reminder, entry});
  }
  // Moves the pinned chips to the front and keeps the order within both groups. With A active, B
  // active and pinned, and C a reminder, the row reads B, C, A.
  std::stable_partition(shown.begin(), shown.end(), [](const Shown& s) { return s.filter->isPinned; });

  for (const auto& item : shown) {
    const DynamicFilterRef filter = item.filter;
    std::function<void()> onReactivate;
    // Stays empty for an active filter, which is how the chip is told the two kinds apart.
    if (item.entry) onReactivate = [this, entry = *item.entry] { reactivate(entry); };
    // Editing goes by id, so it works on the filter that is current at that time. Removing and
    // pinning pass the shared reference, which keeps this filter alive as long as the chip's
    // callbacks hold it.
    auto* chip = new DynamicFilterChip(
        filter, [this, id = filter->id] { editFilter(id); },
        [this, filter] { manager_->removeFilter(filter); }, [this, filter] { togglePin(filter); },
        std::move(onReactivate), content);
    row_->addWidget(chip);
  }
  // Takes up the spare width, so the chips stay together at the start of the row.
  row_->addStretch(1);
}

}  // namespace ravureda

#include "moc_resource_filter.cpp"
