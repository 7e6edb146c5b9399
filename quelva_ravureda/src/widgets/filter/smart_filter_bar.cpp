/*
 * Draws a one-row filter bar: a select-all box, a menu button, and a chip for each filter that is
 * active or pinned. The host passes everything in a config of data and callbacks; the bar itself
 * changes only its pins and the two counts, and reports the rest through the callbacks. A click
 * therefore calls the host, and a new active filter or saved list shows once the host hands back a
 * config. Each redraw goes through rebuild(), which replaces the row at once and queues
 * rebuildMenu() for a later turn of the event loop.
 */
#include "quelva_ravureda/src/widgets/filter/smart_filter_bar.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_filter_builder.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/widgets/filter_builder/saved_filter_dialog.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace ravureda {

namespace {

// Looked up on each call, so a rebuild after a change of language picks up the new texts.
const auto& smartBarTexts() { return LocaleSettings::instance().currentTranslations().filterBuilder().smartBar(); }

// In unscaled pixels: isCompact() passes it through UiScale before comparing it with the widget's
// width.
constexpr int kCompactBelow = 600;

QToolButton* barIconButton(LineIcon icon, const QColor& color, const QString& tip, bool compact, QWidget* parent) {
  auto* button = new QToolButton(parent);
  setThemeRole(button, ThemeRole::iconButton);
  button->setIcon(lineIcon(icon, color, UiScale::instance().px(compact ? 14 : 18)));
  button->setToolTip(tip);
  button->setAutoRaise(true);
  return button;
}

// A menu row that stays open for its own buttons: a label part that acts
// like a plain entry, and trailing buttons.
QWidgetAction* menuRow(QMenu* menu, const QIcon& icon, const QString& label, const std::function<void()>& onChoose,
                       const QList<QWidget*>& trailing, QWidget*& rowWidget) {
  // The caller must still add the returned action to the menu. `rowWidget` hands the row back so
  // that the caller can give it an object name.
  auto* action = new QWidgetAction(menu);
  auto* row = new QWidget(menu);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(UiScale::instance().margins(8, 2, 8, 2));
  auto* main = new QPushButton(icon, label, row);
  setThemeRole(main, ThemeRole::textButton);
  main->setFlat(true);
  main->setStyleSheet(QStringLiteral("text-align:left;"));
  // A click on a widget inside a QWidgetAction does not close the menu by itself. It is closed
  // before `onChoose` runs, so that a dialog opened there does not compete with an open popup.
  QObject::connect(main, &QPushButton::clicked, menu, [menu, onChoose] {
    menu->close();
    if (onChoose) onChoose();
  });
  layout->addWidget(main, 1);
  for (QWidget* widget : trailing) {
    // The trailing widgets arrive without a parent; from here the row owns them and they go when
    // the action is deleted.
    widget->setParent(row);
    layout->addWidget(widget);
  }
  action->setDefaultWidget(row);
  rowWidget = row;
  return action;
}

// The header is a widget rather than a disabled action because it can carry a working button at
// its end, such as the one that creates a saved filter.
void addSectionHeader(QMenu* menu, const QString& title, QWidget* trailing = nullptr) {
  auto* action = new QWidgetAction(menu);
  auto* row = new QWidget(menu);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(UiScale::instance().margins(12, 4, 8, 4));
  auto* label = new QLabel(title, row);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  layout->addWidget(label, 1);
  if (trailing) {
    trailing->setParent(row);
    layout->addWidget(trailing);
  }
  action->setDefaultWidget(row);
  menu->addAction(action);
}

}  // namespace

// An unknown key is shown as its own text, so a filter without a config still has a readable
// entry.
QString FilterConfigProvider::getDisplayName(const QString& key) const {
  const auto it = configs_.find(key);
  return it == configs_.end() ? key : it->displayName;
}

// Falls back to a general icon both for an unknown key and for a config whose icon is null.
QIcon FilterConfigProvider::getIcon(const QString& key) const {
  const auto it = configs_.find(key);
  if (it != configs_.end() && !it->icon.isNull()) return it->icon;
  return lineIcon(LineIcon::feedback, currentTheme().colorScheme.onSurfaceVariant, UiScale::instance().px(18));
}

// Keeps the order of `keys`. Without a predicate no key counts as active and the result is empty.
QStringList getActiveFilterKeys(const QStringList& keys, const std::function<bool(const QString&)>& isFilterActive) {
  QStringList out;
  for (const auto& key : keys)
    if (isFilterActive && isFilterActive(key)) out.append(key);
  return out;
}

// Overwrites just the parts that the host's list supplies; keys, filter builders and the active
// saved filter in `config` stay as they were.
void applySmartFilterHostParams(SmartFilterBarConfig& config, const SmartFilterHostParams& host) {
  config.savedFilters = host.savedFilters;
  config.onSavedFiltersChanged = host.onSavedFiltersChanged;
  config.itemCount = host.itemCount;
  config.selectedCount = host.selectedCount;
  config.onSelectionChanged = host.onSelectionChanged;
  config.onRefresh = host.onRefresh;
  // The fields are copied into the callback, because it runs on a later click, when `host` may no
  // longer exist.
  config.onCreateSavedFilter = [fields = host.filterFields](QWidget* context) {
    return SavedFilterDialog::show(context, fields);
  };
}

// Blocks in the dialog's own event loop. The answer is true for delete, false for cancel, and
// empty when the dialog is closed in another way, such as with Escape, so callers must compare
// with true and not just test for a value.
std::optional<bool> DeleteConfirmationDialog::show(QWidget* context, const QString& message) {
  const auto& t = smartBarTexts();
  const Theme theme = currentTheme();
  QDialog dialog(context);
  dialog.setObjectName(QStringLiteral("deleteFilterDialog"));
  dialog.setWindowTitle(t.deleteTitle());
  auto* column = new QVBoxLayout(&dialog);
  auto* title = new QLabel(t.deleteTitle(), &dialog);
  title->setFont(UiScale::instance().font(theme.textTheme.titleLarge));
  column->addWidget(title);
  auto* text = new QLabel(message, &dialog);
  text->setWordWrap(true);
  column->addWidget(text);
  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  auto* cancel = new QPushButton(t.cancel(), &dialog);
  setThemeRole(cancel, ThemeRole::textButton);
  auto* confirm = new QPushButton(t.delete_(), &dialog);
  confirm->setObjectName(QStringLiteral("deleteFilterConfirm"));
  setThemeRole(confirm, ThemeRole::textButton);
  confirm->setStyleSheet(QStringLiteral("color:%1;").arg(theme.colorScheme.error.name()));
  bar->addWidget(cancel);
  bar->addWidget(confirm);
  column->addLayout(bar);
  std::optional<bool> answer;
  // Capturing the locals by reference works because the handlers can run only while exec() below
  // keeps this frame alive.
  QObject::connect(cancel, &QPushButton::clicked, &dialog, [&] {
    answer = false;
    dialog.reject();
  });
  QObject::connect(confirm, &QPushButton::clicked, &dialog, [&] {
    answer = true;
    dialog.accept();
  });
  dialog.exec();
  return answer;
}

// Returns the inner layout, not the one set on `host`: widgets added to it become children of the
// scrolled content, so a row wider than the bar scrolls sideways instead of forcing the bar wider.
QHBoxLayout* makeFilterBarRow(QWidget* host) {
  auto* outer = new QHBoxLayout(host);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(host);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget(scroll);
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  scroll->setWidget(content);
  outer->addWidget(scroll);
  return row;
}

SmartFilterBar::SmartFilterBar(SmartFilterBarConfig config, PinnedFiltersService pins, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), pins_(pins) {
  setObjectName(QStringLiteral("smartFilterBar"));
  row_ = makeFilterBarRow(this);
  // The pins are read from this machine's store, which answers at once.
  const PinnedFilters loaded = pins_.loadAll();
  // The pins must be loaded and the menu created before rebuild(), which picks the chips from the
  // pins and attaches `menu_` to the new button.
  pinnedFilters_ = loaded.pinnedFilters;
  pinnedSavedFilters_ = loaded.pinnedSavedFilters;
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("smartFilterMenu"));
  rebuild();
}

// Replaces the callbacks along with the data. The pins are not part of the config and stay as they
// are.
void SmartFilterBar::setConfig(SmartFilterBarConfig config) {
  config_ = std::move(config);
  rebuild();
}

bool SmartFilterBar::isCompact() const { return width() < UiScale::instance().px(kCompactBelow); }

void SmartFilterBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // `compact_` holds the mode of the last rebuild, so resizing rebuilds the row only when the
  // width crosses the limit, not on each step of a drag.
  if (isCompact() != compact_) rebuild();
}

// Walks the configured keys so that the chips keep their order whatever was pinned first: with
// keys a, b, c, where c is active and a is pinned, the result is a, c. A pinned key that the
// config no longer offers is left out.
QStringList SmartFilterBar::visibleFilterKeys() const {
  const QStringList active = getActiveFilterKeys(config_.filterKeys, config_.isFilterActive);
  QStringList out;
  for (const auto& key : config_.filterKeys)
    if (active.contains(key) || pinnedFilters_.contains(key)) out.append(key);
  return out;
}

// Follows the same rule for saved filters: the active one and the pinned ones, in list order. A
// pinned id without a saved filter gives no chip.
QStringList SmartFilterBar::visibleSavedFilterIds() const {
  QStringList out;
  for (const auto& filter : config_.savedFilters)
    if (filter.id() == config_.activeSavedFilterId || pinnedSavedFilters_.contains(filter.id())) out.append(filter.id());
  return out;
}

// The light way to follow a selection: it updates the box alone and leaves the chips and an open
// menu untouched, which setConfig() would rebuild.
void SmartFilterBar::setCounts(std::optional<int> itemCount, int selectedCount) {
  config_.itemCount = itemCount;
  config_.selectedCount = selectedCount;
  showCounts();
}

void SmartFilterBar::showCounts() {
  if (!selectAll_) return;
  const int count = config_.itemCount.value_or(0);
  // An unknown count and an empty list are treated alike, so zero selected of zero items does not
  // show as everything selected.
  const bool known = config_.itemCount && count > 0;
  selectAll_->setTristate(known);
  // With 20 items, 20 selected gives a checked box, 3 a partial one and 0 an unchecked one.
  // Setting the state in code does not emit clicked, so this never calls onSelectionChanged.
  selectAll_->setCheckState(known && config_.selectedCount == count ? Qt::Checked
                            : known && config_.selectedCount > 0    ? Qt::PartiallyChecked
                                                                    : Qt::Unchecked);
}

void SmartFilterBar::rebuild() {
  compact_ = isCompact();
  // takeAt() hands over the layout item but not its widget, so both need their own deletion. The
  // widget's is deferred because the click that led here may come from a button in this very row.
  while (QLayoutItem* item = row_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();  // gone from the screen now, deleted once the event loop turns
      widget->deleteLater();
    }
    delete item;
  }
  const UiScale& scale = UiScale::instance();
  const Theme theme = currentTheme();
  row_->setSpacing(compact_ ? 0 : scale.px(8));

  auto* selectAll = new QCheckBox(this);
  selectAll->setObjectName(QStringLiteral("selectAll"));
  // Has to be set before showCounts(), which works on `selectAll_` and would otherwise update the
  // box that is about to be deleted.
  selectAll_ = selectAll;
  showCounts();
  connect(selectAll, &QCheckBox::clicked, this, [this](bool checked) {
    // A partial state also arrives as checked, so with 3 of 20 selected a click asks for all. With
    // 20 of 20 the result is false and the selection is cleared.
    const bool all = checked && !(config_.itemCount && config_.selectedCount == *config_.itemCount && *config_.itemCount > 0);
    if (config_.onSelectionChanged) config_.onSelectionChanged(all);
    if (config_.onRefresh) config_.onRefresh();
  });
  row_->addWidget(selectAll);

  auto* menuButton = barIconButton(LineIcon::filter, theme.colorScheme.primary, smartBarTexts().filters(), compact_, this);
  menuButton->setObjectName(QStringLiteral("smartFilterMenuButton"));
  // The button does not take ownership of the menu, which is a child of the bar and so outlives
  // each button that the row replaces.
  menuButton->setMenu(menu_);
  menuButton->setPopupMode(QToolButton::InstantPopup);
  row_->addWidget(menuButton);

  for (const auto& key : visibleFilterKeys()) {
    // The row takes over the chip and deletes it at the next rebuild, so buildFilter must return a
    // new widget on each call. A null result leaves the key without a chip.
    QWidget* chip = config_.buildFilter ? config_.buildFilter(key) : nullptr;
    if (!chip) continue;
    chip->setParent(this);
    row_->addWidget(chip);
    // The compact row has a layout spacing of 0, so the filter chips bring their own small gap.
    if (compact_) row_->addSpacing(scale.px(4));
  }
  const QStringList savedIds = visibleSavedFilterIds();
  for (const auto& filter : config_.savedFilters)
    if (savedIds.contains(filter.id())) row_->addWidget(savedFilterChip(filter));
  row_->addStretch(1);
  // Later in the loop: a pin button of the open menu may be the one whose
  // click led here, and rebuilding the menu deletes its row.
  QMetaObject::invokeMethod(this, [this] { rebuildMenu(); }, Qt::QueuedConnection);
}

// The host may supply the shown name; chips, menu rows and the delete question all come through
// here so that they agree.
QString SmartFilterBar::shownName(const SavedFilter& filter) const {
  return config_.savedFilterName ? config_.savedFilterName(filter) : filter.name();
}

QWidget* SmartFilterBar::savedFilterChip(const SavedFilter& filter) {
  const auto& t = smartBarTexts();
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  const bool active = filter.id() == config_.activeSavedFilterId;
  auto* chip = new QFrame(this);
  chip->setObjectName(QStringLiteral("savedFilterChip"));
  chip->setProperty("savedFilterId", filter.id());
  chip->setProperty("active", active);
  const QColor fill = active ? theme.colorScheme.primaryContainer : withOpacity(theme.colorScheme.primaryContainer, 30);
  // The selector limits the style to the frame, so the buttons inside do not inherit it. HexArgb
  // keeps the alpha of the paler inactive fill, which the plain colour name would drop.
  chip->setStyleSheet(QStringLiteral("#savedFilterChip{background:%1;border-radius:%2px;}")
                          .arg(fill.name(QColor::HexArgb))
                          .arg(scale.px(16)));
  auto* layout = new QHBoxLayout(chip);
  layout->setContentsMargins(scale.margins(6, 0, 4, 0));
  layout->setSpacing(0);
  auto* name = new QPushButton(shownName(filter), chip);
  name->setFlat(true);
  TextStyle style = theme.textTheme.labelLarge;
  style.size = compact_ ? 12 : 14;
  name->setFont(scale.font(style));
  // The filter is captured by value because the config's list may be replaced while the chip
  // exists.
  connect(name, &QPushButton::clicked, this, [this, filter] { toggleSavedFilter(filter); });
  layout->addWidget(name);
  auto* close = barIconButton(LineIcon::close, theme.colorScheme.onPrimaryContainer, active ? t.deactivate() : t.remove(),
                              true, chip);
  close->setObjectName(QStringLiteral("savedFilterChipClose"));
  // A chip is here because its filter is active or pinned, so an inactive one must be pinned and
  // unpinning removes it. For a filter that is both, the first click deactivates it and leaves the
  // pinned chip, and the second click takes that away.
  connect(close, &QToolButton::clicked, this, [this, filter, active] {
    if (active)
      toggleSavedFilter(filter);
    else
      toggleSavedFilterPin(filter.id());
  });
  layout->addWidget(close);
  return chip;
}

void SmartFilterBar::rebuildMenu() {
  // clear() deletes the menu's own actions but not the submenus, which are children of `menu_` and
  // would pile up with each rebuild.
  for (QMenu* submenu : menu_->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) submenu->deleteLater();
  menu_->clear();
  const auto& t = smartBarTexts();
  const Theme theme = currentTheme();
  const QStringList active = getActiveFilterKeys(config_.filterKeys, config_.isFilterActive);
  // The reference captures serve only calls made during this rebuild. What the click handler needs
  // later, `onToggle`, is copied into it.
  const auto pinButton = [&](bool pinned, std::function<void()> onToggle) {
    auto* button = barIconButton(LineIcon::lock, pinned ? theme.colorScheme.primary : withOpacity(theme.colorScheme.onSurface, 40),
                                 pinned ? t.unpin() : t.pin(), compact_, nullptr);
    button->setObjectName(QStringLiteral("pinButton"));
    button->setCheckable(true);
    button->setChecked(pinned);
    // The menu stays open and shows the new pin at once.
    connect(button, &QToolButton::clicked, this, [onToggle] { onToggle(); });
    return button;
  };

  if (!config_.filterKeys.isEmpty()) {
    addSectionHeader(menu_, t.allFilters());
    menu_->addSeparator();
    for (const auto& key : config_.filterKeys) {
      const bool pinned = pinnedFilters_.contains(key);
      const auto togglePin = [this, key] {
        toggleFilterPin(key);
        if (config_.onRefresh) config_.onRefresh();
      };
      // Made before it is known whether the key has entries, because buildSubmenuItems receives it
      // as an argument. A key without entries drops it again below and gets a plain row.
      auto* submenu = new QMenu(config_.configProvider.getDisplayName(key), menu_);
      const QList<QAction*> entries = config_.buildSubmenuItems ? config_.buildSubmenuItems(key, submenu) : QList<QAction*>{};
      if (!entries.isEmpty()) {
        submenu->setIcon(config_.configProvider.getIcon(key));
        submenu->setObjectName(QStringLiteral("submenu_") + key);
        for (QAction* entry : entries) submenu->addAction(entry);
        submenu->addSeparator();
        QAction* pin = submenu->addAction(pinned ? t.unpin() : t.pin());
        connect(pin, &QAction::triggered, this, togglePin);
        QAction* holder = menu_->addMenu(submenu);
        // A submenu entry has no place for trailing widgets, so the active mark is appended to its
        // text.
        if (active.contains(key)) holder->setText(holder->text() + QStringLiteral("  ✓"));
        continue;
      }
      delete submenu;
      QList<QWidget*> trailing;
      if (active.contains(key)) {
        auto* mark = new QLabel(QStringLiteral("✓"));
        mark->setStyleSheet(QStringLiteral("color:%1;").arg(theme.colorScheme.primary.name()));
        trailing.append(mark);
      }
      trailing.append(pinButton(pinned, togglePin));
      QWidget* rowWidget = nullptr;
      menu_->addAction(menuRow(menu_, config_.configProvider.getIcon(key), config_.configProvider.getDisplayName(key),
                               [this, key] {
                                 // Just these two keys open something from a plain row; for
                                 // another key without submenu entries a click only closes the
                                 // menu.
                                 if (key == u"product" && config_.onOpenProductFilter) config_.onOpenProductFilter(this);
                                 if (key == u"date" && config_.onOpenDateFilter) config_.onOpenDateFilter(this);
                               },
                               trailing, rowWidget));
      rowWidget->setObjectName(QStringLiteral("filterItem_") + key);
    }
  }

  menu_->addSeparator();
  QString title = t.advancedFilters();
  // Three saved filters add " (3)" to the title; an empty list adds nothing.
  if (!config_.savedFilters.isEmpty()) title += QStringLiteral(" (%1)").arg(config_.savedFilters.size());
  auto* add = barIconButton(LineIcon::edit, theme.colorScheme.primary, t.createNew(), compact_, nullptr);
  add->setObjectName(QStringLiteral("createSavedFilter"));
  connect(add, &QToolButton::clicked, this, [this] {
    menu_->close();
    createSavedFilter();
  });
  addSectionHeader(menu_, title, add);
  menu_->addSeparator();
  if (config_.savedFilters.isEmpty()) {
    QAction* none = menu_->addAction(lineIcon(LineIcon::infoOutline, theme.colorScheme.onSurfaceVariant, UiScale::instance().px(16)),
                                     t.noSavedFilters());
    none->setObjectName(QStringLiteral("noSavedFilters"));
    // The placeholder doubles as a second way to create the first saved filter. Returning here
    // skips only the rows, which an empty list does not have.
    connect(none, &QAction::triggered, this, [this] { createSavedFilter(); });
    return;
  }
  for (const auto& filter : config_.savedFilters) {
    const bool isActive = filter.id() == config_.activeSavedFilterId;
    QList<QWidget*> trailing;
    if (isActive) trailing.append(new QLabel(QStringLiteral("✓")));
    // Only the id is needed for the pin, while the delete and toggle handlers keep a copy of the
    // whole filter to pass on.
    trailing.append(pinButton(pinnedSavedFilters_.contains(filter.id()), [this, id = filter.id()] {
      toggleSavedFilterPin(id);
      if (config_.onRefresh) config_.onRefresh();
    }));
    auto* remove = barIconButton(LineIcon::trash, withOpacity(theme.colorScheme.error, 70), t.delete_(), compact_, nullptr);
    remove->setObjectName(QStringLiteral("deleteSavedFilter"));
    connect(remove, &QToolButton::clicked, this, [this, filter] {
      // Closed first so that the question does not open beneath the menu's popup.
      menu_->close();
      deleteSavedFilter(filter);
    });
    trailing.append(remove);
    QWidget* rowWidget = nullptr;
    menu_->addAction(menuRow(menu_,
                             lineIcon(LineIcon::feedback, isActive ? theme.colorScheme.primary : theme.colorScheme.onSurfaceVariant,
                                      UiScale::instance().px(16)),
                             shownName(filter), [this, filter] { toggleSavedFilter(filter); }, trailing, rowWidget));
    rowWidget->setObjectName(QStringLiteral("savedFilterItem_") + filter.id());
  }
}

// Both sets are written together, so a change to either must leave the other one complete in
// memory.
void SmartFilterBar::savePins() { pins_.saveAll(pinnedFilters_, pinnedSavedFilters_); }

void SmartFilterBar::toggleFilterPin(const QString& key) {
  // remove() tells whether the key was there: a pinned key is taken out and that is all, an
  // unpinned one gives false and is inserted.
  if (!pinnedFilters_.remove(key)) pinnedFilters_.insert(key);
  rebuild();
  savePins();
}

// Works on saved filter ids, which are kept apart from the field keys so that equal texts in the
// two sets cannot clash.
void SmartFilterBar::toggleSavedFilterPin(const QString& id) {
  if (!pinnedSavedFilters_.remove(id)) pinnedSavedFilters_.insert(id);
  rebuild();
  savePins();
}

void SmartFilterBar::toggleSavedFilter(const SavedFilter& filter) {
  // The second argument is the state wanted: clicking the active filter passes false, clicking
  // another one passes true. The active id is not changed here; that is left to the host.
  if (config_.onSavedFilterToggled) config_.onSavedFilterToggled(filter, config_.activeSavedFilterId != filter.id());
  if (config_.onRefresh) config_.onRefresh();
}

void SmartFilterBar::createSavedFilter() {
  if (!config_.onCreateSavedFilter) return;
  // The callback may show a dialog with its own event loop, during which the bar can be destroyed,
  // so `self` is tested before any member is used.
  QPointer<SmartFilterBar> self(this);
  const std::optional<SavedFilter> created = config_.onCreateSavedFilter(this);
  if (!self || !created) return;
  // The host gets a full new list with the created filter at its end; `config_` itself is not
  // changed here.
  QList<SavedFilter> next = config_.savedFilters;
  next.append(*created);
  if (config_.onSavedFiltersChanged) config_.onSavedFiltersChanged(next);
  if (config_.onRefresh) config_.onRefresh();
}

void SmartFilterBar::deleteSavedFilter(const SavedFilter& filter) {
  const auto& t = smartBarTexts();
  QPointer<SmartFilterBar> self(this);
  // The name is the merchant's own text: isolated, so its direction cannot
  // turn the question around it.
  const QString message = t.deleteQuestion(isolatedText(shownName(filter)));
  // Cancelling and closing the dialog both end here, since an empty answer is not equal to true
  // either.
  if (DeleteConfirmationDialog::show(this, message) != true || !self) return;
  QList<SavedFilter> next;
  for (const auto& kept : config_.savedFilters)
    if (kept.id() != filter.id()) next.append(kept);
  if (config_.onSavedFiltersChanged) config_.onSavedFiltersChanged(next);
  // The host may replace or destroy the bar in answer to the new list, so the members are used
  // again only if it is still there.
  if (!self) return;
  // Drops the pin as well, so that the store does not keep an id whose filter is gone. Without a
  // pin there is nothing to redraw or save here.
  if (pinnedSavedFilters_.remove(filter.id())) {
    rebuild();
    savePins();
  }
  if (filter.id() == config_.activeSavedFilterId) {
    // A deleted filter must stop filtering the list: the host withdraws it
    // before it rebuilds, or the list would stay filtered by a query that
    // no longer exists anywhere on screen.
    if (config_.onSavedFilterToggled) config_.onSavedFilterToggled(filter, false);
    if (config_.onRefresh) config_.onRefresh();
  }
}

}  // namespace ravureda

#include "moc_smart_filter_bar.cpp"
