#pragma once
// The order editing screen's holder: it fetches the one order the screen
// edits. Saves go through the form, which keeps the saved order itself, so
// nothing leaves the loaded or error state.

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/orders/update/update_order_event.h"
#include "quelva_ravureda/src/orders/update/update_order_state.h"

namespace quelva {
class OrderRepository;
}

namespace ravureda {

class UpdateOrderBloc final : public Bloc<UpdateOrderState, UpdateOrderEvent> {
  Q_OBJECT

 public:
  explicit UpdateOrderBloc(quelva::OrderRepository& orders, QObject* parent = nullptr);

 protected:
  QCoro::Task<void> handle(UpdateOrderEvent event, Run run) override;

 private:
  quelva::OrderRepository& orders_;
};

}  // namespace ravureda
