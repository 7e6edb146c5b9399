#pragma once
// The generic view over one paged resource list: a search field above the
// list, the list's filter bar on desktop widths, and the list's own loading,
// error (with a retry) and empty states around the content a screen builds
// from the loaded records.
//
// The view owns the list's selection (cleared when the list starts over with
// another search or filter) and its saved filters and pins: it reads these
// from the preferences store when it starts and writes every new list the
// bar hands it back at once. A failed read or write is logged and
// never stops the list.

#include "quelva_ravureda/src/widgets/filter/resource_filter.h"
#include "quelva_ravureda/src/core/resource/resource_controller.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;

namespace ravureda {

class PreferencesStore;

// What a list offers its filter bar. A list without it (the pickers) shows
// no filter row.
struct ResourceViewFilters {
  QList<FilterFieldConfig> fields;
  QList<ResourceCustomFilterDefinition> customFilters;
  // The list lets the merchant select records (the select-all box).
  bool showSelectAll = false;
  // Where the saved filters and pins are kept; none keeps them for the
  // view's lifetime only.
  PreferencesStore* preferences = nullptr;
};

class ResourceView final : public QWidget {
  Q_OBJECT

 public:
  enum class Shown { loading, error, empty, items };

  // What the view asks of its controller.
  struct Source {
    std::function<void()> load;
    std::function<void(std::optional<QString>)> setSearch;
    // For the filter row: the bar's query becomes the controller's filter.
    DynamicFilterManager::OnFilteratorChanged applyQuery;
    QPointer<BlocBase> controller;
    // The ids of the loaded records; none before the first load.
    std::function<std::optional<QStringList>()> loadedIds;
  };

  ResourceView(const QString& searchHint, Source source, std::optional<ResourceViewFilters> filters = std::nullopt,
               QWidget* parent = nullptr);

  // Shows one state of the list: `content` (taken; may be null) when there
  // are records to show, else the view's own state.
  void render(ResourceStatus status, std::optional<qsizetype> itemCount, QWidget* content);

  [[nodiscard]] Shown shown() const { return shown_; }
  [[nodiscard]] QLineEdit* searchField() const { return search_; }
  [[nodiscard]] QPushButton* retryButton() const { return retry_; }
  [[nodiscard]] QWidget* content() const { return content_; }
  // Null for a list without filters.
  [[nodiscard]] ResourceFilter* filterBar() const { return filterBar_; }

  [[nodiscard]] const QSet<QString>& selectedIds() const { return selectedIds_; }
  [[nodiscard]] bool allSelected() const { return allSelected_; }
  [[nodiscard]] const QList<SavedFilter>& savedFilters() const { return savedFilters_; }
  [[nodiscard]] const QList<quelva::Json>& pinnedFilters() const { return pinnedFilters_; }

 signals:
  void selectionChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  [[nodiscard]] ResourceFilterParams filterParams();
  void onSelectAllChanged(bool all);
  void onSavedFiltersChanged(const QList<SavedFilter>& filters);
  void onPinnedFiltersChanged(const QList<quelva::Json>& entries);
  void loadPinnedFilters();
  void placeFilterRow();

  Source source_;
  std::optional<ResourceViewFilters> filters_;
  ResourceFilter* filterBar_ = nullptr;
  QSet<QString> selectedIds_;
  bool allSelected_ = false;
  QList<SavedFilter> savedFilters_;
  QList<quelva::Json> pinnedFilters_;
  QLineEdit* search_;
  QStackedLayout* stack_;
  QWidget* loading_;
  QWidget* error_;
  QLabel* empty_;
  QPushButton* retry_;
  QWidget* contentHolder_;
  QWidget* content_ = nullptr;
  Shown shown_ = Shown::loading;
};

// A view over `controller` that loads page 1 at once and rebuilds its
// content with `builder` on every change of the list; with `filters`, its
// filter row filters the controller.
template <typename Controller, typename T>
ResourceView* makeResourceView(
    Controller& controller, const QString& searchHint,
    std::function<QWidget*(const std::optional<QList<T>>& items, Controller& controller)> builder,
    std::optional<ResourceViewFilters> filters = std::nullopt, QWidget* parent = nullptr) {
  auto* view = new ResourceView(
      searchHint,
      {.load = [&controller] { controller.load(); },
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
      std::move(filters), parent);
  auto renderState = [view, &controller, builder = std::move(builder)] {
    const auto& state = controller.state();
    const std::optional<qsizetype> count =
        state.items ? std::optional<qsizetype>(state.items->size()) : std::nullopt;
    const bool showsItems = state.status != ResourceStatus::error && count && *count > 0;
    view->render(state.status, count, showsItems ? builder(state.items, controller) : nullptr);
  };
  QObject::connect(&controller, &BlocBase::stateChanged, view, renderState);
  renderState();
  controller.load();
  return view;
}

}  // namespace ravureda
