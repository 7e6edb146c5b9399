#pragma once
// The smart filter bar of the orders screen: eleven quick filters whose
// menus come from the current store (tags, members, custom statuses), the
// wilayas and fixed value lists. Every choice becomes a new OrderListFilters
// handed to the screen, which reloads the list.

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/widgets/filter/smart_filter_bar.h"
#include "quelva_ravureda/src/widgets/filter_builder/filter_models.h"
#include "quelva_ravureda/src/orders/filters/order_filter_controls.h"
#include "quelva_ravureda/src/orders/list/models/order_list_filters.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace ravureda {

// The keys in menu and chip order.
[[nodiscard]] const QStringList& orderFilterKeys();
// Whether the quick filter of `key` is in use in `filters`.
[[nodiscard]] bool orderFilterChecker(const QString& key, const OrderListFilters& filters);
// The names and icons of the keys in the current interface language.
[[nodiscard]] const FilterConfigProvider& orderFilterConfigProvider();

struct OrdersSmartFilterBarParams : SmartFilterHostParams {
  OrderListFilters filters;
  std::function<void(const OrderListFilters&)> onFiltersChanged;
  // The current store; none gives empty store-defined menus.
  std::optional<quelva::Store> store;
  // Asks for a product (see OrderFilterControlContext).
  std::function<void(QWidget* context, std::function<void(const quelva::Product&)> chosen)> chooseProduct;
  // The saved filter in force, and the switch of one on or off.
  std::optional<QString> activeSavedFilterId;
  std::function<void(const SavedFilter&, bool activate)> onSavedFilterToggled;
};

// The chips of the bar are the screen's quick-filter controls, and the
// bar's menu offers the same entries.
class OrdersSmartFilterBar final : public QWidget {
  Q_OBJECT

 public:
  OrdersSmartFilterBar(OrdersSmartFilterBarParams params, PinnedFiltersService pins, QWidget* parent = nullptr);

  void setParams(OrdersSmartFilterBarParams params);
  // See SmartFilterBar::setCounts.
  void setCounts(std::optional<int> itemCount, int selectedCount);
  [[nodiscard]] SmartFilterBar* bar() const { return bar_; }
  // The value entries of one key, children of `menu`.
  [[nodiscard]] QList<QAction*> submenuItems(const QString& key, QMenu* menu) const;
  void openDateFilter(QWidget* context);

 private:
  [[nodiscard]] SmartFilterBarConfig barConfig();
  [[nodiscard]] OrderFilterControlContext controlContext() const;

  OrdersSmartFilterBarParams params_;
  SmartFilterBar* bar_ = nullptr;
};

}  // namespace ravureda
