/*
 * Builds the editor for an advanced filter: a name field over a tree of AND/OR groups and their
 * conditions, and a dialog that saves it. The controls write straight into the FilterGroup tree
 * held in root_, and the widgets are only a view of that tree. A change of shape edits the tree
 * first and then queues a rebuild of the whole view, while an edit inside a row only emits
 * changed(). On save the dialog runs validate(), then getResult(), which turns the tree into a
 * query, then the save callback, and it closes only when all of them succeed.
 */
#include "quelva_ravureda/src/widgets/filter_builder/filter_builder.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_filter_builder.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/filter_builder/filter_condition_widget.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// Looked up on each call, so every rebuild takes its words from the translations current at that
// moment.
const auto& builderTexts() { return LocaleSettings::instance().currentTranslations().filterBuilder(); }

// The AND / OR choice of a group, on a strip tinted by the choice.
QWidget* groupHeaderStrip(FilterGroup& group, const QString& title, std::function<void()> onChanged,
                          std::function<void()> onRemove, QWidget* parent) {
  const auto& t = builderTexts();
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* strip = new QFrame(parent);
  strip->setObjectName(QStringLiteral("filterGroupHeader"));
  // The tint carries an alpha value, so the style sheet below needs the HexArgb form; the plain
  // colour name would drop it.
  const QColor tint = withOpacity(group.isAnd ? theme.colorScheme.primaryContainer : theme.colorScheme.secondaryContainer, 30);
  // The object-name selector keeps the background and radius on the strip itself; a bare rule
  // would also reach the label and buttons inside it.
  strip->setStyleSheet(QStringLiteral("#filterGroupHeader{background:%1;border-radius:%2px;}")
                           .arg(tint.name(QColor::HexArgb))
                           .arg(scale.px(8)));
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(scale.margins(8));
  auto* label = new QLabel(title, strip);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  row->addWidget(label);
  auto* choice = new QButtonGroup(strip);
  auto* andButton = new QRadioButton(t.conditionAnd(), strip);
  auto* orButton = new QRadioButton(t.conditionOr(), strip);
  andButton->setObjectName(QStringLiteral("groupAnd"));
  orButton->setObjectName(QStringLiteral("groupOr"));
  andButton->setChecked(group.isAnd);
  orButton->setChecked(!group.isAnd);
  choice->addButton(andButton);
  choice->addButton(orButton);
  row->addWidget(andButton);
  row->addWidget(orButton);
  row->addStretch(1);
  // One connection serves both buttons: they exclude each other, so choosing OR unchecks AND and
  // arrives here as toggled(false). With isAnd true, a click on OR gives on = false, the values
  // differ, and the group is switched and reported. It is connected after the setChecked calls, so
  // the initial state reports nothing. `group` is held by reference and must outlive the strip.
  QObject::connect(andButton, &QRadioButton::toggled, strip, [&group, onChanged](bool on) {
    if (on == group.isAnd) return;
    group.isAnd = on;
    onChanged();
  });
  // An empty onRemove leaves the button out; the root group is shown this way.
  if (onRemove) {
    auto* remove = new QToolButton(strip);
    setThemeRole(remove, ThemeRole::iconButton);
    remove->setObjectName(QStringLiteral("groupRemove"));
    remove->setIcon(lineIcon(LineIcon::trash, theme.colorScheme.error, scale.px(18)));
    remove->setToolTip(t.deleteGroup());
    QObject::connect(remove, &QToolButton::clicked, strip, [onRemove] { onRemove(); });
    row->addWidget(remove);
  }
  return strip;
}

// The body of a group: its conditions, its nested groups, and the add row.
// Nested groups count their depth, so "Add Group" stops at maxDepth.
// `onChanged` rebuilds after a change of the tree's shape; `onEdit` reports
// an edit inside a row, which keeps its input and focus.
void addGroupBody(FilterGroup& group, const FilterBuilderConfig& config, int depth, const std::function<void()>& onChanged,
                  const std::function<void()>& onEdit, QWidget* parent, QVBoxLayout* column) {
  const auto& t = builderTexts();
  const UiScale& scale = UiScale::instance();
  for (qsizetype i = 0; i < group.filters.size(); ++i) {
    // The remove handler below captures this shared pointer, so the condition stays alive after it
    // leaves the list, for as long as its row still exists.
    const std::shared_ptr<FilterCondition> condition = group.filters[i];
    column->addWidget(new FilterConditionWidget(
        condition, config, [onEdit] { onEdit(); },
        [&group, condition, onChanged] {
          group.filters.removeOne(condition);
          // Queued, not called directly: the rebuild takes down the row whose handler is still
          // running, so it has to wait until control is back in the event loop.
          QMetaObject::invokeMethod(qApp, [onChanged] { onChanged(); }, Qt::QueuedConnection);
        },
        parent));
  }
  for (qsizetype i = 0; i < group.groups.size(); ++i) {
    const std::shared_ptr<FilterGroup> nested = group.groups[i];
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("nestedFilterGroup"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(scale.margins(8));
    // The remove handler holds `nested` by value. That keeps the group alive after removeOne,
    // while the controls of the old card still refer to it by reference until the rebuild replaces
    // them.
    cardColumn->addWidget(groupHeaderStrip(
        *nested, nested->isAnd ? t.conditionAnd() : t.conditionOr(),
        [onChanged] { QMetaObject::invokeMethod(qApp, [onChanged] { onChanged(); }, Qt::QueuedConnection); },
        [&group, nested, onChanged] {
          group.groups.removeOne(nested);
          QMetaObject::invokeMethod(qApp, [onChanged] { onChanged(); }, Qt::QueuedConnection);
        },
        card));
    // The nested body is filled by the same function, with the card as parent, so hiding and
    // deleting the outer content takes every level with it.
    addGroupBody(*nested, config, depth + 1, onChanged, onEdit, card, cardColumn);
    column->addWidget(card);
  }
  auto* addRow = new QHBoxLayout;
  auto* addCondition = new QPushButton(QStringLiteral("+ ") + t.addCondition(), parent);
  addCondition->setObjectName(QStringLiteral("addCondition"));
  setThemeRole(addCondition, ThemeRole::textButton);
  QObject::connect(addCondition, &QPushButton::clicked, parent, [&group, onChanged] {
    group.filters.append(std::make_shared<FilterCondition>());
    QMetaObject::invokeMethod(qApp, [onChanged] { onChanged(); }, Qt::QueuedConnection);
  });
  addRow->addWidget(addCondition);
  // A maxDepth of 0 means no limit. With maxDepth 2 the root (depth 0) and its groups (depth 1)
  // offer the button, and groups at depth 2 do not, so nesting ends two levels below the root.
  if (config.maxDepth == 0 || depth < config.maxDepth) {
    auto* addGroup = new QPushButton(QStringLiteral("+ ") + t.addGroup(), parent);
    addGroup->setObjectName(QStringLiteral("addGroup"));
    setThemeRole(addGroup, ThemeRole::textButton);
    QObject::connect(addGroup, &QPushButton::clicked, parent, [&group, onChanged] {
      group.groups.append(std::make_shared<FilterGroup>(true));
      QMetaObject::invokeMethod(qApp, [onChanged] { onChanged(); }, Qt::QueuedConnection);
    });
    addRow->addWidget(addGroup);
  }
  addRow->addStretch(1);
  column->addLayout(addRow);
}

}  // namespace

// The box starts hidden and takes no room in the layout until its owner sets a text and shows it.
QLabel* makeFilterErrorBox(QWidget* parent) {
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* box = new QLabel(parent);
  box->setWordWrap(true);
  box->setStyleSheet(QStringLiteral("background:%1;color:%2;border-radius:%3px;padding:%4px;")
                         .arg(theme.colorScheme.errorContainer.name(), theme.colorScheme.onErrorContainer.name())
                         .arg(scale.px(8))
                         .arg(scale.px(10)));
  box->hide();
  return box;
}

// An initial group is copied, so edits here never reach the caller's tree; a null one starts from
// a new group. rebuild() comes last because it needs both root_ and treeLayout_.
FilterBuilder::FilterBuilder(FilterBuilderConfig config, const FilterGroup* initialGroup, std::optional<QString> initialName,
                             QWidget* parent)
    : QWidget(parent),
      config_(std::move(config)),
      root_(initialGroup ? initialGroup->copy() : std::make_shared<FilterGroup>(true)) {
  const auto& t = builderTexts();
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(12));
  auto* nameLabel = new QLabel(t.filterName(), this);
  column->addWidget(nameLabel);
  name_ = new QLineEdit(initialName.value_or(QString()), this);
  name_->setObjectName(QStringLiteral("filterName"));
  name_->setPlaceholderText(t.filterNameHint());
  // textEdited fires for the user's typing only, so setting the text from code does not emit
  // changed().
  connect(name_, &QLineEdit::textEdited, this, &FilterBuilder::changed);
  column->addWidget(name_);
  tree_ = new QFrame(this);
  tree_->setObjectName(QStringLiteral("filterTree"));
  static_cast<QFrame*>(tree_)->setFrameShape(QFrame::StyledPanel);
  treeLayout_ = new QVBoxLayout(tree_);
  treeLayout_->setContentsMargins(scale.margins(8));
  column->addWidget(tree_);
  column->addStretch(1);
  rebuild();
}

// Throws away the whole view of the tree and builds it again from root_. Unsaved input survives
// only as far as it is already in root_; the name field lies outside the tree and is left alone.
void FilterBuilder::rebuild() {
  // A choice made with the keys (AND or OR, a row added or removed) rebuilds
  // the cards under the control that made it: the same control of the new
  // cards takes the focus back.
  QList<QWidget*> built;
  for (int i = 0; i < treeLayout_->count(); ++i)
    if (QWidget* widget = treeLayout_->itemAt(i)->widget()) built.append(widget);
  // Read before the old widgets are hidden, since hiding the focused widget moves the focus
  // elsewhere.
  const FilterFocusPlace focus = filterFocusPlace(built);
  while (QLayoutItem* item = treeLayout_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();  // gone from the screen now, deleted once the event loop turns
      widget->deleteLater();
    }
    if (QLayout* layout = item->layout()) {
      while (QLayoutItem* inner = layout->takeAt(0)) {
        if (QWidget* gone = inner->widget()) {
          gone->hide();
          gone->deleteLater();
        }
        delete inner;
      }
    }
    // takeAt hands the item over to the caller, and deleting it does not delete its widget, hence
    // the separate deleteLater above.
    delete item;
  }
  // The call arrives through the event queue, when the builder may already be gone; the QPointer
  // then turns it into nothing. The view is rebuilt before changed() is emitted, so listeners meet
  // the new controls.
  const auto onChanged = [self = QPointer<FilterBuilder>(this)] {
    if (!self) return;
    self->rebuild();
    emit self->changed();
  };
  // Everything goes into one content widget, so the next rebuild has a single item to take out.
  auto* content = new QWidget(tree_);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(groupHeaderStrip(
      *root_, builderTexts().mainCondition(),
      [onChanged] { QMetaObject::invokeMethod(qApp, [onChanged] { onChanged(); }, Qt::QueuedConnection); }, nullptr,
      content));
  // No rebuild here: replacing the rows during typing would take away the input being edited.
  const auto onEdit = [self = QPointer<FilterBuilder>(this)] {
    if (self) emit self->changed();
  };
  addGroupBody(*root_, config_, 0, onChanged, onEdit, content, column);
  treeLayout_->addWidget(content);
  giveFilterFocusBack(focus, {content});
}

// Returns the message of the first problem, the name before the conditions, or none when the
// filter can be saved. A name of blanks alone counts as missing.
std::optional<QString> FilterBuilder::validate() const {
  if (name_->text().trimmed().isEmpty()) return builderTexts().nameRequired();
  if (!root_->hasValidConditions()) return builderTexts().conditionRequired();
  return std::nullopt;
}

std::optional<filterator::ApiQuery> FilterBuilder::buildQuery() const { return buildFilterQuery(*root_); }

// None when the tree yields no query. The name is trimmed but not checked, so callers that need
// one run validate() first, as submit() does.
std::optional<FilterBuilderResult> FilterBuilder::getResult() const {
  auto query = buildQuery();
  if (!query) return std::nullopt;
  return FilterBuilderResult{name_->text().trimmed(), std::move(*query)};
}

FilterBuilderDialog::FilterBuilderDialog(FilterBuilderConfig config, OnSave onSave, QWidget* parent)
    : QDialog(parent), onSave_(std::move(onSave)) {
  const auto& t = builderTexts();
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  setWindowTitle(t.createAdvancedFilter());
  setObjectName(QStringLiteral("filterBuilderDialog"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(scale.margins(24));
  auto* title = new QLabel(t.createAdvancedFilter(), this);
  title->setFont(scale.font(theme.textTheme.titleLarge));
  column->addWidget(title);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // The dialog always starts with an empty name and a new group. The scroll area takes ownership
  // of the builder in setWidget.
  builder_ = new FilterBuilder(std::move(config), nullptr, std::nullopt, scroll);
  scroll->setWidget(builder_);
  column->addWidget(scroll, 1);
  error_ = makeFilterErrorBox(this);
  error_->setObjectName(QStringLiteral("filterBuilderError"));
  column->addWidget(error_);
  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  cancel_ = new QPushButton(LocaleSettings::instance().currentTranslations().ordersView().cancel(), this);
  setThemeRole(cancel_, ThemeRole::textButton);
  save_ = new QPushButton(t.save(), this);
  save_->setObjectName(QStringLiteral("filterBuilderSave"));
  setThemeRole(save_, ThemeRole::filledButton);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(save_, &QPushButton::clicked, this, &FilterBuilderDialog::submit);
  bar->addWidget(cancel_);
  bar->addWidget(save_);
  column->addLayout(bar);
  resize(scale.px(720), scale.px(560));
}

// Blocks until the dialog closes. The save callback runs inside submit(), while the dialog is
// still open, so a failed save can be shown and tried again; cancelling returns none.
std::optional<FilterBuilderResult> FilterBuilderDialog::show(QWidget* context, FilterBuilderConfig config, OnSave onSave) {
  FilterBuilderDialog dialog(std::move(config), std::move(onSave), context);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.result();
}

// isHidden tells whether the box itself was hidden, so the answer is right even while the dialog
// is not on screen.
QString FilterBuilderDialog::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

void FilterBuilderDialog::showError(const std::optional<QString>& error) {
  error_->setText(error.value_or(QString()));
  error_->setVisible(error.has_value());
}

void FilterBuilderDialog::submit() {
  if (const auto problem = builder_->validate()) {
    showError(problem);
    return;
  }
  showError(std::nullopt);
  // Disabled during the save, so that a callback which lets events run cannot have a second save
  // started from the button.
  save_->setEnabled(false);
  cancel_->setEnabled(false);
  try {
    const auto built = builder_->getResult();
    if (!built) {
      // validate() has passed, but the tree can still give no query; the user then sees the same
      // message as for missing conditions.
      showError(builderTexts().conditionRequired());
    } else {
      // The callback's return value, not the built filter, becomes the result; without a callback
      // the built filter is used as it is. If the callback throws, accept() is not reached and the
      // dialog stays open with the input kept.
      result_ = onSave_ ? onSave_(*built) : *built;
      accept();
    }
  } catch (const std::exception&) {
    // The namespace is spelled out because the member errorText() would otherwise hide the free
    // function.
    showError(ravureda::errorText(std::current_exception()));
  }
  save_->setEnabled(true);
  cancel_->setEnabled(true);
}

}  // namespace ravureda

#include "moc_filter_builder.cpp"
