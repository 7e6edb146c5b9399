/*
 * Loads one order and pairs each state with the right form holder. A load drops the old form,
 * shows loading, awaits the repository, and ends in loaded with a new form or in error with none.
 * All forms are children of this bloc.
 */
#include "quelva_ravureda/src/orders/update/update_order_bloc.h"

#include "quelva/core/http_error.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/orders/order_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/orders/update/order_form_bloc.h"

namespace ravureda {

QString UpdateOrderLoad::toString() const { return QStringLiteral("UpdateOrderEvent.load(orderId: ") + orderId + u')'; }

QString toString(const UpdateOrderState& state) {
  if (std::holds_alternative<UpdateOrderInitial>(state)) return QStringLiteral("UpdateOrderState.initial()");
  if (std::holds_alternative<UpdateOrderLoading>(state)) return QStringLiteral("UpdateOrderState.loading()");
  if (const auto* loaded = std::get_if<UpdateOrderLoaded>(&state))
    return QStringLiteral("UpdateOrderState.loaded(order: ") + loaded->order.toString() + u')';
  return QStringLiteral("UpdateOrderState.error(exception: ") +
         failureText(std::get<UpdateOrderError>(state).failure, LocaleSettings::instance().currentTranslations()) + u')';
}

UpdateOrderBloc::UpdateOrderBloc(OrderFormServices services, QObject* parent)
    : Bloc(UpdateOrderInitial{}, EventOrder::inOrder, parent), services_(std::move(services)) {}

OrderFormBloc* UpdateOrderBloc::formBloc() {
  // Built on first request and then reused. Outside the initial state a missing form stays
  // missing, so a failed load never offers a blank new order.
  if (!form_ && std::holds_alternative<UpdateOrderInitial>(state()))
    form_ = new OrderFormBloc(services_, std::nullopt, this);
  return form_;
}

QCoro::Task<void> UpdateOrderBloc::handle(UpdateOrderEvent event, Run run) {
  // The form of the earlier state goes with it; its view goes at the same turn.
  if (form_) form_->deleteLater();
  form_ = nullptr;
  run.setState(UpdateOrderLoading{});
  FailureReason failure;
  try {
    const quelva::Order order = co_await services_.orders->find(event.orderId, run.token());
    // The run can end during the wait; it must then leave form and state alone.
    if (!run) co_return;
    // The form is set before the state, so a listener that asks for it on loaded gets it.
    form_ = new OrderFormBloc(services_, order, this);
    run.setState(UpdateOrderLoaded{order});
    co_return;
  } catch (...) {
    failure = failureReason(std::current_exception());
  }
  // A throw skips the check after the wait, so it is repeated here.
  if (!run) co_return;
  run.setState(UpdateOrderError{failure});
}

}  // namespace ravureda

#include "moc_update_order_bloc.cpp"
