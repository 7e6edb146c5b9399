#pragma once
// The row above the orders list while no order is selected: the smart
// filter bar configured for orders (its chips are the screen's filter
// controls), the search box and a small menu with "Sync Orders" and
// "Export orders". It also keeps the screen's saved filters in the
// preferences, and applies a saved filter the merchant switches on.

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/filters/order_filter_controls.h"
#include "quelva_ravureda/src/core/resource/saved_filter.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QMenu;
class QTemporaryDir;
class QToolButton;

namespace quelva {
class ProductRepository;
}

namespace ravureda {

class OrdersBloc;
class PickerStores;
class OrdersSmartFilterBar;
class PreferencesStore;
struct OrdersSession;

// Below this row width the search box folds into a button.
inline constexpr int kOrdersFilterRowNarrowBelow = 500;

struct OrdersFilterRowServices {
  // The screen's filters change here (reloads the first page).
  std::function<void(const OrderListFilters&)> onFiltersChanged;
  // Every keystroke of the search box; the visible list narrows at once.
  std::function<void(const QString&)> onSearchChanged;
  // The search box took the focus: a search is likely to follow.
  std::function<void()> onSearchFocused;
  // Enter in the search box, or closing the narrow search: page 1 again.
  std::function<void()> onSearchSubmitted;
  // Select all (true) or none (false) of the visible orders.
  std::function<void(bool)> onSelectAll;
  std::function<void()> onSync;
  // Opens the export of the screen's orders.
  std::function<void(QWidget* context)> onExport;
  // Asks for a product (see OrderFilterControlContext).
  std::function<void(QWidget*, std::function<void(const quelva::Product&)>)> chooseProduct;
  // Where the saved filters and pins are kept; none: a private store that
  // ends with the row.
  PreferencesStore* preferences = nullptr;
};

struct OrdersFilterRowState {
  OrderListFilters filters;
  std::optional<quelva::Store> store;
  std::optional<int> visibleCount;
  int selectedCount = 0;
  bool syncing = false;

  bool operator==(const OrdersFilterRowState&) const = default;
};

class OrdersFilterRow final : public QWidget {
  Q_OBJECT

 public:
  explicit OrdersFilterRow(OrdersFilterRowServices services, QWidget* parent = nullptr);
  ~OrdersFilterRow() override;

  void setState(OrdersFilterRowState state);

  [[nodiscard]] OrdersSmartFilterBar* smartBar() const { return bar_; }
  [[nodiscard]] QLineEdit* searchField() const { return search_; }
  [[nodiscard]] QToolButton* searchButton() const { return searchButton_; }
  [[nodiscard]] QToolButton* searchCloseButton() const { return searchClose_; }
  [[nodiscard]] QToolButton* menuButton() const { return menuButton_; }
  [[nodiscard]] QMenu* menu() const { return menu_; }
  [[nodiscard]] bool isNarrow() const { return narrow_; }
  [[nodiscard]] bool isSearchOpen() const { return searchOpen_; }
  [[nodiscard]] const QList<SavedFilter>& savedFilters() const { return savedFilters_; }

  // Read at start; anything unreadable leaves the list empty, silently.
  void loadSavedFilters();
  void setSavedFilters(const QList<SavedFilter>& filters);
  // Switches a saved filter on (its query goes with every list request)
  // or off.
  void applySavedFilter(const SavedFilter& filter, bool activate);
  void setSearchOpen(bool open);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void renderRow();
  void pushBarParams();
  [[nodiscard]] PreferencesStore& preferences();

  OrdersFilterRowServices services_;
  OrdersFilterRowState state_;
  QList<SavedFilter> savedFilters_;
  bool narrow_ = false;
  bool searchOpen_ = false;
  std::unique_ptr<QTemporaryDir> privateDir_;
  std::unique_ptr<PreferencesStore> privatePreferences_;

  OrdersSmartFilterBar* bar_ = nullptr;
  QLineEdit* search_ = nullptr;
  QToolButton* searchButton_ = nullptr;
  QToolButton* searchClose_ = nullptr;
  QToolButton* menuButton_ = nullptr;
  QWidget* syncingLogo_ = nullptr;
  QMenu* menu_ = nullptr;
};

// The product quick filter's chooser: the shared product picker, first
// asking for a store (which becomes the current one).
[[nodiscard]] std::function<void(QWidget*, std::function<void(const quelva::Product&)>)> orderProductChooser(
    std::shared_ptr<PickerStores> stores, quelva::ProductRepository* products);

// Fills the status-tabs and filter-bar slots of the orders screen and keeps
// them in step with the orders holder, to which they send their changes;
// `exportOrders` opens the export.
void installOrderFilterRegions(QWidget& tabsSlot, QWidget& filterSlot, OrdersBloc& bloc, const OrdersSession& session,
                               std::function<void()> exportOrders);

}  // namespace ravureda
