#pragma once
// The generic view over one paged resource list. From top to bottom: the
// filter area (the filter bar, the search box and a small menu with
// "Refresh"), replaced by the selection bar while records are selected; then
// the records area: a loading mark, an error panel with "Retry", an empty
// panel, or the records as the screen draws them (a plain list when it
// draws none).
//
// The filter row depends on the view's own width: from 600 on, the bar, a
// search box and the menu; below it, a search button in place of the box,
// which opens the search field over the whole row (the bar hides) with a
// close button that clears it.
//
// The view owns the list's selection (cleared when the list starts over with
// another search or filter: bulk actions act only on records shown) and its
// saved filters and pins: it reads these from the preferences store when it
// starts and writes every new list the bar hands it back at once. A failed
// read or write is logged and never stops the list.

#include "quelva_ravureda/src/core/resource/resource_controller.h"
#include "quelva_ravureda/src/widgets/filter/resource_filter.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QToolButton;

namespace ravureda {

class FilterFaces;
class PreferencesStore;
class UnreadableRecordsView;

// What a list offers its filter bar. A list without it (the pickers) shows
// only a search field above its records.
struct ResourceViewFilters {
  QList<FilterFieldConfig> fields;
  QList<ResourceCustomFilterDefinition> customFilters;
  // The list lets the merchant select records (the select-all box).
  bool showSelectAll = false;
  // Where the saved filters and pins are kept; none keeps them for the
  // view's lifetime only.
  PreferencesStore* preferences = nullptr;
};

// A bulk action of the selection bar; `handler` gets the selected records
// that are loaded, in list order.
template <typename T>
struct ResourceAction {
  QString label;
  LineIcon icon = LineIcon::check;
  bool destructive = false;
  std::function<void(const QList<T>&)> handler;
};

// A selection action with the records already bound.
struct ResourceViewAction {
  QString label;
  LineIcon icon = LineIcon::check;
  bool destructive = false;
  std::function<void()> run;
};

// How the view is laid out and what it shows in place of its defaults.
struct ResourceViewOptions {
  // Replaces the whole built-in filter area (and with it the selection bar).
  std::function<QWidget*()> filterBuilder;
  // Made once; replaces the default empty panel.
  std::function<QWidget*()> emptyState;
  // Made once; replaces the small animated logo.
  std::function<QWidget*()> loadingBuilder;
  QList<ResourceViewAction> selectionActions;
  // The records area takes all the height the view is given.
  bool expand = true;
};

class ResourceView final : public QWidget {
  Q_OBJECT

 public:
  enum class Shown { loading, error, empty, items };

  // What the view asks of its controller.
  struct Source {
    std::function<void()> load;
    std::function<void()> refresh;
    std::function<void(std::optional<QString>)> setSearch;
    // For the filter row: the bar's query becomes the controller's filter.
    DynamicFilterManager::OnFilteratorChanged applyQuery;
    QPointer<BlocBase> controller;
    // The ids of the loaded records; none before the first load.
    std::function<std::optional<QStringList>()> loadedIds;
  };

  using Action = ResourceViewAction;
  using Options = ResourceViewOptions;

  ResourceView(const QString& searchHint, Source source, std::optional<ResourceViewFilters> filters = std::nullopt,
               QWidget* parent = nullptr, Options options = {});

  // Shows one state of the list: `content` (taken; may be null) when there
  // are records to show, else the view's own state. The content shown
  // before goes, unless `content` is that same widget.
  void render(ResourceStatus status, std::optional<qsizetype> itemCount, QWidget* content);
  // One row for each record of the list that could not be read, over the
  // records; none hides them.
  void setUnreadable(const QList<quelva::UnreadableRecord>& records);
  [[nodiscard]] UnreadableRecordsView* unreadableRows() const { return unreadable_; }

  [[nodiscard]] Shown shown() const { return shown_; }
  [[nodiscard]] QLineEdit* searchField() const { return search_; }
  // For a screen whose hint follows the language.
  void setSearchHint(const QString& hint);
  [[nodiscard]] QPushButton* retryButton() const { return retry_; }
  [[nodiscard]] QWidget* content() const { return content_; }
  // Null for a list without filters.
  [[nodiscard]] ResourceFilter* filterBar() const { return filterBar_; }
  // The narrow row's search button, the open search's close button and the
  // "Refresh" menu's button; null for a list without the filter row.
  [[nodiscard]] QToolButton* searchButton() const { return searchOpen_; }
  [[nodiscard]] QToolButton* searchCloseButton() const { return searchClose_; }
  [[nodiscard]] QToolButton* moreButton() const { return more_; }
  // The selection bar (null without the filter row) and its action buttons.
  [[nodiscard]] QWidget* selectionBar() const { return selectionBar_; }
  [[nodiscard]] QList<QToolButton*> selectionActionButtons() const { return actionButtons_; }
  [[nodiscard]] QLabel* selectionCount() const { return selectionCount_; }
  [[nodiscard]] bool searchExpanded() const { return searchExpanded_; }
  // The row is laid out narrow (below 600 of the view's width).
  [[nodiscard]] bool narrowRow() const { return narrow_; }

  [[nodiscard]] const QSet<QString>& selectedIds() const { return selectedIds_; }
  [[nodiscard]] bool allSelected() const { return allSelected_; }
  [[nodiscard]] const QList<SavedFilter>& savedFilters() const { return savedFilters_; }
  [[nodiscard]] const QList<quelva::Json>& pinnedFilters() const { return pinnedFilters_; }

  // The selection, for the records the screen draws. `selected` none flips.
  void toggleSelection(const QString& id, std::optional<bool> selected = std::nullopt);
  [[nodiscard]] bool isSelected(const QString& id) const { return selectedIds_.contains(id); }
  void selectAll();
  void clearSelection();
  // Records that are gone for good (deleted here) leave the selection.
  void forget(const QStringList& ids);
  // Opens or closes the narrow row's search; closing clears the text.
  void setSearchExpanded(bool expanded);

 signals:
  void selectionChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  [[nodiscard]] ResourceFilterParams filterParams();
  void buildFilterRow(const QString& searchHint);
  void buildSelectionBar();
  void onSelectAllChanged(bool all);
  void onSavedFiltersChanged(const QList<SavedFilter>& filters);
  void onPinnedFiltersChanged(const QList<quelva::Json>& entries);
  void loadPinnedFilters();
  void placeFilterRow();
  void selectionUpdated();

  Source source_;
  std::optional<ResourceViewFilters> filters_;
  Options options_;
  ResourceFilter* filterBar_ = nullptr;
  QSet<QString> selectedIds_;
  bool allSelected_ = false;
  bool searchExpanded_ = false;
  bool narrow_ = false;
  QList<SavedFilter> savedFilters_;
  QList<quelva::Json> pinnedFilters_;
  QWidget* filterRow_ = nullptr;
  QWidget* searchFrame_ = nullptr;
  QLineEdit* search_ = nullptr;
  QToolButton* searchOpen_ = nullptr;
  QToolButton* searchClose_ = nullptr;
  QToolButton* more_ = nullptr;
  QWidget* selectionBar_ = nullptr;
  FilterFaces* faces_ = nullptr;
  QLabel* selectionCount_ = nullptr;
  QList<QToolButton*> actionButtons_;
  UnreadableRecordsView* unreadable_ = nullptr;
  QStackedLayout* stack_ = nullptr;
  QWidget* loading_ = nullptr;
  QWidget* error_ = nullptr;
  QWidget* empty_ = nullptr;
  QPushButton* retry_ = nullptr;
  QWidget* contentHolder_ = nullptr;
  QWidget* content_ = nullptr;
  Shown shown_ = Shown::loading;
};

// What a records builder may ask of the view's selection.
template <typename T>
class ResourceSelectionController {
 public:
  ResourceSelectionController(ResourceView* view, std::function<QList<T>()> selected)
      : view_(view), selected_(std::move(selected)) {}
  void toggleSelection(const QString& id, std::optional<bool> selected = std::nullopt) const {
    if (view_) view_->toggleSelection(id, selected);
  }
  [[nodiscard]] bool isSelected(const QString& id) const { return view_ && view_->isSelected(id); }
  [[nodiscard]] QList<T> selectedItems() const { return selected_ ? selected_() : QList<T>{}; }
  // Tells when the selection changed, for records drawn once.
  [[nodiscard]] ResourceView* view() const { return view_; }

 private:
  QPointer<ResourceView> view_;
  std::function<QList<T>()> selected_;
};

// The loaded records whose id is selected, in list order.
template <typename T>
[[nodiscard]] QList<T> resourceSelectedItems(const std::optional<SharedRecordList<T>>& items, const QSet<QString>& ids) {
  QList<T> out;
  if (!items || ids.isEmpty()) return out;
  for (const T& record : *items)
    if (ids.contains(record.id)) out.append(record);
  return out;
}

// The plain list of records when the screen draws none: a title and "ID: "
// with the id per row, a check box per row when `selectable`, and, while
// `hasMore`, a last row that asks for the next page as it is shown.
struct ResourceDefaultRow {
  QString title;
  QString id;
};
[[nodiscard]] QWidget* resourceDefaultList(const QList<ResourceDefaultRow>& rows, bool selectable, ResourceView* view,
                                           bool hasMore, std::function<void()> loadMore);

template <typename Controller, typename T>
struct ResourceViewConfig {
  QString searchHint;
  std::optional<ResourceViewFilters> filters;
  // Draws the records; none: the plain list.
  std::function<QWidget*(const SharedRecordList<T>& items, Controller& controller)> listBuilder;
  // Draws them with access to the selection; wins over listBuilder.
  std::function<QWidget*(const SharedRecordList<T>& items, Controller& controller,
                         ResourceSelectionController<T> selection)>
      selectableListBuilder;
  // Replaces the built-in filter area.
  std::function<QWidget*(Controller& controller)> filterBuilder;
  std::function<QWidget*()> emptyState;
  std::function<QWidget*()> loadingBuilder;
  QList<ResourceAction<T>> selectionActions;
  bool expand = true;
  // The plain list's rows carry check boxes.
  bool selectable = false;
};

// A view over `controller` that loads its page at once and rebuilds its
// records with the config's builder on every change of the list.
template <typename Controller, typename T>
ResourceView* makeResourceView(Controller& controller, ResourceViewConfig<Controller, T> config,
                               QWidget* parent = nullptr) {
  auto view = std::make_shared<QPointer<ResourceView>>();
  const auto selected = [&controller, view]() -> QList<T> {
    if (!*view) return {};
    return resourceSelectedItems(controller.state().items, (*view)->selectedIds());
  };
  ResourceView::Options options;
  if (config.filterBuilder)
    options.filterBuilder = [&controller, builder = config.filterBuilder] { return builder(controller); };
  options.emptyState = config.emptyState;
  options.loadingBuilder = config.loadingBuilder;
  options.expand = config.expand;
  for (const ResourceAction<T>& action : config.selectionActions)
    options.selectionActions.append(ResourceView::Action{action.label, action.icon, action.destructive,
                                     [handler = action.handler, selected] {
                                       if (handler) handler(selected());
                                     }});
  auto* made = new ResourceView(
      config.searchHint,
      {.load = [&controller] { controller.load(); },
       .refresh = [&controller] { controller.refresh(); },
       .setSearch = [&controller](std::optional<QString> text) { controller.setSearch(std::move(text)); },
       .applyQuery = resourceFilterQueryAction(controller),
       .controller = &controller,
       .loadedIds = [&controller]() -> std::optional<QStringList> {
         const auto& items = controller.state().items;
         if (!items) return std::nullopt;
         QStringList ids;
         ids.reserve(items->size());
         for (const auto& record : *items) ids.append(record.id);
         return ids;
       }},
      std::move(config.filters), parent, std::move(options));
  *view = made;
  auto build = [made, &controller, selected, list = std::move(config.listBuilder),
                selectable = std::move(config.selectableListBuilder),
                plainSelectable = config.selectable](const SharedRecordList<T>& items) -> QWidget* {
    if (selectable) return selectable(items, controller, ResourceSelectionController<T>(made, selected));
    if (list) return list(items, controller);
    QList<ResourceDefaultRow> rows;
    rows.reserve(items.size());
    for (const T& record : items) {
      if constexpr (requires { record.toString(); })
        rows.append({record.toString(), record.id});
      else
        rows.append({record.id, record.id});
    }
    return resourceDefaultList(rows, plainSelectable, made, controller.state().hasMore(),
                               [&controller] { controller.loadMore(); });
  };
  auto renderState = [made, &controller, build = std::move(build)] {
    const auto& state = controller.state();
    const std::optional<qsizetype> count =
        state.items ? std::optional<qsizetype>(state.items->size()) : std::nullopt;
    const bool showsItems = state.status != ResourceStatus::error && count && *count > 0;
    if constexpr (requires { state.unreadable; })
      made->setUnreadable(state.status == ResourceStatus::error ? QList<quelva::UnreadableRecord>() : state.unreadable);
    made->render(state.status, count, showsItems ? build(*state.items) : nullptr);
  };
  QObject::connect(&controller, &BlocBase::stateChanged, made, renderState);
  renderState();
  controller.load();
  return made;
}

// The older form: `builder` gets a copy of the records (none before the
// first page); for short lists such as the pickers' pages.
template <typename Controller, typename T>
ResourceView* makeResourceView(
    Controller& controller, const QString& searchHint,
    std::function<QWidget*(const std::optional<QList<T>>& items, Controller& controller)> builder,
    std::optional<ResourceViewFilters> filters = std::nullopt, QWidget* parent = nullptr) {
  ResourceViewConfig<Controller, T> config;
  config.searchHint = searchHint;
  config.filters = std::move(filters);
  config.listBuilder = [builder = std::move(builder)](const SharedRecordList<T>& items, Controller& c) {
    return builder(std::optional<QList<T>>(items.toList()), c);
  };
  return makeResourceView<Controller, T>(controller, std::move(config), parent);
}

}  // namespace ravureda
