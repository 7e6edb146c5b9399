/*
 * Answers the router's questions about sign-in, store rights and the current store from plain
 * public fields, read afresh on each call. Assigning a field changes the next answer but emits
 * nothing, so a test that needs listeners to react must also send the matching signal.
 */
#pragma once
// An in-memory session for router tests: a signed-in flag, a user id and the
// store records the guards judge, set directly by the test.

#include "quelva_ravureda/src/router/router_session.h"

#include <QMap>
#include <QStringList>

#include <map>

namespace ravureda::router_testing {

struct TestStore {
  QString ownerId;
  QMap<QString, QStringList> memberScopes;  // user id -> scopes
};

class TestSession final : public RouterSession {
 public:
  bool signedIn = false;
  QString user = QStringLiteral("u1");
  std::map<QString, TestStore> stores;
  std::optional<QString> current;
  std::optional<QString> publicUrl;
  bool shippingCountry = false;

  void signIn(const QString& id = QStringLiteral("u1")) {
    signedIn = true;
    user = id;
    emit currentUserChanged();
  }
  void signOut() {
    signedIn = false;
    user.clear();
    emit currentUserChanged();
  }

  bool isSignedIn() const override { return signedIn; }
  // Setting signedIn to false directly leaves user filled, so the id is withheld here.
  QString userId() const override { return signedIn ? user : QString(); }
  bool isStoreKnown(const QString& storeId) const override { return stores.count(storeId) > 0; }
  bool ownsStore(const QString& storeId) const override {
    const auto it = stores.find(storeId);
    return signedIn && it != stores.end() && it->second.ownerId == user;
  }
  // The owner passes for every scope; a member needs the exact string. With owner u1 and
  // memberScopes {u2: [orders]}, u2 passes "orders" but not "products".
  bool hasStoreScope(const QString& storeId, const QString& scope) const override {
    const auto it = stores.find(storeId);
    if (!signedIn || it == stores.end()) return false;
    return it->second.ownerId == user || it->second.memberScopes.value(user).contains(scope);
  }
  // Not checked against stores: current may name a store without a record.
  std::optional<QString> currentStoreId() const override { return current; }
  std::optional<QString> currentStorePublicUrl() const override { return publicUrl; }
  bool currentStoreHasShippingCountry() const override { return shippingCountry; }

  void emitStoresState() { emit storesStateChanged(); }
};

}  // namespace ravureda::router_testing
