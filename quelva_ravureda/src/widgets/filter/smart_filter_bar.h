#pragma once
// The one-line filter bar above the orders and products lists: a select-all
// check box, the filter menu, a chip for every quick filter in use or
// pinned, and a chip for every saved filter that is active or pinned.
//
// The bar owns only the merchant's pins (kept through PinnedFiltersService);
// filter values, saved filters and the selection are the host's, handed in
// through SmartFilterBarConfig and changed only through its callbacks. The
// host's list types stay with the host: the bar sees them through the
// callbacks alone.

#include "quelva_ravureda/src/widgets/filter/pinned_filters_service.h"
#include "quelva_ravureda/src/widgets/filter_builder/filter_models.h"
#include "quelva_ravureda/src/core/resource/saved_filter.h"

#include <QIcon>
#include <QMap>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QHBoxLayout;
class QMenu;
class QToolButton;

namespace ravureda {

struct FilterConfig {
  QString displayName;
  QIcon icon;
};

// The presentation of the quick-filter keys.
class FilterConfigProvider {
 public:
  FilterConfigProvider() = default;
  FilterConfigProvider(QMap<QString, FilterConfig> configs, QStringList sources = {})
      : configs_(std::move(configs)), sources_(std::move(sources)) {}

  // The key itself when it has no entry.
  [[nodiscard]] QString getDisplayName(const QString& key) const;
  // A generic filter icon when the key has no entry.
  [[nodiscard]] QIcon getIcon(const QString& key) const;
  [[nodiscard]] const QStringList& sources() const { return sources_; }

 private:
  QMap<QString, FilterConfig> configs_;
  QStringList sources_;
};

// The keys of `keys`, in their order, that `isFilterActive` says are in use.
[[nodiscard]] QStringList getActiveFilterKeys(const QStringList& keys, const std::function<bool(const QString&)>& isFilterActive);

struct SmartFilterBarConfig {
  FilterConfigProvider configProvider;
  QStringList filterKeys;  // menu and chip order
  // Whether the quick filter of a key is in use in the host's filters.
  std::function<bool(const QString& key)> isFilterActive;
  std::optional<QString> activeSavedFilterId;
  // The host's chip of one quick filter.
  std::function<QWidget*(const QString& key)> buildFilter;
  QList<SavedFilter> savedFilters;
  std::function<void(const QList<SavedFilter>&)> onSavedFiltersChanged;
  // Select all: the number of items shown (none: unknown) and how many are selected.
  std::optional<int> itemCount;
  int selectedCount = 0;
  // true: select every shown item; false: select none.
  std::function<void(bool selectAll)> onSelectionChanged;
  std::function<void()> onRefresh;
  // Opens the host's saved-filter editor; none when cancelled.
  std::function<std::optional<SavedFilter>(QWidget* context)> onCreateSavedFilter;
  std::function<void(QWidget* context)> onOpenProductFilter;  // key "product"
  std::function<void(QWidget* context)> onOpenDateFilter;     // key "date"
  // The value entries of one key's submenu, made children of `menu`; none
  // makes the key a plain entry.
  std::function<QList<QAction*>(const QString& key, QMenu* menu)> buildSubmenuItems;
  // Applies (true) or removes (false) a saved filter in the host's filters.
  std::function<void(const SavedFilter&, bool activate)> onSavedFilterToggled;
  // The name a saved filter shows; none: its stored name.
  std::function<QString(const SavedFilter&)> savedFilterName;
};

// What every list screen hands its smart filter bar besides its own filter
// record: its saved filters, its selection and its advanced-filter fields.
struct SmartFilterHostParams {
  QList<SavedFilter> savedFilters;
  std::function<void(const QList<SavedFilter>&)> onSavedFiltersChanged;
  std::optional<int> itemCount;
  int selectedCount = 0;
  std::function<void(bool selectAll)> onSelectionChanged;
  std::function<void()> onRefresh;
  QList<FilterFieldConfig> filterFields;
};

// Copies the host's part into `config`; new saved filters come from the
// saved filter dialog over the host's fields.
void applySmartFilterHostParams(SmartFilterBarConfig& config, const SmartFilterHostParams& host);

// "حذف الفلتر" with the message, "إلغاء" (no) and "حذف" (yes); none when dismissed.
class DeleteConfirmationDialog {
 public:
  [[nodiscard]] static std::optional<bool> show(QWidget* context, const QString& message);
};

// The row of a filter bar inside `host`: one line that scrolls sideways,
// never down.
[[nodiscard]] QHBoxLayout* makeFilterBarRow(QWidget* host);

class SmartFilterBar final : public QWidget {
  Q_OBJECT

 public:
  SmartFilterBar(SmartFilterBarConfig config, PinnedFiltersService pins, QWidget* parent = nullptr);

  // The host's new parameters; the bar rebuilds with its pins kept.
  void setConfig(SmartFilterBarConfig config);
  // Only the counts changed (a search keystroke, a selection): the
  // select-all box follows them without a rebuild of the chips and menu.
  void setCounts(std::optional<int> itemCount, int selectedCount);

  [[nodiscard]] const QSet<QString>& pinnedFilters() const { return pinnedFilters_; }
  [[nodiscard]] const QSet<QString>& pinnedSavedFilters() const { return pinnedSavedFilters_; }
  // Below 600 logical pixels the compact form.
  [[nodiscard]] bool isCompact() const;
  [[nodiscard]] QMenu* menu() const { return menu_; }

  // What the menu's and chips' buttons do.
  void toggleFilterPin(const QString& key);
  void toggleSavedFilterPin(const QString& id);
  void toggleSavedFilter(const SavedFilter& filter);
  void createSavedFilter();
  void deleteSavedFilter(const SavedFilter& filter);
  // The visible quick-filter keys and saved-filter ids, in row order.
  [[nodiscard]] QStringList visibleFilterKeys() const;
  [[nodiscard]] QStringList visibleSavedFilterIds() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  void rebuildMenu();
  void savePins();
  [[nodiscard]] QWidget* savedFilterChip(const SavedFilter& filter);
  [[nodiscard]] QString shownName(const SavedFilter& filter) const;
  void showCounts();

  SmartFilterBarConfig config_;
  PinnedFiltersService pins_;
  QSet<QString> pinnedFilters_;
  QSet<QString> pinnedSavedFilters_;
  bool compact_ = false;
  QHBoxLayout* row_ = nullptr;
  QMenu* menu_ = nullptr;
  QCheckBox* selectAll_ = nullptr;
};

}  // namespace ravureda
