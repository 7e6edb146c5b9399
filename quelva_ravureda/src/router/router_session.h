#pragma once
// What the router reads of the sign-in and stores state holders. The guards
// ask at the moment they run and keep nothing, so an implementation answers
// from the holders' current states. The application-wide holders implement
// this once they exist; tests use a small in-memory one.

#include <QObject>
#include <QString>

#include <optional>

namespace ravureda {

class RouterSession : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~RouterSession() override = default;

  // The sign-in holder's current state carries a session.
  [[nodiscard]] virtual bool isSignedIn() const = 0;
  // Id of the signed-in user; empty when signed out.
  [[nodiscard]] virtual QString userId() const = 0;

  // Whether a store record for `storeId` is at hand (the dashboard's current
  // store or one of the loaded stores). Access is judged only for known stores.
  [[nodiscard]] virtual bool isStoreKnown(const QString& storeId) const = 0;
  // The store's owner user id equals the signed-in user's id.
  [[nodiscard]] virtual bool ownsStore(const QString& storeId) const = 0;
  // The signed-in user may use `scope` ("orders.read") in the store: the owner
  // always, a member as the store records say.
  [[nodiscard]] virtual bool hasStoreScope(const QString& storeId, const QString& scope) const = 0;

  // The store the dashboard has loaded; none until it has loaded one.
  [[nodiscard]] virtual std::optional<QString> currentStoreId() const = 0;
  // Public address of the dashboard's store; none without a current store.
  [[nodiscard]] virtual std::optional<QString> currentStorePublicUrl() const = 0;
  // The current store has settings with a selected country.
  [[nodiscard]] virtual bool currentStoreHasShippingCountry() const = 0;

 signals:
  // The signed-in user changed (sign-in, sign-out, another account): the
  // router runs the guards of the current location again.
  void currentUserChanged();
  // The stores holder emitted a state; pages that follow the current store
  // rebuild on it. The guards do not re-run on it.
  void storesStateChanged();
};

}  // namespace ravureda
