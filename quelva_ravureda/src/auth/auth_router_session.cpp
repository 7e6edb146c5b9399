/*
 * Answers the router's questions from the sign-in holder's state and, once joined, from the stores
 * facts, asking them afresh on each call and caching nothing. Changes on either side are relayed
 * as the base session's own signals.
 */
#include "quelva_ravureda/src/auth/auth_router_session.h"

#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/stores/stores_router_facts.h"

namespace ravureda {

AuthRouterSession::AuthRouterSession(const AuthBloc& auth, QObject* parent) : RouterSession(parent), auth_(auth) {
  connect(&AuthBloc::currentUser(), &CurrentUser::changed, this, &RouterSession::currentUserChanged);
}

// The pointer is set before the connection, so the first change relayed is already answered from
// `stores`.
void AuthRouterSession::joinStores(const StoresRouterFacts& stores, const BlocBase& holder) {
  stores_ = &stores;
  connect(&holder, &BlocBase::stateChanged, this, &RouterSession::storesStateChanged);
}

bool AuthRouterSession::isSignedIn() const { return auth_.state().isSignedIn(); }

// A null string when the state carries no session, which includes a loading state in the middle of
// an operation.
QString AuthRouterSession::userId() const {
  const auto& session = auth_.state().auth();
  return session ? session->user.id : QString();
}

bool AuthRouterSession::isStoreKnown(const QString& storeId) const {
  return stores_ && stores_->isStoreKnown(storeId);
}

bool AuthRouterSession::ownsStore(const QString& storeId) const { return stores_ && stores_->ownsStore(storeId); }

bool AuthRouterSession::hasStoreScope(const QString& storeId, const QString& scope) const {
  return stores_ && stores_->hasStoreScope(storeId, scope);
}

// Before the stores are joined this is nullopt, not an empty id.
std::optional<QString> AuthRouterSession::currentStoreId() const {
  return stores_ ? stores_->currentStoreId() : std::nullopt;
}

std::optional<QString> AuthRouterSession::currentStorePublicUrl() const {
  return stores_ ? stores_->currentStorePublicUrl() : std::nullopt;
}

bool AuthRouterSession::currentStoreHasShippingCountry() const {
  return stores_ && stores_->currentStoreHasShippingCountry();
}

}  // namespace ravureda

#include "moc_auth_router_session.cpp"
