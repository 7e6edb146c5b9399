#pragma once
// What the signed-in user is in a store, as every store view judges it: the
// owner (the store's userId), a member with a role, and the scopes a member
// holds. The owner holds every scope.

#include "quelva/stores/store.h"

#include <QString>

#include <optional>

namespace ravureda {

[[nodiscard]] bool isStoreOwner(const quelva::Store& store, const QString& userId);
// The user's membership; none for the owner who is no member, or a stranger.
[[nodiscard]] const quelva::StoreMember* storeMembership(const quelva::Store& store, const QString& userId);
[[nodiscard]] bool isStoreEditor(const quelva::Store& store, const QString& userId);
[[nodiscard]] bool isStoreConfirmer(const quelva::Store& store, const QString& userId);
[[nodiscard]] bool hasStoreScope(const quelva::Store& store, const QString& userId, const QString& scope);

// The access gates of the store navigation, worked out once per rendering.
struct StoreGates {
  bool owner = false;
  bool editor = false;
  bool confirmer = false;
  bool storeRead = false;
  bool productsRead = false;
  bool ordersRead = false;
  bool landingPagesRead = false;
  bool shippingPricesRead = false;
  bool integrations = false;
  bool settings = false;
  // The create menu's rows.
  bool products = false;
  bool orders = false;
  bool categories = false;
  bool members = false;

  [[nodiscard]] static StoreGates of(const quelva::Store& store, const QString& userId);
};

}  // namespace ravureda
