#pragma once
// The order editing screen's holder: it fetches the one order the screen
// edits and owns the form's holder for it (for the create route, one for a
// new order). Saves go through the form's holder, which keeps the saved
// order itself, so nothing leaves the loaded or error state.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/orders/update/order_form_services.h"
#include "quelva_ravureda/src/orders/update/update_order_event.h"
#include "quelva_ravureda/src/orders/update/update_order_state.h"

#include <QPointer>

namespace ravureda {

class OrderFormBloc;

class UpdateOrderBloc final : public Bloc<UpdateOrderState, UpdateOrderEvent> {
  Q_OBJECT

 public:
  explicit UpdateOrderBloc(OrderFormServices services, QObject* parent = nullptr);

  // The form's holder for the current state: a new order's before any load,
  // the loaded order's once loaded; none while loading or after a failure.
  [[nodiscard]] OrderFormBloc* formBloc();

 protected:
  QCoro::Task<void> handle(UpdateOrderEvent event, Run run) override;

 private:
  OrderFormServices services_;
  QPointer<OrderFormBloc> form_;
};

}  // namespace ravureda
