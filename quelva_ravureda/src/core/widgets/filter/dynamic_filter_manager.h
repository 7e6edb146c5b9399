#pragma once
// The filters of a generic resource list's bar as DynamicFilter records:
// the manager owns the list, turns the active field filters into one list
// query and reports every change synchronously; DynamicFilterChip draws one
// filter and offers its actions.
//
// Ids tell a filter's kind by prefix: "filterator_" + a field key takes part
// in the combined query; "advanced_" and "saved_" carry a query of their own.

#include "filterator/src/core/api_query.h"

#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QMenu;

namespace ravureda {

struct DynamicFilterAction {
  QString label;
  std::optional<QString> icon;  // an icon key (see dynamicFilterIconName)
  std::optional<QList<DynamicFilterAction>> children;
  bool isDivider = false;
  bool removable = true;
  std::function<void()> onTap;
  std::function<void(const QString&)> onValueSelected;
  std::optional<QStringList> availableValues;

  [[nodiscard]] static DynamicFilterAction divider() { return {QString(), std::nullopt, std::nullopt, true, false, {}, {}, {}}; }
};

class FilterActionFactory {
 public:
  [[nodiscard]] static DynamicFilterAction createCustomAction(const QString& iconKey, const QString& label,
                                                              std::function<void()> onTap);
};

struct DynamicFilter {
  QString id;
  QString label;
  std::optional<QString> icon;
  std::optional<QString> value;
  std::optional<QStringList> values;
  // A span of a date field: the query asks for the field from the first text
  // (included) to the second (excluded) instead of equal to the value, which
  // then only names the span on the chip.
  std::optional<std::pair<QString, QString>> range;
  DynamicFilterAction action;
  bool isPinned = false;
  bool isActive = true;
};

using DynamicFilterRef = std::shared_ptr<const DynamicFilter>;

// The icon name of an icon key: the key itself for the table's keys, with
// "theme", "filter", "date", "time" and "location" renamed; "filter_list"
// for no key or any other key (exact, case-sensitive).
[[nodiscard]] QString dynamicFilterIconName(const std::optional<QString>& key);

class DynamicFilterManager {
 public:
  using OnFiltersChanged = std::function<void(const QList<DynamicFilterRef>&)>;
  using OnFilteratorChanged = std::function<void(const std::optional<filterator::ApiQuery>&)>;

  DynamicFilterManager(QList<DynamicFilterAction> actions, OnFiltersChanged onFiltersChanged,
                       OnFilteratorChanged onFilteratorChanged);

  [[nodiscard]] QList<DynamicFilterRef> filters() const { return filters_; }
  [[nodiscard]] const QList<DynamicFilterAction>& actions() const { return actions_; }
  void setActions(QList<DynamicFilterAction> actions) { actions_ = std::move(actions); }

  void addFilter(DynamicFilterRef filter);
  // Replaces the first filter with the old one's id; nothing when none has it.
  void updateFilter(const DynamicFilterRef& oldFilter, DynamicFilterRef newFilter);
  // Removes that very record (compared by identity); reports in any case.
  void removeFilter(const DynamicFilterRef& filter);
  // Puts a copy of the given filter with its pin flipped in place of the
  // filter of its id; the query is not touched.
  void togglePin(const DynamicFilterRef& filter);
  void clearAllFilters();

  // The entries of the "Filters" menu, added to `menu`.
  void buildMenuItems(QMenu* menu);

 private:
  void runCombinedQuery();
  [[nodiscard]] qsizetype indexOfId(const QString& id) const;

  QList<DynamicFilterRef> filters_;
  QList<DynamicFilterAction> actions_;
  OnFiltersChanged onFiltersChanged_;
  OnFilteratorChanged onFilteratorChanged_;
};

// A tonal chip with the filter's icon, label and value. A tap runs
// onReactivate when given, else the action's own tap, else opens the menu.
class DynamicFilterChip final : public QPushButton {
  Q_OBJECT

 public:
  DynamicFilterChip(DynamicFilterRef filter, std::function<void()> onEdit, std::function<void()> onRemove,
                    std::function<void()> onTogglePin, std::function<void()> onReactivate = {}, QWidget* parent = nullptr);

  // "label: value", or the label alone when there is no value text.
  [[nodiscard]] static QString caption(const DynamicFilter& filter);
  // The chip's menu, built afresh from the filter.
  [[nodiscard]] QMenu* buildMenu(QWidget* parent);
  void tap();

 private:
  DynamicFilterRef filter_;
  std::function<void()> onEdit_, onRemove_, onTogglePin_, onReactivate_;
};

}  // namespace ravureda
