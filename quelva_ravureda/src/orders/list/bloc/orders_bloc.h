#pragma once
// The list of one store's orders behind the orders screen: loaded page by
// page with the screen's filters, kept current by single-order events from
// the order form, the status menu and the store's realtime channel.
//
// Ordering:
// - Loads are latest-wins: a load started while another runs (a filter or
//   search change during a page load) cancels the older one, whose reply is
//   never shown.
// - Add, edit and delete change the list as they arrive (inside add()), on
//   the state of that moment, and never supersede a running load: a
//   realtime event during a page load must not cost the page.
// - An update runs beside the loads; it is not cancelled by them.
//
// A failed load keeps the orders on display with the status "error": a
// passing network failure does not blank the merchant's list.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_event.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_state.h"

namespace quelva {
class OrderRepository;
struct OrderListQuery;
}  // namespace quelva

namespace ravureda {

// The statuses a list request filters by, from the status parameter: a
// name, or a list of names; none when any name is not one of the seven.
[[nodiscard]] std::optional<QList<quelva::OrderStatus>> buildStatusList(const quelva::Json& value);

// The list request of one load: the filters' query values, the search text
// over the filters' own, sorted by creation time, newest first, with no page
// size of its own.
[[nodiscard]] quelva::OrderListQuery ordersListQuery(const orders_event::Load& load);

class OrdersBloc final : public Bloc<OrdersState, OrdersEvent> {
  Q_OBJECT

 public:
  // Without a repository it uses the platform client's at each request.
  explicit OrdersBloc(quelva::OrderRepository* repository = nullptr, QObject* parent = nullptr);
  ~OrdersBloc() override;

 protected:
  QCoro::Task<void> handle(OrdersEvent event, Run run) override;
  bool admit(const OrdersEvent& event) override;

 private:
  QCoro::Task<void> onLoad(orders_event::Load load, Run run);
  QCoro::Task<void> onUpdate(orders_event::Update update, Run guard);
  // Add and edit: the order replaces those of its id in place, or comes
  // first when the list has none.
  void putOrder(const quelva::Order& order);
  void deleteOrder(const QString& orderId);

  [[nodiscard]] quelva::OrderRepository& repository() const;

  quelva::OrderRepository* repository_;
};

}  // namespace ravureda
