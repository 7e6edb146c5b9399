/*
 * Edits one FilterCondition through a row of controls, writing each choice straight into the
 * shared condition. Menu choices, chips and picked dates change the condition, refresh valueText_,
 * call onChanged_ and then run rebuild(), which replaces the controls of the row; typing in the
 * line edit and toggling the boolean box leave the controls standing. The free functions at the
 * top hold the rules that need no widget: parsing typed text, formatting it back, and carrying a
 * value over when field or operation changes. The focus functions remember a control by object
 * name and position, because the control itself does not survive a rebuild.
 */
#include "quelva_ravureda/src/widgets/filter_builder/filter_condition_widget.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_filter_builder.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/filter/date_range_picker_content.h"
#include "quelva_ravureda/src/widgets/filter/date_time_pickers.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

using quelva::Json;

namespace {

// Looked up at each call instead of being kept, so every rebuild uses the translations current at
// that moment.
const auto& conditionTexts() { return LocaleSettings::instance().currentTranslations().filterBuilder(); }

// None both without a field and for a field the config does not know; operationsForFieldType()
// then offers its general set.
std::optional<FilterFieldType> conditionFieldType(const FilterCondition& condition, const FilterBuilderConfig& config) {
  if (!condition.field) return std::nullopt;
  const FilterFieldConfig* field = config.getField(*condition.field);
  if (!field) return std::nullopt;
  return field->type;
}

QToolButton* conditionMenuButton(const QString& text, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  return button;
}

// Below this window width the value input goes under the menus.
constexpr double kConditionOneRowMinWidth = 500;

// Text without an offset is read as local time, text with one is converted: "2024-05-01T10:00:00Z"
// becomes 13:00 on a machine three hours ahead of UTC.
std::optional<QDateTime> conditionDateTimeValue(const QString& text) {
  QDateTime read = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!read.isValid()) read = QDateTime::fromString(text, Qt::ISODate);
  if (!read.isValid()) return std::nullopt;
  return read.toLocalTime();
}

// The widgets of `roots` named `name`: each root, then its descendants.
QList<QWidget*> filterNamedWidgets(const QList<QWidget*>& roots, const QString& name) {
  QList<QWidget*> named;
  for (QWidget* root : roots) {
    // A root may be null: valueInput_ is, for the operations that take no value.
    if (!root) continue;
    if (root->objectName() == name) named.append(root);
    named.append(root->findChildren<QWidget*>(name));
  }
  return named;
}

// Gives `control` of a row just built the focus. Its layout shows it a turn
// later; it shows now, so that a window that is not active (a picker open
// over it) keeps it as the control to give the focus to when it is again.
void focusBuiltControl(QWidget* control) {
  // Climbs from the control to its outermost ancestor that is hidden only because nobody has shown
  // it yet. A widget shown or hidden on purpose stops the climb, so a deliberately hidden part
  // stays hidden. For a chip this ends at the container of the chips, whose show() brings the chip
  // along.
  QWidget* pending = nullptr;
  for (QWidget* widget = control; widget && !widget->isVisible() && !widget->isWindow() &&
                                  !widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
       widget = widget->parentWidget())
    pending = widget;
  // Showing helps only under a visible parent; in a window not yet open the control just records
  // the focus wish.
  if (pending && pending->parentWidget() && pending->parentWidget()->isVisible()) pending->show();
  control->setFocus(Qt::OtherFocusReason);
}

}  // namespace

// Must run while the old controls still stand, since hiding a focused control moves the focus
// away. With the third of several controls named "conditionChip" focused, the place is that name
// with index 2.
FilterFocusPlace filterFocusPlace(const QList<QWidget*>& roots) {
  // The window's own focus, also while a menu or a picker over it is the
  // active window for a moment.
  QWidget* focused = nullptr;
  for (QWidget* root : roots)
    if (root) {
      focused = root->window()->focusWidget();
      break;
    }
  // Places are found by name, so a control without one cannot be found again and counts as no
  // place.
  if (!focused || focused->objectName().isEmpty()) return {};
  const qsizetype index = filterNamedWidgets(roots, focused->objectName()).indexOf(focused);
  if (index < 0) return {};
  return {focused->objectName(), index};
}

// With index 2 remembered and only two controls of that name left, min(2, 1) picks the second. The
// default index of -1 does nothing, so the result of filterFocusPlace() can be passed on
// unchecked.
void giveFilterFocusBack(const FilterFocusPlace& place, const QList<QWidget*>& roots) {
  if (place.index < 0) return;
  const QList<QWidget*> named = filterNamedWidgets(roots, place.name);
  if (named.isEmpty()) return;
  focusBuiltControl(named.at(std::min(place.index, named.size() - 1)));
}

// For "2024-05-01T14:30:00" the date part reads "May 1, 2024" in English; the other locales put
// the day first and name the month in their own language. The time follows the locale's short
// format.
std::optional<QString> filterDateTimeCaption(const QString& value, AppLocale locale) {
  const std::optional<QDateTime> read = conditionDateTimeValue(value);
  if (!read) return std::nullopt;
  const QLocale language = qtLocale(locale);
  const QString datePattern = locale == AppLocale::en ? QStringLiteral("MMM d, yyyy") : QStringLiteral("d MMM yyyy");
  return language.toString(read->date(), datePattern) + u' ' +
         language.toString(read->time(), language.timeFormat(QLocale::ShortFormat));
}

// At most one of the two members is set, so a caller that assigns both also clears the one that
// does not apply. Values stay JSON strings, for number fields too: "42" is stored as text.
ParsedFilterValue parseFilterValueText(const QString& text, bool listOperation) {
  ParsedFilterValue out;
  if (!listOperation) {
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) out.value = Json(trimmed);
    return out;
  }
  if (text.trimmed().isEmpty()) return out;
  QList<Json> pieces;
  for (const auto& piece : text.split(QLatin1Char(','))) {
    const QString trimmed = piece.trimmed();
    if (!trimmed.isEmpty()) pieces.append(Json(trimmed));
  }
  // "a, ,b," gives the two values a and b. A text of commas alone gives an empty list instead of
  // none, which isValid() rejects just the same.
  out.values = std::move(pieces);
  return out;
}

// Joins with a comma and a blank; parseFilterValueText() trims the pieces, so the blank does not
// end up in a value.
QString filterValueInputText(const FilterCondition& condition) {
  if (condition.operation && isListOperation(*condition.operation) && condition.values) {
    QStringList texts;
    for (const auto& element : *condition.values) texts.append(filterValueText(element));
    return texts.join(QStringLiteral(", "));
  }
  return condition.value ? filterValueText(*condition.value) : QString();
}

// Both value and values go, since a value typed for one field rarely fits another. An operation
// that was never chosen stays unset; for a multiSelect field, "equals" turns into inList, the
// first one offered there.
void chooseConditionField(FilterCondition& condition, const FilterBuilderConfig& config, const QString& field) {
  condition.field = field;
  const FilterFieldConfig* chosen = config.getField(field);
  const auto offered = operationsForFieldType(chosen ? std::optional(chosen->type) : std::nullopt);
  if (condition.operation && !offered.contains(*condition.operation) && !offered.isEmpty())
    condition.operation = offered.first();
  condition.value.reset();
  condition.values.reset();
}

// Only a change between the two kinds moves data: a single value "a" becomes the list [a], and the
// list [a, b] becomes "a" and loses b. Between two operations of the same kind both members stay
// as they are. The old kind must be read before the operation is overwritten.
void chooseConditionOperation(FilterCondition& condition, QueryOperation operation) {
  const bool wasList = condition.operation && isListOperation(*condition.operation);
  condition.operation = operation;
  const bool isList = isListOperation(operation);
  if (isList && !wasList && condition.value) {
    condition.values = QList<Json>{*condition.value};
    condition.value.reset();
  } else if (wasList && !isList && condition.values && !condition.values->isEmpty()) {
    condition.value = condition.values->first();
    condition.values.reset();
  }
}

// The config is kept by reference, so it must outlive this widget; the condition is shared, and
// the edits show at once in the tree that holds it.
FilterConditionWidget::FilterConditionWidget(std::shared_ptr<FilterCondition> condition, const FilterBuilderConfig& config,
                                             std::function<void()> onChanged, std::function<void()> onRemove,
                                             QWidget* parent)
    : QWidget(parent),
      condition_(std::move(condition)),
      config_(config),
      onChanged_(std::move(onChanged)),
      onRemove_(std::move(onRemove)) {
  setObjectName(QStringLiteral("filterCondition"));
  // Set before rebuild(), because the line edit takes its first text from here.
  valueText_ = filterValueInputText(*condition_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(4));
  row_ = new QHBoxLayout;
  row_->setSpacing(UiScale::instance().px(8));
  column->addLayout(row_);
  below_ = new QVBoxLayout;
  column->addLayout(below_);
  hint_ = new QLabel(this);
  column->addWidget(hint_);
  // Comes last: rebuild() fills row_ and below_ and sets hint_, so the three must exist.
  rebuild();
}

// Works without a line edit too: the text is then parsed and written to the condition while the
// control shown stays as it is.
void FilterConditionWidget::typeValue(const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(valueInput_)) {
    edit->setText(text);  // textEdited is not sent for a programmatic change
  }
  writeValueText(text);
}

// Keeps the text exactly as typed in valueText_, while the condition gets the parsed form. There
// is no rebuild here, so the line edit keeps its cursor while the user types; the hint therefore
// has to be refreshed by hand.
void FilterConditionWidget::writeValueText(const QString& text) {
  valueText_ = text;
  const ParsedFilterValue parsed =
      parseFilterValueText(text, condition_->operation && isListOperation(*condition_->operation));
  condition_->value = parsed.value;
  condition_->values = parsed.values;
  if (onChanged_) onChanged_();
  // The hint asks for a value, so it waits until field and operation are both chosen and only the
  // value is lacking.
  const bool hint = !condition_->isValid() && condition_->field && condition_->operation;
  hint_->setVisible(hint);
}

// Reads the focus, clears both layouts, builds the controls anew from the condition and gives the
// focus back. The pointers to the buttons and to valueInput_ change with every run, so none of
// them may be kept across it.
void FilterConditionWidget::rebuild() {
  const auto& t = conditionTexts();
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  // A choice made with the keys rebuilds the row under the control that made
  // it: the same control of the new row takes the focus back.
  QList<QWidget*> built;
  for (QBoxLayout* layout : {row_, below_})
    for (int i = 0; i < layout->count(); ++i)
      if (QWidget* widget = layout->itemAt(i)->widget()) built.append(widget);
  const FilterFocusPlace focus = filterFocusPlace(built);
  for (QBoxLayout* layout : {row_, below_}) {
    // The caller may be a signal of one of these very controls, so they are hidden now and deleted
    // only once control is back in the event loop. The layout item is owned by whoever takes it
    // and is deleted at once.
    while (QLayoutItem* item = layout->takeAt(0)) {
      if (QWidget* gone = item->widget()) {
        gone->hide();
        gone->deleteLater();
      }
      delete item;
    }
  }

  const FilterFieldConfig* field = condition_->field ? config_.getField(*condition_->field) : nullptr;
  // A field the config does not know shows its raw key; without a field the button asks for one.
  fieldButton_ = conditionMenuButton(field ? field->label : condition_->field.value_or(t.selectField()), this);
  fieldButton_->setObjectName(QStringLiteral("conditionField"));
  auto* fieldMenu = new QMenu(fieldButton_);
  for (const auto& config : config_.fields) {
    QAction* action = fieldMenu->addAction(config.icon, config.label);
    // Copied into the handler, which runs long after this loop has ended.
    const QString key = config.field;
    connect(action, &QAction::triggered, this, [this, key] {
      chooseConditionField(*condition_, config_, key);
      // The field choice empties the condition's values, so the kept text must go too, or the new
      // line edit would show it again.
      valueText_.clear();
      if (onChanged_) onChanged_();
      rebuild();
    });
  }
  fieldButton_->setMenu(fieldMenu);
  row_->addWidget(fieldButton_, 1);

  operationButton_ = conditionMenuButton(
      condition_->operation ? operationLabel(*condition_->operation, LocaleSettings::instance().currentTranslations())
                            : t.selectOperation(),
      this);
  operationButton_->setObjectName(QStringLiteral("conditionOperation"));
  auto* operationMenu = new QMenu(operationButton_);
  for (const auto operation : operationsForFieldType(conditionFieldType(*condition_, config_))) {
    QAction* action = operationMenu->addAction(operationLabel(operation, LocaleSettings::instance().currentTranslations()));
    connect(action, &QAction::triggered, this, [this, operation] {
      chooseConditionOperation(*condition_, operation);
      // Taken anew from the condition, since the choice may have turned a list into a single
      // value: "a, b" then shows as "a".
      valueText_ = filterValueInputText(*condition_);
      if (onChanged_) onChanged_();
      rebuild();
    });
  }
  operationButton_->setMenu(operationMenu);
  row_->addWidget(operationButton_, 1);

  auto* remove = new QToolButton(this);
  remove->setObjectName(QStringLiteral("conditionRemove"));
  setThemeRole(remove, ThemeRole::iconButton);
  remove->setIcon(lineIcon(LineIcon::trash, theme.colorScheme.error, scale.px(18)));
  remove->setToolTip(t.deleteCondition());
  connect(remove, &QToolButton::clicked, this, [this] {
    if (onRemove_) onRemove_();
  });
  row_->addWidget(remove);

  valueInput_ = buildValueInput();
  // Has to follow the adding of the field, operation and delete buttons, because the value goes in
  // at a fixed index among them.
  placeValueInput();

  hint_->setText(t.enterValue());
  QPalette warn = hint_->palette();
  warn.setColor(QPalette::WindowText, currentTheme().roles.warning);
  hint_->setPalette(warn);
  hint_->setVisible(!condition_->isValid() && condition_->field && condition_->operation);
  giveFilterFocusBack(focus, {fieldButton_, operationButton_, valueInput_, remove});
}

// Compares the width without the zoom: a window 600 wide at zoom 1.25 counts as 480 and puts the
// value below, at zoom 1 it stays in the row.
void FilterConditionWidget::placeValueInput() {
  const bool below = window()->width() / UiScale::instance().zoom() < kConditionOneRowMinWidth;
  if (!valueInput_) {
    valueBelow_ = below;
    return;
  }
  const bool placed = row_->indexOf(valueInput_) >= 0 || below_->indexOf(valueInput_) >= 0;
  // A freshly built input is in neither layout and must be placed even when the side has not
  // changed; an input already on the right side is left alone, which keeps resizing cheap.
  if (placed && below == valueBelow_) return;
  row_->removeWidget(valueInput_);
  below_->removeWidget(valueInput_);
  valueBelow_ = below;
  // Field and operation take one share of the row each, the value two.
  if (below)
    below_->addWidget(valueInput_);
  else
    row_->insertWidget(2, valueInput_, 2);
}

void FilterConditionWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeValueInput();
}

// The row is built in the constructor, when its final window and width may not be known yet, so
// the place is checked again on showing.
void FilterConditionWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  placeValueInput();
}

void FilterConditionWidget::setPickedValue(const QString& value) {
  condition_->value = Json(value);
  condition_->values.reset();
  valueText_ = value;
  if (onChanged_) onChanged_();
  rebuild();
  // The pickers were opened from the value's button and give the focus back
  // to the row's new one as they close.
  if (valueInput_) focusBuiltControl(valueInput_);
}

// Starts from the condition's value, or from now when that does not read as a date-time. Nothing
// is written until the time is confirmed too, so leaving either chooser early keeps the old value.
void FilterConditionWidget::pickDateTime() {
  const QString current = condition_->value ? filterValueText(*condition_->value) : QString();
  const QDateTime start = conditionDateTimeValue(current).value_or(localNow());
  // The editor may be rebuilt or gone by the time each chooser confirms.
  QPointer<FilterConditionWidget> self(this);
  openDayPicker(this, start.date(), QDate(2000, 1, 1), QDate(2100, 1, 1), [self, start](QDate day) {
    if (!self) return;
    openTimePicker(self, QTime(start.time().hour(), start.time().minute()), [self, day](QTime time) {
      if (!self) return;
      const QDateTime picked(day, QTime(time.hour(), time.minute(), 0));
      // Written without an offset, such as "2024-05-01T14:30:00.000", which
      // conditionDateTimeValue() reads back as the same local time.
      self->setPickedValue(picked.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    });
  });
}

// Picks the control by operation first and field type second: chips before the single-value
// controls, and the line edit for whatever is left. Returns null when the operation takes no
// value.
QWidget* FilterConditionWidget::buildValueInput() {
  const auto& t = conditionTexts();
  const auto operation = condition_->operation;
  if (operation && (*operation == QueryOperation::isNull || *operation == QueryOperation::isNotNull)) return nullptr;
  const FilterFieldConfig* field = condition_->field ? config_.getField(*condition_->field) : nullptr;
  const bool list = operation && isListOperation(*operation);
  const bool hasOptions = field && field->options && !field->options->isEmpty();

  if ((list && hasOptions) || (!list && field && field->type == FilterFieldType::multiSelect && hasOptions)) {
    auto* chips = new QWidget(this);
    chips->setObjectName(QStringLiteral("conditionChips"));
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    QStringList selected;
    for (const auto& element : condition_->values.value_or(QList<Json>{})) selected.append(filterValueText(element));
    // Stores the whole new selection, not a difference; an empty one clears values so that the
    // condition counts as incomplete.
    const auto write = [this](const QStringList& members) {
      if (members.isEmpty()) {
        condition_->values.reset();
      } else {
        QList<Json> values;
        for (const auto& member : members) values.append(Json(member));
        condition_->values = std::move(values);
      }
      condition_->value.reset();
      valueText_ = members.join(QStringLiteral(", "));
      if (onChanged_) onChanged_();
      // Queued so that the chip's own signal has returned before the row is replaced. Bound to
      // this widget, the call is dropped if the widget is gone first.
      QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
    };
    // Starting from true is right because this branch has at least one option.
    bool all = true;
    for (const auto& option : *field->options) all = all && selected.contains(option.value);
    auto* toggleAll = new QPushButton(all ? QStringLiteral("Clear") : QStringLiteral("All"), chips);
    toggleAll->setObjectName(QStringLiteral("conditionChipsAll"));
    setThemeRole(toggleAll, ThemeRole::textButton);
    connect(toggleAll, &QPushButton::clicked, this, [write, all, options = *field->options] {
      QStringList members;
      if (!all)
        for (const auto& option : options) members.append(option.value);
      write(members);
    });
    chipRow->addWidget(toggleAll);
    if (!selected.isEmpty()) chipRow->addWidget(new QLabel(QStringLiteral("(%1)").arg(selected.size()), chips));
    for (const auto& option : *field->options) {
      auto* chip = new QCheckBox(option.label, chips);
      chip->setObjectName(QStringLiteral("conditionChip"));
      // Set before connecting, so that showing the current state is not taken for a choice.
      chip->setChecked(selected.contains(option.value));
      connect(chip, &QCheckBox::toggled, this, [write, selected, value = option.value](bool on) {
        // Works on the selection as it was when the chips were built; the rebuild after each write
        // gives the new chips the new selection. Selected values that are not among the options
        // are carried along.
        QStringList members = selected;
        if (on && !members.contains(value)) members.append(value);
        if (!on) members.removeAll(value);
        write(members);
      });
      chipRow->addWidget(chip);
    }
    return chips;
  }
  if (!list && field && field->type == FilterFieldType::select && hasOptions) {
    auto* button = conditionMenuButton(t.value(), this);
    button->setObjectName(QStringLiteral("conditionSelect"));
    const QString current = condition_->value ? filterValueText(*condition_->value) : QString();
    auto* menu = new QMenu(button);
    for (const auto& option : *field->options) {
      // The condition stores the option's value, the button shows its label; a value that matches
      // no option leaves the general caption.
      if (option.value == current) button->setText(option.label);
      QAction* action = menu->addAction(option.label);
      connect(action, &QAction::triggered, this, [this, value = option.value] {
        condition_->value = Json(value);
        valueText_ = value;
        if (onChanged_) onChanged_();
        rebuild();
      });
    }
    button->setMenu(menu);
    return button;
  }
  if (!list && field && (field->type == FilterFieldType::date || field->type == FilterFieldType::dateTime)) {
    const QString current = condition_->value ? filterValueText(*condition_->value) : QString();
    const std::optional<QString> caption =
        filterDateTimeCaption(current, LocaleSettings::instance().currentLocale());
    auto* button = new QPushButton(caption.value_or(t.value()), this);
    button->setObjectName(QStringLiteral("conditionDateTime"));
    setThemeRole(button, ThemeRole::outlinedButton);
    button->setIcon(lineIcon(LineIcon::calendar, currentTheme().colorScheme.primary,
                             UiScale::instance().px(18)));
    connect(button, &QPushButton::clicked, this, &FilterConditionWidget::pickDateTime);
    return button;
  }
  if (!list && field && field->type == FilterFieldType::boolean) {
    auto* box = new QCheckBox(t.value(), this);
    // filterValueText() turns a JSON true into "true", so a stored boolean and a stored text both
    // tick the box.
    box->setChecked(condition_->value && filterValueText(*condition_->value).toLower() == u"true");
    connect(box, &QCheckBox::toggled, this, [this](bool on) {
      condition_->value = Json(on ? QStringLiteral("true") : QStringLiteral("false"));
      valueText_ = filterValueText(*condition_->value);
      if (onChanged_) onChanged_();
    });
    return box;
  }
  auto* edit = new QLineEdit(valueText_, this);
  edit->setObjectName(QStringLiteral("conditionValue"));
  edit->setPlaceholderText(list ? t.valuesCommaSeparated() : t.value());
  if (list) edit->setToolTip(t.valuesHint());
  const bool number = field && field->type == FilterFieldType::number;
  // The validator admits digits, dots and minus signs only; a list goes without it, because its
  // commas would be refused.
  if (number && !list)
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.\\-]*")), edit));
  // textEdited reports typing only, so the text set on construction does not write back to the
  // condition.
  connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) { writeValueText(text); });
  return edit;
}

}  // namespace ravureda

#include "moc_filter_condition_widget.cpp"
