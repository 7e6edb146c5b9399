#pragma once
// The filter bar above a generic resource list: a select-all box, the
// "Filters" menu (the list's custom filters, its fields, the advanced filter
// builder and its saved filters) and one chip per filter in use, with the
// pinned filters that are not in use kept as reminder chips.
//
// The bar owns only its active filters; the list owns the saved filters and
// the pinned entries and gets every new list of them through the callbacks.

#include "quelva/core/json.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/widgets/filter/dynamic_filter_manager.h"
#include "quelva_ravureda/src/widgets/filter_builder/filter_models.h"
#include "quelva_ravureda/src/core/resource/saved_filter.h"
#include "quelva_ravureda/src/core/resource/resource_filters.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QHBoxLayout;
class QToolButton;

namespace ravureda {

enum class DatePresetKind;

struct ResourceCustomFilterResult {
  QString label;  // shown on the chip
  QString value;  // queried
};

struct ResourceCustomFilterDefinition {
  QString key;  // the field name queried
  QString label;
  QString iconKey;
  std::function<QCoro::Task<std::optional<ResourceCustomFilterResult>>(QWidget* context)> picker;
};

struct ResourceFilterParams {
  QList<FilterFieldConfig> fields;
  DynamicFilterManager::OnFilteratorChanged onFilteratorChanged;
  bool showSelectAll = false;
  bool allSelected = false;
  std::function<void(bool)> onSelectAllChanged;
  // The list's controller: the bar redraws on each of its changes and shows
  // its number of loaded items (none before the first load).
  QPointer<BlocBase> controller;
  std::function<std::optional<qsizetype>()> loadedItemCount;
  QList<ResourceCustomFilterDefinition> customFilters;
  QList<SavedFilter> savedFilters;
  std::function<void(const QList<SavedFilter>&)> onSavedFiltersChanged;
  // {"id", "label", "icon", "value", "values"}, absent values as null.
  QList<quelva::Json> pinnedFilters;
  std::function<void(const QList<quelva::Json>&)> onPinnedFiltersChanged;
};

// The ISO text of a local date-time as field filters carry it: no zone,
// milliseconds always.
[[nodiscard]] QString resourceFilterDateText(const QDateTime& local);
// The query group of a saved filter's "filtering"; throws
// std::invalid_argument on a group that is not an object or an unknown
// operation name.
[[nodiscard]] std::shared_ptr<const filterator::ApiQueryFilteringGroup> resourceFilteringFromJson(const quelva::Json& json);

// The query action a list gives its bar: none clears the controller's
// filters; a query becomes its saved filter, "Custom Filter" with a "temp_"
// id, over the controller's other filters, and the list starts over.
template <typename Controller>
[[nodiscard]] DynamicFilterManager::OnFilteratorChanged resourceFilterQueryAction(Controller& controller) {
  return [&controller](const std::optional<filterator::ApiQuery>& query) {
    if (!query) return controller.clearFilters();
    const QString id = QStringLiteral("temp_") + QString::number(QDateTime::currentMSecsSinceEpoch());
    const ResourceFilters current = controller.state().filters;
    controller.setFilters(ResourceFilters(current.searchQuery(),
                                          SavedFilter::fromApiQuery(QStringLiteral("Custom Filter"), *query, id)));
  };
}

class ResourceFilter final : public QWidget {
  Q_OBJECT

 public:
  explicit ResourceFilter(ResourceFilterParams params, QWidget* parent = nullptr);

  // The list's new parameters. The menu is made again only when the saved
  // filters changed; the query callback of the start stays.
  void setParams(ResourceFilterParams params);

  [[nodiscard]] const QList<DynamicFilterRef>& activeFilters() const { return activeFilters_; }
  [[nodiscard]] DynamicFilterManager& manager() { return *manager_; }
  // The chips in their shown order, the reminders among them.
  [[nodiscard]] QList<DynamicFilterChip*> chips() const;
  [[nodiscard]] QCheckBox* selectAllBox() const { return selectAll_; }
  [[nodiscard]] QToolButton* menuButton() const { return menuButton_; }
  // The "Filters" menu as it opens now.
  [[nodiscard]] QMenu* buildMenu(QWidget* parent);

  // What the menu entries and chips do, reachable for the list's tests.
  // `range`: a date field's span, [first, second) as field texts.
  void applyFilter(const QString& key, const QString& text,
                   std::optional<std::pair<QString, QString>> range = std::nullopt);
  void applyDateShortcut(const QString& key, DatePresetKind kind);
  // From `range`'s start to the end of the last second it includes.
  void applyDateRange(const QString& key, const std::pair<QDateTime, QDateTime>& range);
  void loadSavedFilter(const SavedFilter& filter);
  void editFilter(const QString& id);
  void togglePin(const DynamicFilterRef& filter);
  void reactivate(const quelva::Json& entry);

 private:
  [[nodiscard]] QList<DynamicFilterAction> buildActions();
  [[nodiscard]] DynamicFilterAction fieldAction(const FilterFieldConfig& field);
  [[nodiscard]] const FilterFieldConfig* field(const QString& key) const;
  [[nodiscard]] bool isPinned(const QString& id) const;
  [[nodiscard]] qsizetype activeIndex(const QString& id) const;
  void putFilter(DynamicFilterRef filter);
  void showTextInput(const FilterFieldConfig& field);
  void showBooleanDialog(const FilterFieldConfig& field);
  void showSelectEditDialog(const FilterFieldConfig& field, const std::optional<QString>& current);
  void showCustomDatePicker(const FilterFieldConfig& field);
  void openCustomFilter(const QString& key);
  void showAdvancedFilter();
  void editAdvancedFilter(const QString& id);
  void openBuilder(std::function<void(const FilterBuilderResult&)> onResult);
  void askToSave(const FilterBuilderResult& result);
  void rebuild();
  // Puts the "Filters" menu as it opens now on its button; an open menu is
  // left as it is and made again once it closes.
  void refreshMenu();
  // True while a menu of one of the row's chips is open: the row is drawn
  // again once it closes.
  bool holdRebuildForChipMenu();
  // Calls `again` once `menu` has closed and what was chosen in it has run;
  // `waiting` is true until then.
  void againOnceClosed(QMenu* menu, bool& waiting, void (ResourceFilter::*again)());

  ResourceFilterParams params_;
  // The manager's query action stays the one of the start.
  DynamicFilterManager::OnFilteratorChanged startQueryAction_;
  std::unique_ptr<DynamicFilterManager> manager_;
  QList<DynamicFilterRef> activeFilters_;
  QMetaObject::Connection controllerConnection_;
  QHBoxLayout* row_ = nullptr;
  QCheckBox* selectAll_ = nullptr;
  // Kept across the row's rebuilds, so that the list's changes (a page that
  // arrives, a refresh) leave an open menu open.
  QToolButton* menuButton_ = nullptr;
  bool menuRefreshWaits_ = false;
  bool rebuildWaits_ = false;
};

}  // namespace ravureda
