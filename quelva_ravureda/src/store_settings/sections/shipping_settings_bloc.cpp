#include "quelva_ravureda/src/store_settings/sections/shipping_settings_bloc.h"

#include "quelva/core/cancel_token.h"
#include "quelva/core/quelva.h"
#include "quelva/shipping/shipping_method_repository.h"
#include "quelva/shipping/shipping_price_repository.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"

namespace ravureda {

ShippingSettingsBloc::ShippingSettingsBloc(ReravuzaStoresBloc& stores, IntegrationSaver* saver,
                                           quelva::ShippingPriceRepository* prices,
                                           quelva::ShippingMethodRepository* methods, QObject* parent)
    // In order: a second Select waits for the first to end and then takes
    // over the selecting mark.
    : Bloc(ShippingSettingsState{}, EventOrder::inOrder, parent),
      stores_(stores),
      saver_(saver ? saver : &IntegrationSaver::of(stores)),
      prices_(prices ? prices : &quelva::qv().shippingPrices()),
      methods_(methods ? methods : &quelva::qv().shippingMethods()) {}

QCoro::Task<void> ShippingSettingsBloc::handle(ShippingSettingsEvent event, Run run) {
  if (auto* select = std::get_if<shipping_settings_event::SelectDefault>(&event)) {
    co_await selectDefault(std::move(*select), run);
  } else if (auto* price = std::get_if<shipping_settings_event::DeletePrice>(&event)) {
    co_await deletePrice(price->priceId, run);
  } else {
    co_await deleteMethod(std::get<shipping_settings_event::DeleteMethod>(event).methodId, run);
  }
}

void ShippingSettingsBloc::tell(const Run& run, ShippingSettingsState::Notice::Kind kind, QString name,
                                std::exception_ptr error) {
  ShippingSettingsState next = state();
  next.selectingId.reset();
  next.notice = ShippingSettingsState::Notice{++notices_, kind, std::move(name), std::move(error)};
  run.setState(std::move(next));
}

QCoro::Task<void> ShippingSettingsBloc::selectDefault(shipping_settings_event::SelectDefault select, Run run) {
  ShippingSettingsState selecting = state();
  selecting.selectingId = select.priceId;
  run.setState(std::move(selecting));
  IntegrationSaver::UpdateBuilder build = [priceId = select.priceId](const quelva::Store&) {
    quelva::StoreUpdate update;
    update.shippingPriceId = priceId;
    return update;
  };
  try {
    // The store's saves run in turn; a save that waits or runs is not
    // stopped when the page goes, so the default it asked for is set.
    auto saving = saver_->saveStore(select.storeId, std::move(build));
    co_await std::move(saving);
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    if (run) tell(run, ShippingSettingsState::Notice::Kind::defaultFailed, select.priceName, failure);
    co_return;
  }
  if (!run) co_return;
  // The holder fetches the store again, so the new default shows.
  stores_.add(stores_event::RefreshCurrentStore{});
  tell(run, ShippingSettingsState::Notice::Kind::defaultSet, select.priceName);
}

QCoro::Task<void> ShippingSettingsBloc::deletePrice(QString priceId, Run run) {
  const quelva::CancelToken token = run.token();
  try {
    // Every list of tables drops it through the repository's announcement.
    co_await prices_->remove(priceId, token);
  } catch (...) {
    const std::exception_ptr failure = std::current_exception();
    if (run) tell(run, ShippingSettingsState::Notice::Kind::deleteFailed, {}, failure);
    co_return;
  }
  if (run) tell(run, ShippingSettingsState::Notice::Kind::priceDeleted);
}

QCoro::Task<void> ShippingSettingsBloc::deleteMethod(QString methodId, Run run) {
  const quelva::CancelToken token = run.token();
  try {
    co_await methods_->remove(methodId, token);
  } catch (...) {
    // The stores holder keeps the method: it is still on the server.
    const std::exception_ptr failure = std::current_exception();
    if (run) tell(run, ShippingSettingsState::Notice::Kind::deleteFailed, {}, failure);
    co_return;
  }
  if (!run) co_return;
  stores_.add(stores_event::RemoveShippingMethod{methodId});
  tell(run, ShippingSettingsState::Notice::Kind::methodDeleted);
}

}  // namespace ravureda

#include "moc_shipping_settings_bloc.cpp"
