#pragma once
// The router's view of the sign-in holder. The guards read the holder's
// current state (signed in only while it carries a session); they run again
// whenever the published current user changes, and when a screen asks
// (the sign-in screen does on every state, which takes a user who has just
// signed in away from it).
//
// The store questions are the stores holder's: once joined to it they are
// answered from its current state, and "no" before.

#include "quelva_ravureda/src/router/router_session.h"

namespace ravureda {

class AuthBloc;
class BlocBase;
class StoresRouterFacts;

class AuthRouterSession final : public RouterSession {
  Q_OBJECT

 public:
  // `auth` outlives the session.
  explicit AuthRouterSession(const AuthBloc& auth, QObject* parent = nullptr);

  // Answers the store questions from `stores`, and tells of every new state
  // of `holder` (the holder `stores` reads). Both outlive the session.
  void joinStores(const StoresRouterFacts& stores, const BlocBase& holder);

  [[nodiscard]] bool isSignedIn() const override;
  [[nodiscard]] QString userId() const override;
  [[nodiscard]] bool isStoreKnown(const QString& storeId) const override;
  [[nodiscard]] bool ownsStore(const QString& storeId) const override;
  [[nodiscard]] bool hasStoreScope(const QString& storeId, const QString& scope) const override;
  [[nodiscard]] std::optional<QString> currentStoreId() const override;
  [[nodiscard]] std::optional<QString> currentStorePublicUrl() const override;
  [[nodiscard]] bool currentStoreHasShippingCountry() const override;

  // Runs the guards of the current location again.
  void refreshRoutes() { emit currentUserChanged(); }

 private:
  const AuthBloc& auth_;
  const StoresRouterFacts* stores_ = nullptr;
};

}  // namespace ravureda
