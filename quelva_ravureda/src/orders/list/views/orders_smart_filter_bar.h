#pragma once
// The smart filter bar of the orders screen: eleven quick filters whose
// submenus come from the current store (tags, members, custom statuses),
// the wilayas and fixed value lists. Every choice becomes a new
// OrderListFilters handed to the screen, which reloads the list.

#include "quelva/places/state.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/widgets/filter/smart_filter_bar.h"
#include "quelva_ravureda/src/core/widgets/filter_builder/filter_models.h"
#include "quelva_ravureda/src/orders/list/models/order_list_filters.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace ravureda {

// The keys in menu and chip order.
[[nodiscard]] const QStringList& orderFilterKeys();
// Whether the quick filter of `key` is in use in `filters`.
[[nodiscard]] bool orderFilterChecker(const QString& key, const OrderListFilters& filters);
// "Meta", "TikTok" ...; any other source unchanged.
[[nodiscard]] QString orderSourceName(const QString& source);
// The names and icons of the keys in the current interface language.
[[nodiscard]] const FilterConfigProvider& orderFilterConfigProvider();

struct OrdersSmartFilterBarParams : SmartFilterHostParams {
  OrderListFilters filters;
  std::function<void(const OrderListFilters&)> onFiltersChanged;
  // The screen's chip of a key; none: the bar's own chip with the key's name
  // and submenu.
  std::function<QWidget*(const QString& key)> buildFilter;
  // The current store; none gives empty submenus.
  std::optional<quelva::Store> store;
  // The wilayas; none while they load or when they could not be loaded.
  std::optional<QList<quelva::places::State>> states;
  bool loadingStates = false;
  // Opens the product chooser and yields the chosen product.
  std::function<std::optional<quelva::Product>(QWidget* context)> chooseProduct;
  // The screen's entries of a key's submenu; none: the bar's own.
  std::function<QList<QAction*>(const QString& key, QMenu* menu)> buildSubmenuItems;
  // The saved filter in force, and the switch of one on or off.
  std::optional<QString> activeSavedFilterId;
  std::function<void(const SavedFilter&, bool activate)> onSavedFilterToggled;
};

class OrdersSmartFilterBar final : public QWidget {
  Q_OBJECT

 public:
  OrdersSmartFilterBar(OrdersSmartFilterBarParams params, PinnedFiltersService pins, QWidget* parent = nullptr);

  void setParams(OrdersSmartFilterBarParams params);
  [[nodiscard]] SmartFilterBar* bar() const { return bar_; }
  // The value entries of one key, children of `menu`.
  [[nodiscard]] QList<QAction*> submenuItems(const QString& key, QMenu* menu);
  void openDateFilter(QWidget* context);

 private:
  [[nodiscard]] SmartFilterBarConfig barConfig();
  [[nodiscard]] QWidget* defaultChip(const QString& key);
  void change(const std::function<void(OrderListFilters&)>& edit);

  OrdersSmartFilterBarParams params_;
  SmartFilterBar* bar_ = nullptr;
};

}  // namespace ravureda
