/*
 * Decides what a signed-in user may do in a store, and defines the invitation records. hasScope
 * lets the owner through first, then finds the user's member entry and hands it to memberHasScope.
 * That tests direct and store-wide scopes before looking in the areas table for older names and
 * for full scopes that include reading.
 */
#include "quelva/stores/store_invite.h"

#include "quelva/core/record_codec.h"

#include "quelva/stores/store.h"
#include "quelva/users/user.h"

#include <array>
#include <initializer_list>

namespace quelva {

namespace {

// One row of the scope table: the current names of an area and the older names still honoured for
// it.
struct ScopeArea {
  const char* full;
  const char* readOnly;  // nullptr: the area has no read-only scope
  std::initializer_list<const char*> olderFull;
  std::initializer_list<const char*> olderReadOnly;
  // The older names count only for members who hold neither scope of the area.
  bool olderOnlyWithoutCurrent;
};

const std::array<ScopeArea, 9>& areas() {
  static const std::array<ScopeArea, 9> table{{
      {"orders", "orders.read", {}, {}, false},
      {"products", "products.read", {}, {}, false},
      {"categories", "categories.read", {}, {}, false},
      {"pages", "pages.read", {}, {}, false},
      {"product_landing_pages", "product_landing_pages.read", {"pages"}, {"pages.read"}, true},
      {"shipping_prices", "shipping_prices.read", {"shipping_methods", "shipping"},
       {"shipping_methods.read", "shipping.read"}, false},
      {"store.settings", "store.read", {}, {}, false},
      {"store.integrations", nullptr, {}, {}, false},
      {"store.members", nullptr, {}, {}, false},
  }};
  return table;
}

bool holdsAny(const QStringList& scopes, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (scopes.contains(QLatin1String(name))) return true;
  return false;
}

}  // namespace

bool memberHasScope(const StoreMember* member, const QString& scope) {
  if (!member) return false;
  const QStringList& held = member->scopes;
  // This also covers scopes absent from the table, which can be granted only here.
  if (held.contains(QLatin1String("*")) || held.contains(QLatin1String("store")) || held.contains(scope)) return true;
  for (const ScopeArea& area : areas()) {
    const bool isFull = scope == QLatin1String(area.full);
    const bool isRead = area.readOnly && scope == QLatin1String(area.readOnly);
    if (!isFull && !isRead) continue;
    // Someone holding "product_landing_pages.read" and "pages" is refused "product_landing_pages",
    // because a current scope switches the older names off. With "pages" alone it is granted.
    const bool olderCount =
        !area.olderOnlyWithoutCurrent || !(held.contains(QLatin1String(area.full)) ||
                                           (area.readOnly && held.contains(QLatin1String(area.readOnly))));
    if (olderCount && holdsAny(held, isFull ? area.olderFull : area.olderReadOnly)) return true;
    // Full access includes reading, under older names too: "shipping" grants
    // "shipping_prices.read". The reverse does not hold, so "shipping.read" never grants
    // "shipping_prices".
    if (isRead && (held.contains(QLatin1String(area.full)) || (olderCount && holdsAny(held, area.olderFull))))
      return true;
    // No name is the current scope of two areas, so later rows cannot match.
    return false;
  }
  return false;
}

bool isOwner(const AuthResponse& session, const Store& store) { return store.userId == session.user.id; }

// Looks only at the member entry, so an owner who is not also listed as an editor gets false.
bool isEditor(const AuthResponse& session, const Store& store) {
  const auto it = store.members.constFind(session.user.id);
  return it != store.members.constEnd() && it->role == StoreMemberRole::editor;
}

bool hasScope(const AuthResponse& session, const Store& store, const QString& scope) {
  if (isOwner(session, store)) return true;
  const auto it = store.members.constFind(session.user.id);
  // A user who is not a member becomes nullptr, which memberHasScope refuses.
  return memberHasScope(it == store.members.constEnd() ? nullptr : &*it, scope);
}

}  // namespace quelva

namespace quelva {

QUELVA_DEFINE_RECORD(StoreInviteStore)
QUELVA_DEFINE_RECORD(StoreInvite)

}  // namespace quelva
