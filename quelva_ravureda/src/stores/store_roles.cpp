/*
 * Works out a user's standing from the store record alone: ownership by comparing ids, roles and
 * scopes by a lookup among the members. An empty user id matches nothing, so a signed-out user
 * passes none of these checks. StoreGates::of gathers the answers into one plain struct.
 */
#include "quelva_ravureda/src/stores/store_roles.h"

namespace ravureda {

// Without the empty check, a store with no userId would belong to whoever is signed out.
bool isStoreOwner(const quelva::Store& store, const QString& userId) {
  return !userId.isEmpty() && store.userId == userId;
}

// The result points into the store's own member map; do not keep it beyond that store or a change
// of its members.
const quelva::StoreMember* storeMembership(const quelva::Store& store, const QString& userId) {
  if (userId.isEmpty()) return nullptr;
  const auto it = store.members.constFind(userId);
  return it == store.members.constEnd() ? nullptr : &it.value();
}

bool isStoreEditor(const quelva::Store& store, const QString& userId) {
  const quelva::StoreMember* member = storeMembership(store, userId);
  return member && member->role == quelva::StoreMemberRole::editor;
}

bool isStoreConfirmer(const quelva::Store& store, const QString& userId) {
  const quelva::StoreMember* member = storeMembership(store, userId);
  return member && member->role == quelva::StoreMemberRole::confermer;
}

bool hasStoreScope(const quelva::Store& store, const QString& userId, const QString& scope) {
  if (isStoreOwner(store, userId)) return true;
  const quelva::StoreMember* member = storeMembership(store, userId);
  return member && member->scopes.contains(scope);
}

// The role flags come from membership only: an owner who is no member has editor and confirmer
// false, yet every scope gate true.
StoreGates StoreGates::of(const quelva::Store& store, const QString& userId) {
  const auto scope = [&](const char* name) { return hasStoreScope(store, userId, QString::fromLatin1(name)); };
  StoreGates gates;
  gates.owner = isStoreOwner(store, userId);
  gates.editor = isStoreEditor(store, userId);
  gates.confirmer = isStoreConfirmer(store, userId);
  gates.storeRead = scope("store.read");
  gates.productsRead = scope("products.read");
  gates.ordersRead = scope("orders.read");
  gates.landingPagesRead = scope("product_landing_pages.read");
  gates.shippingPricesRead = scope("shipping_prices.read");
  gates.integrations = scope("store.integrations");
  gates.settings = scope("store.settings");
  gates.products = scope("products");
  gates.orders = scope("orders");
  gates.categories = scope("categories");
  gates.members = scope("store.members");
  return gates;
}

}  // namespace ravureda
