#pragma once
// The page of "/stores/:storeId/orders": one orders holder for the visit,
// closed with the page, above the orders view.

#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "quelva_ravureda/src/router/page_registry.h"

#include <QWidget>

#include <memory>

namespace ravureda {

class OrdersBloc;

class OrdersPage final : public QWidget, public RoutedPage {
  Q_OBJECT

 public:
  OrdersPage(OrdersSession session, const PageRequest& request, QWidget* parent = nullptr);
  ~OrdersPage() override;

  void routeChanged(const PageRequest& request) override;

  [[nodiscard]] OrdersBloc& bloc() const { return *bloc_; }
  [[nodiscard]] OrdersView& view() const { return *view_; }

 private:
  std::unique_ptr<OrdersBloc> bloc_;
  OrdersView* view_ = nullptr;
};

// Registers "OrdersPage"; `session` gives the current store and user.
void registerOrdersPage(PageRegistry& pages, OrdersSession session);

}  // namespace ravureda
