#include "quelva_ravureda/src/auth/auth_router_session.h"

#include "quelva_ravureda/src/auth/auth_bloc.h"

namespace ravureda {

AuthRouterSession::AuthRouterSession(const AuthBloc& auth, const RouterSession* stores, QObject* parent)
    : RouterSession(parent), auth_(auth), stores_(stores) {
  connect(&AuthBloc::currentUser(), &CurrentUser::changed, this, &RouterSession::currentUserChanged);
  if (stores_) connect(stores_, &RouterSession::storesStateChanged, this, &RouterSession::storesStateChanged);
}

bool AuthRouterSession::isSignedIn() const { return auth_.state().isSignedIn(); }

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
