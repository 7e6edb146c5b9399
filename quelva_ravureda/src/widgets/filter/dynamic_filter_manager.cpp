/*
 * Keeps a list of filters, derives a combined query from some of them, and draws one filter as a
 * chip with a menu. The manager tells its owner two things through separate callbacks: the list
 * after each change, and the query when filters that affect it change. Ids carry the meaning: a
 * prefix decides whether a filter adds a condition to the query. The chip does not alter the
 * manager itself; it calls the edit, remove, pin and reactivate functions it was given.
 */
#include "quelva_ravureda/src/widgets/filter/dynamic_filter_manager.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_filter_builder.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QActionGroup>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// An id with this prefix marks a field filter, and the rest of the id is the field's name:
// "filterator_status" filters on "status".
const QString kFilteratorPrefix = QStringLiteral("filterator_");

const auto& dynamicTexts() { return LocaleSettings::instance().currentTranslations().filterBuilder().dynamicFilters(); }

// A single value wins over a list, and a list {"a", "b"} becomes "a, b". A filter with only a
// range gives an empty text, so its chip shows the label alone.
QString dynamicValueText(const DynamicFilter& filter) {
  if (filter.value) return *filter.value;
  if (filter.values) return filter.values->join(QStringLiteral(", "));
  return {};
}

void addPlainActionEntry(QMenu* menu, const DynamicFilterAction& action) {
  QAction* entry = menu->addAction(action.label);
  if (action.icon) entry->setData(dynamicFilterIconName(action.icon));
  // The handler holds its own copy of the function and does not depend on `action` after this
  // call.
  if (action.onTap) QObject::connect(entry, &QAction::triggered, menu, [tap = action.onTap] { tap(); });
}

// A single-choice list of the child's values, the filter's value selected.
void showDynamicValueSelector(QWidget* parent, const DynamicFilter& filter, const DynamicFilterAction& child) {
  auto* dialog = new QDialog(parent);
  dialog->setObjectName(QStringLiteral("dynamicValueSelector"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(filter.label);
  auto* column = new QVBoxLayout(dialog);
  auto* list = new QListWidget(dialog);
  for (const auto& value : child.availableValues.value_or(QStringList{})) {
    auto* item = new QListWidgetItem(value, list);
    // `filter.value` is optional; when it is unset it equals no entry, and no item is selected
    // here.
    if (filter.value == value) list->setCurrentItem(item);
  }
  column->addWidget(list);
  QObject::connect(list, &QListWidget::itemClicked, dialog, [dialog, choose = child.onValueSelected](QListWidgetItem* item) {
    // The text is copied before the dialog closes, and the choice is reported after that, so the
    // callback can open or rebuild other widgets without this dialog in front.
    const QString value = item->text();
    dialog->accept();
    if (choose) choose(value);
  });
  dialog->open();
}

}  // namespace

DynamicFilterAction FilterActionFactory::createCustomAction(const QString& iconKey, const QString& label,
                                                            std::function<void()> onTap) {
  DynamicFilterAction action;
  action.label = label;
  action.icon = iconKey;
  action.onTap = std::move(onTap);
  return action;
}

// Turns an icon key into an icon name. A few keys are renamed, those in the list pass unchanged,
// and an unset or unknown key falls back to "filter_list": "theme" gives "palette", "sort" gives
// "sort".
QString dynamicFilterIconName(const std::optional<QString>& key) {
  static const QStringList same{
      "light_mode",  "dark_mode",   "sort",       "search",      "settings",      "star",
      "favorite",    "bookmark",    "label",      "tag",         "category",      "person",
      "group",       "email",       "phone",      "home",        "work",          "school",
      "shopping_cart", "payment",   "credit_card", "account_balance", "attach_money", "trending_up",
      "trending_down", "show_chart", "pie_chart", "bar_chart",   "dashboard",     "analytics",
      "assessment",  "insights",    "visibility", "visibility_off", "lock",       "lock_open",
      "security",    "privacy_tip", "notifications", "notification_important", "alarm", "schedule",
      "event",       "today",       "calendar_today", "calendar_month"};
  if (!key) return QStringLiteral("filter_list");
  if (*key == u"theme") return QStringLiteral("palette");
  if (*key == u"filter") return QStringLiteral("filter_list");
  if (*key == u"date") return QStringLiteral("date_range");
  if (*key == u"time") return QStringLiteral("access_time");
  if (*key == u"location") return QStringLiteral("location_on");
  return same.contains(*key) ? *key : QStringLiteral("filter_list");
}

// Both callbacks must be set, because the methods below call them without testing them first.
DynamicFilterManager::DynamicFilterManager(QList<DynamicFilterAction> actions, OnFiltersChanged onFiltersChanged,
                                           OnFilteratorChanged onFilteratorChanged)
    : actions_(std::move(actions)),
      onFiltersChanged_(std::move(onFiltersChanged)),
      onFilteratorChanged_(std::move(onFilteratorChanged)) {}

// Returns the first match or -1. addFilter() does not compare ids, so of two filters with the same
// id only the earlier one is found.
qsizetype DynamicFilterManager::indexOfId(const QString& id) const {
  for (qsizetype i = 0; i < filters_.size(); ++i)
    if (filters_[i]->id == id) return i;
  return -1;
}

// Rebuilds the query from the whole list rather than patching the last one, so the outcome does
// not depend on which filter changed. There are three outcomes: no field filter reports none,
// field filters with at least one value report all their conditions joined by "and", and field
// filters without any value report nothing.
void DynamicFilterManager::runCombinedQuery() {
  filterator::FilterList conditions;
  bool anyFieldFilter = false;
  for (const auto& filter : filters_) {
    if (!filter->id.startsWith(kFilteratorPrefix)) continue;
    anyFieldFilter = true;
    const QString field = filter->id.mid(kFilteratorPrefix.size());
    // A range takes precedence over the values and is half open: "10" to "20" on "price" asks for
    // price >= "10" and price < "20", both sent as strings.
    if (filter->range) {
      conditions.append(std::make_shared<const filterator::ApiQueryFilter>(
          field, filterator::QueryOperation::greaterOrEqual, filterator::JsonValue(filter->range->first.toStdString())));
      conditions.append(std::make_shared<const filterator::ApiQueryFilter>(
          field, filterator::QueryOperation::lessThan, filterator::JsonValue(filter->range->second.toStdString())));
      continue;
    }
    std::optional<QString> value;
    // Only the first entry of a list goes into the query, although the caption shows them all. An
    // empty list falls back to the single value.
    if (filter->values && !filter->values->isEmpty())
      value = filter->values->first();
    else
      value = filter->value;
    if (!value) continue;
    conditions.append(std::make_shared<const filterator::ApiQueryFilter>(
        field, filterator::QueryOperation::equals, filterator::JsonValue(value->toStdString())));
  }
  if (!anyFieldFilter) {
    onFilteratorChanged_(std::nullopt);
    return;
  }
  // Field filters without a value send nothing: the owner keeps its query.
  if (!conditions.isEmpty()) onFilteratorChanged_(filterator::ApiQuery(filterator::and_(std::move(conditions))));
}

void DynamicFilterManager::addFilter(DynamicFilterRef filter) {
  // The id has to be read before the move below, which leaves `filter` empty.
  const bool field = filter->id.startsWith(kFilteratorPrefix);
  filters_.append(std::move(filter));
  onFiltersChanged_(filters_);
  if (field) runCombinedQuery();
}

void DynamicFilterManager::updateFilter(const DynamicFilterRef& oldFilter, DynamicFilterRef newFilter) {
  // The lookup goes by id, so a reference taken before togglePin() swapped the entry still finds
  // its place. An unknown id changes nothing and reports nothing.
  const qsizetype at = indexOfId(oldFilter->id);
  if (at < 0) return;
  const bool field = newFilter->id.startsWith(kFilteratorPrefix);
  filters_[at] = std::move(newFilter);
  onFiltersChanged_(filters_);
  if (field) runCombinedQuery();
}

void DynamicFilterManager::removeFilter(const DynamicFilterRef& filter) {
  filters_.removeOne(filter);
  onFiltersChanged_(filters_);
  if (filter->id.startsWith(kFilteratorPrefix)) {
    runCombinedQuery();
  } else if (filter->id.startsWith(u"advanced_") || filter->id.startsWith(u"saved_")) {
    // These filters are not part of the combined query, so the query in force is dropped first.
    // Without this, remaining field filters that have no value would send nothing, and the owner
    // would keep the old query.
    onFilteratorChanged_(std::nullopt);
    runCombinedQuery();
  }
}

void DynamicFilterManager::togglePin(const DynamicFilterRef& filter) {
  const qsizetype at = indexOfId(filter->id);
  if (at < 0) return;
  // The entry is replaced by a changed copy, so whoever holds the old reference sees no change.
  // Pinning does not affect the query, so only the list is reported.
  auto flipped = std::make_shared<DynamicFilter>(*filter);
  flipped->isPinned = !filter->isPinned;
  filters_[at] = std::move(flipped);
  onFiltersChanged_(filters_);
}

void DynamicFilterManager::clearAllFilters() {
  filters_.clear();
  onFiltersChanged_(filters_);
  // The query is dropped without looking at the ids, which covers field filters and all others
  // alike.
  onFilteratorChanged_(std::nullopt);
}

// Adds to the given menu, with one level of submenus. The clear entry depends on the list as it is
// now, so a menu has to be built anew after the filters change. That entry calls back into the
// manager, which must live as long as the menu.
void DynamicFilterManager::buildMenuItems(QMenu* menu) {
  for (const auto& action : actions_) {
    if (action.isDivider) {
      menu->addSeparator();
    } else if (!action.children) {
      addPlainActionEntry(menu, action);
    } else {
      QMenu* submenu = menu->addMenu(action.label);
      for (const auto& child : *action.children) addPlainActionEntry(submenu, child);
    }
  }
  if (filters_.isEmpty()) return;
  menu->addSeparator();
  QAction* clear = menu->addAction(dynamicTexts().clearAll());
  clear->setObjectName(QStringLiteral("clearAllFilters"));
  QObject::connect(clear, &QAction::triggered, menu, [this] { clearAllFilters(); });
}

// The chip shows the filter as it was at construction: caption, icon name and style are set once
// here, so a changed filter needs a new chip.
DynamicFilterChip::DynamicFilterChip(DynamicFilterRef filter, std::function<void()> onEdit, std::function<void()> onRemove,
                                     std::function<void()> onTogglePin, std::function<void()> onReactivate, QWidget* parent)
    : QPushButton(parent),
      filter_(std::move(filter)),
      onEdit_(std::move(onEdit)),
      onRemove_(std::move(onRemove)),
      onTogglePin_(std::move(onTogglePin)),
      onReactivate_(std::move(onReactivate)) {
  setObjectName(QStringLiteral("dynamicFilterChip"));
  setText(caption(*filter_));
  // The pin takes the place of the filter's own icon while the filter is pinned.
  setProperty("iconName", filter_->isPinned ? QStringLiteral("push_pin") : dynamicFilterIconName(filter_->icon));
  const Theme theme = currentTheme();
  if (filter_->isActive) {
    const QColor fill = theme.colorScheme.primaryContainer.isValid() ? theme.colorScheme.primaryContainer : theme.colorScheme.primary;
    setStyleSheet(QStringLiteral("QPushButton{background:%1;border:1.5px solid %2;border-radius:%3px;padding:4px 12px;}")
                      .arg(fill.name(), theme.colorScheme.primary.name())
                      .arg(UiScale::instance().px(12)));
  }
  connect(this, &QPushButton::clicked, this, &DynamicFilterChip::tap);
}

QString DynamicFilterChip::caption(const DynamicFilter& filter) {
  const QString value = dynamicValueText(filter);
  return value.isEmpty() ? filter.label : filter.label + QStringLiteral(": ") + value;
}

void DynamicFilterChip::tap() {
  // The first action available wins: reactivating, then the action's own function, and only then
  // the menu.
  if (onReactivate_) return onReactivate_();
  if (filter_->action.onTap) return filter_->action.onTap();
  QMenu* menu = buildMenu(this);
  // popup() returns at once, so the menu has to delete itself on closing; buildMenu() leaves that
  // to its caller.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(mapToGlobal(QPoint(0, height())));
}

QMenu* DynamicFilterChip::buildMenu(QWidget* parent) {
  const auto& t = dynamicTexts();
  auto* menu = new QMenu(parent);
  const DynamicFilterAction& action = filter_->action;
  bool anyEntry = false;
  if (!action.children) {
    if (action.availableValues && !action.availableValues->isEmpty()) {
      for (const auto& value : *action.availableValues) {
        QAction* entry = menu->addAction(value);
        entry->setCheckable(true);
        entry->setChecked(filter_->value == value);
        if (action.onValueSelected)
          connect(entry, &QAction::triggered, menu, [pick = action.onValueSelected, value] { pick(value); });
        anyEntry = true;
      }
    }
    // tap() runs such an action directly instead of opening a menu, so this entry shows only when
    // buildMenu() is called by other means. The same holds for the reactivate entry at the end.
    if (action.onTap) {
      QAction* execute = menu->addAction(t.execute());
      connect(execute, &QAction::triggered, menu, [tap = action.onTap] { tap(); });
      anyEntry = true;
    }
  } else {
    for (const auto& child : *action.children) {
      anyEntry = true;
      if (child.isDivider) {
        menu->addSeparator();
      } else if (!child.children) {
        QAction* entry = menu->addAction(child.label);
        if (child.onValueSelected && child.availableValues) {
          // Over the chip's bar: a bar redraws its chips on every change of its
          // list, which must not close the selector.
          connect(entry, &QAction::triggered, this, [this, child, filter = filter_] {
            // The parent is looked up when the entry is clicked, and the chip stands in when it
            // has none. The captured reference keeps the filter's data alive until then.
            showDynamicValueSelector(parentWidget() ? parentWidget() : this, *filter, child);
          });
        } else if (child.onTap) {
          connect(entry, &QAction::triggered, menu, [tap = child.onTap] { tap(); });
        }
      } else {
        QMenu* submenu = menu->addMenu(child.label);
        for (const auto& grandchild : *child.children) {
          QAction* entry = submenu->addAction(grandchild.label);
          if (grandchild.onTap) connect(entry, &QAction::triggered, submenu, [tap = grandchild.onTap] { tap(); });
        }
      }
    }
  }
  // The line appears only when something stands above it, so the menu does not begin with a
  // separator.
  if (anyEntry) menu->addSeparator();
  // An action that takes a chosen value offers no Edit entry.
  if (!action.onValueSelected) {
    QAction* edit = menu->addAction(t.edit());
    connect(edit, &QAction::triggered, menu, [this] {
      if (onEdit_) onEdit_();
    });
  }
  QAction* pin = menu->addAction(filter_->isPinned ? t.unpin() : t.pin());
  connect(pin, &QAction::triggered, menu, [this] {
    if (onTogglePin_) onTogglePin_();
  });
  if (action.removable) {
    QAction* remove = menu->addAction(lineIcon(LineIcon::trash, currentTheme().colorScheme.error,
                                               UiScale::instance().px(16)),
                                      t.remove());
    connect(remove, &QAction::triggered, menu, [this] {
      if (onRemove_) onRemove_();
    });
  }
  if (onReactivate_) {
    QAction* again = menu->addAction(t.reactivate());
    connect(again, &QAction::triggered, menu, [this] { onReactivate_(); });
  }
  return menu;
}

}  // namespace ravureda

#include "moc_dynamic_filter_manager.cpp"
