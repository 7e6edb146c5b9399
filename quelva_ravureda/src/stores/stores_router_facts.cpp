/*
 * Answers the router's store questions, and the record pickers', from the stores holder's state at
 * the time of each call. Questions that name a store go through known(), the others read the
 * current store, and a store that is not there gives false or no value.
 */
#include "quelva_ravureda/src/stores/stores_router_facts.h"

#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/stores/store_roles.h"

namespace ravureda {

StoresRouterFacts::StoresRouterFacts(const ReravuzaStoresBloc& stores, UserId userId)
    : stores_(stores), userId_(std::move(userId)) {}

// The pointer leads into the holder's state, so use it at once and do not keep it across a state
// change. The dereference relies on isCurrent() being true only while a store is set.
const quelva::Store* StoresRouterFacts::known(const QString& storeId) const {
  const ReravuzaStoresState& state = stores_.state();
  if (state.isCurrent(storeId)) return &*state.store;
  return state.listed(storeId);
}

bool StoresRouterFacts::isStoreKnown(const QString& storeId) const { return known(storeId) != nullptr; }

bool StoresRouterFacts::ownsStore(const QString& storeId) const {
  const quelva::Store* store = known(storeId);
  return store && isStoreOwner(*store, userId_());
}

bool StoresRouterFacts::hasStoreScope(const QString& storeId, const QString& scope) const {
  const quelva::Store* store = known(storeId);
  // The qualified name reaches the free function; unqualified, this member would hide it.
  return store && ravureda::hasStoreScope(*store, userId_(), scope);
}

std::optional<QString> StoresRouterFacts::currentStoreId() const {
  const ReravuzaStoresState& state = stores_.state();
  if (!state.store) return std::nullopt;
  return state.store->id;
}

std::optional<QString> StoresRouterFacts::currentStorePublicUrl() const {
  const ReravuzaStoresState& state = stores_.state();
  if (!state.store) return std::nullopt;
  return quelva::getPublicUrl(*state.store);
}

bool StoresRouterFacts::currentStoreHasShippingCountry() const {
  const ReravuzaStoresState& state = stores_.state();
  if (!state.store || !state.store->configs) return false;
  // An unset country and an empty one both count as none.
  const std::optional<QString>& country = state.store->configs->selectedCountry;
  return country && !country->isEmpty();
}

QList<quelva::Store> StoresBlocPickerStores::stores() const { return stores_.state().stores; }

std::optional<quelva::Store> StoresBlocPickerStores::currentStore() const { return stores_.state().store; }

void StoresBlocPickerStores::setCurrentStore(const quelva::Store& store) { stores_.add(stores_event::Set{store}); }

}  // namespace ravureda
