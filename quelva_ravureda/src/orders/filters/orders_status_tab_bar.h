#pragma once
// The row of status tabs above the orders list: a back button, "All", then
// the seven order statuses with the store's counts (the orders holder's), or,
// when the store works with custom statuses, one tab per enabled custom
// status. A tap hands changed filters to the screen, which reloads.

#include "quelva/orders/order_status.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_summary.h"
#include "quelva_ravureda/src/orders/list/models/order_list_filters.h"
#include "quelva_ravureda/src/widgets/tab_chip.h"
#include "timing/clock.h"

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QScrollArea;
class QToolButton;

namespace ravureda {

struct OrdersStatusTabsInput {
  OrderListFilters filters;
  std::optional<quelva::Store> store;
  // The store's orders by status, as the orders holder keeps them; none: no
  // count badges on the status tabs.
  std::optional<quelva::StoreSummary> summary;
  // The orders holder's total; none: no badge on "All".
  std::optional<qint64> total;
  std::function<void(const OrderListFilters&)> onChange;
  std::function<void()> onBack;
};

// The enabled custom statuses when the store works with them; empty
// otherwise (the standard tabs show).
[[nodiscard]] QList<quelva::CustomStatusMapping> customStatusTabMappings(const std::optional<quelva::Store>& store);

// The orders' tabs are the shared tab chips.
using OrderStatusTab = TabChip;

class OrdersStatusTabBar final : public QWidget {
  Q_OBJECT

 public:
  explicit OrdersStatusTabBar(QWidget* parent = nullptr);

  // Shows the screen's state as it stands: the tabs built again, or, when
  // only their counts moved, the same tabs with the new counts.
  void setInput(OrdersStatusTabsInput input);
  // "All" first, then the status or custom-status tabs.
  [[nodiscard]] QList<OrderStatusTab*> tabs() const;
  [[nodiscard]] QToolButton* backButton() const { return back_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void rebuild();
  // Each tab's count, in the tabs' order ("All" first).
  [[nodiscard]] QList<std::optional<qint64>> tabCounts() const;

  OrdersStatusTabsInput input_;
  QToolButton* back_ = nullptr;
  TabChipRow* row_ = nullptr;
};

}  // namespace ravureda
