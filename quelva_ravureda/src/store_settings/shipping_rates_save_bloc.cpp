/*
 * Carries out the saves and fee copies of the rate screens as coroutines and reports both through
 * one state value. A Save is first marked as running in admit(), then handle() passes it to
 * save(), which pauses, writes to the store or to a method, and publishes success or error. An
 * ImportFees goes through handle() to importFees(), which leaves the save's status alone. After an
 * await, both test `run` and then copy state() afresh, so what changed meanwhile is kept.
 */
#include "quelva_ravureda/src/store_settings/shipping_rates_save_bloc.h"

#include "quelva/core/cancel_token.h"
#include "quelva/core/quelva.h"
#include "quelva/shipping/shipping_method_repository.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"
#include "timing/clock.h"

#include <chrono>
#include <stdexcept>

namespace ravureda {

// Exception pointers are equal only when they refer to the same exception object, so a second
// failure with the same message still makes a different state. A new field of the state has to be
// added here too.
bool ShippingRatesSaveState::operator==(const ShippingRatesSaveState& other) const {
  return status == other.status && error == other.error && created == other.created && updated == other.updated &&
         importing == other.importing &&
         feesSerial == other.feesSerial && fees == other.fees && feesCarrier == other.feesCarrier &&
         importErrorSerial == other.importErrorSerial && importError == other.importError;
}

ShippingRatesSaveBloc::ShippingRatesSaveBloc(ShippingRatesTarget target, quelva::ShippingMethodRepository* methods,
                                             QObject* parent)
    // In order: a copy started during a save lands once the save is sent;
    // the save has taken its rates already.
    : Bloc(ShippingRatesSaveState{}, EventOrder::inOrder, parent),
      target_(std::move(target)),
      methods_(methods ? methods : &quelva::qv().shippingMethods()) {}

// A fee copy is let through even during a save. The status leaves inProgress only at the end of
// save(), so that is when the next Save is admitted.
bool ShippingRatesSaveBloc::admit(const ShippingRatesEvent& event) {
  if (!std::holds_alternative<shipping_rates_event::Save>(event)) return true;
  if (state().status == FutureStatus::inProgress) return false;
  // Marked at once, so a second press before handling begins is refused too.
  ShippingRatesSaveState next = state();
  next.status = FutureStatus::inProgress;
  next.error = nullptr;
  guard().setState(std::move(next));
  return true;
}

// The else branch counts on there being two event kinds: with a third one in the variant, std::get
// would throw std::bad_variant_access.
QCoro::Task<void> ShippingRatesSaveBloc::handle(ShippingRatesEvent event, Run run) {
  if (auto* save = std::get_if<shipping_rates_event::Save>(&event)) {
    co_await this->save(std::move(*save), run);
  } else {
    co_await importFees(std::get<shipping_rates_event::ImportFees>(std::move(event)), run);
  }
}

QCoro::Task<void> ShippingRatesSaveBloc::save(shipping_rates_event::Save save, Run run) {
  // The screens' pause before sending: closing the screen within it sends
  // nothing.
  co_await timing::clock().sleep(std::chrono::seconds(1));
  if (!run) co_return;
  const quelva::CancelToken token = run.token();
  // Declared outside the try block because the success step after the catch reads them; at most
  // one gets a value.
  std::optional<quelva::ShippingMethod> created;
  std::optional<quelva::ShippingMethod> updated;
  try {
    if (target_.kind == ShippingRatesTarget::Kind::storeDefaults) {
      // Thrown inside the try block, so it ends as the error status like a failed request.
      if (!target_.saver) throw std::logic_error("The default rates have no store saver");
      // The rates are captured by value since the builder may run after this coroutine has ended.
      // It sets the default rates alone and ignores the store it is handed.
      IntegrationSaver::UpdateBuilder build = [rates = save.rates](const quelva::Store&) {
        quelva::StoreUpdate update;
        update.defaultShippingRates = rates;
        return update;
      };
      // Past the pause the save is the store's: it runs in its turn even
      // when the screen closes meanwhile.
      auto saving = target_.saver->saveStore(target_.storeId, std::move(build));
      co_await std::move(saving);
    } else if (target_.method) {
      quelva::ShippingMethodUpdate update;
      update.name = save.name;
      // Logo and policy come from the method given at construction; target_ is not replaced after
      // a save.
      update.logoUrl = target_.method->logoUrl;
      update.status = quelva::ShippingMethodStatus::published;
      update.policy = target_.method->policy;
      update.rates = save.rates;
      const QString id = target_.method->id;
      const quelva::ShippingMethodRepository::UpdateOptions options;
      quelva::ShippingMethod saved = co_await methods_->update(update, id, options, token);
      updated = std::move(saved);
    } else {
      quelva::ShippingMethodCreate create;
      create.name = save.name;
      create.storeId = target_.storeId;
      create.status = quelva::ShippingMethodStatus::published;
      create.policy = quelva::ShippingMethodPolicy::private_;
      create.rates = save.rates;
      const quelva::Json params;
      quelva::ShippingMethod made = co_await methods_->create(create, params, token);
      created = std::move(made);
    }
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    if (!run) co_return;
    ShippingRatesSaveState failed = state();
    failed.status = FutureStatus::error;
    failed.error = failure;
    run.setState(std::move(failed));
    co_return;
  }
  if (!run) co_return;
  ShippingRatesSaveState done = state();
  done.status = FutureStatus::success;
  // Assigned even when empty, so an edit clears it, while `updated` keeps the last edit's result
  // until another one succeeds.
  done.created = std::move(created);
  if (updated) done.updated = std::move(updated);
  run.setState(std::move(done));
}

QCoro::Task<void> ShippingRatesSaveBloc::importFees(shipping_rates_event::ImportFees import, Run run) {
  ShippingRatesSaveState busy = state();
  busy.importing = true;
  run.setState(std::move(busy));
  try {
    auto fetching = fetchIntegrationFees(import.carrier, import.store);
    QList<quelva::ShippingRate> fees = co_await std::move(fetching);
    if (!run) co_return;
    // Read again instead of reusing the earlier copy: a Save admitted during the fetch has already
    // set inProgress, and old values would undo that mark.
    ShippingRatesSaveState done = state();
    done.importing = false;
    // Copying the same carrier twice may bring identical fees; the step from 1 to 2, say, still
    // makes the states unequal.
    ++done.feesSerial;
    done.fees = std::move(fees);
    done.feesCarrier = import.carrier;
    run.setState(std::move(done));
  } catch (...) {
    // Told in a snack bar; the rows keep their texts.
    const std::exception_ptr failure = std::current_exception();
    if (!run) co_return;
    ShippingRatesSaveState failed = state();
    failed.importing = false;
    // The fees of an earlier copy and their serial stay as they are, so a failure does not look
    // like new fees.
    ++failed.importErrorSerial;
    failed.importError = failure;
    run.setState(std::move(failed));
  }
}

}  // namespace ravureda

#include "moc_shipping_rates_save_bloc.cpp"
