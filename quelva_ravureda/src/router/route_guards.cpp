/*
 * Decides, from the session and the matched location, whether a navigation stays or goes
 * elsewhere. The guards build on each other: authMiddleware() comes first in the root, join and
 * store guards, and its redirect is returned before anything else is judged. storeRedirect() then
 * passes on to checkStoreAccess(), which asks requiredStoreScope() what the path needs. Nothing is
 * stored between calls.
 */
#include "quelva_ravureda/src/router/route_guards.h"

#include "quelva_ravureda/src/router/router_session.h"

namespace ravureda {

std::optional<QString> authMiddleware(const RouterSession& session, const RouteMatch& match) {
  if (session.isSignedIn()) return std::nullopt;
  // The current location becomes one encoded query value, so its own query survives:
  // "/stores/s1?tab=a" gives "redirect=%2Fstores%2Fs1%3Ftab%3Da".
  return RouteLocation::make(QStringLiteral("/auth"), {{QStringLiteral("form"), QStringLiteral("signin")},
                                                       {QStringLiteral("redirect"), match.uri()}})
      .toString();
}

std::optional<QString> guestMiddleware(const RouterSession& session, const RouteMatch& match) {
  if (!session.isSignedIn()) return std::nullopt;
  const std::optional<QString> redirect = match.queryParameter(QStringLiteral("redirect"));
  if (redirect && isInAppLocation(*redirect)) return *redirect;
  return QStringLiteral("/");
}

std::optional<QString> rootRedirect(const RouterSession& session, const RouteMatch& match) {
  if (auto signIn = authMiddleware(session, match)) return signIn;
  return QStringLiteral("/stores");
}

std::optional<QString> joinRedirect(const RouterSession& session, const RouteMatch& match) {
  // Sign-in is tested before the ids, so the redirect carries the whole join location, ids
  // included, through the sign-in page.
  if (auto signIn = authMiddleware(session, match)) return signIn;
  // An absent id and an empty one count the same: either sends the user to the store list.
  const QString storeId = match.queryParameter(QStringLiteral("storeId")).value_or(QString());
  const QString inviteId = match.queryParameter(QStringLiteral("inviteId")).value_or(QString());
  if (!storeId.isEmpty() && !inviteId.isEmpty()) return std::nullopt;
  return QStringLiteral("/stores");
}

std::optional<QString> storeShellRedirect(const RouterSession&, const RouteMatch& match) {
  if (match.pathParameter(QStringLiteral("storeId")).isEmpty()) return QStringLiteral("/stores");
  return std::nullopt;
}

std::optional<QString> storeRedirect(const RouterSession& session, const RouteMatch& match) {
  if (auto signIn = authMiddleware(session, match)) return signIn;
  return checkStoreAccess(session, match);
}

std::optional<QString> checkStoreAccess(const RouterSession& session, const RouteMatch& match) {
  const QString storeId = match.pathParameter(QStringLiteral("storeId"));
  // Being signed out or having no store id is no reason to redirect here; storeRedirect() has
  // dealt with sign-in by then, and other callers get none.
  if (!session.isSignedIn() || storeId.isEmpty()) return std::nullopt;
  // Owners pass before any scope is looked up, so their access does not depend on the scopes
  // listed for them.
  if (!session.isStoreKnown(storeId) || session.ownsStore(storeId)) return std::nullopt;
  const std::optional<QString> scope = requiredStoreScope(match.location.path, storeId);
  if (!scope || session.hasStoreScope(storeId, *scope)) return std::nullopt;
  return storeLocation(storeId);
}

std::optional<QString> requiredStoreScope(const QString& path, const QString& storeId) {
  // Substring tests, first row wins: "/settings/shipping" is a settings page,
  // and "/shipping" covers shipping_rates, shipping_methods and shipping-prices.
  struct Row {
    const char* part;
    const char* scope;
  };
  static constexpr Row kRows[] = {
      {"/products", "products.read"},
      {"/orders", "orders.read"},
      {"/integrations", "store.integrations"},
      {"/settings", "store.settings"},
      {"/productLandingPages", "product_landing_pages.read"},
      {"/shipping", "shipping_prices.read"},
      {"/templates", "store.read"},
      {"/leaderboard", "orders.read"},
      {"/analytics", "store.read"},
  };
  // The test is case-sensitive and includes the leading slash. "/stores/s1/productLandingPages"
  // passes over the "/products" row, because "L" and not "s" follows "/product", and ends at
  // product_landing_pages.read.
  for (const Row& row : kRows) {
    if (path.contains(QLatin1String(row.part))) return QString::fromLatin1(row.scope);
  }
  // The overview has no part of its own to search for, so it is compared whole, with or without a
  // closing slash. A path such as "/stores/s1/members" matches neither and needs no scope.
  const QString base = storeLocation(storeId);
  if (path == base || path == base + QLatin1Char('/')) return QStringLiteral("store.read");
  return std::nullopt;
}

}  // namespace ravureda
