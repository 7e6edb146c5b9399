#pragma once
// The guards the route table attaches to its routes. Each reads the session at
// the moment it runs and answers none (stay) or the location to go to. Guards
// never fail: a missing session, store or parameter means staying or one of
// the redirects below.

#include "quelva_ravureda/src/router/route.h"

#include <QString>

#include <optional>

namespace ravureda {

class RouterSession;

// Signed out: "/auth?form=signin&redirect=<the whole current location>".
[[nodiscard]] std::optional<QString> authMiddleware(const RouterSession& session, const RouteMatch& match);

// On the sign-in route. Signed in: the "redirect" query when it is a location
// inside the program, else "/". Anything else (another host, a scheme) would
// let a crafted link send a freshly signed-in user off the app.
[[nodiscard]] std::optional<QString> guestMiddleware(const RouterSession& session, const RouteMatch& match);

// "/": sign-in, then "/stores".
[[nodiscard]] std::optional<QString> rootRedirect(const RouterSession& session, const RouteMatch& match);

// "/join": sign-in, then stay only with both "storeId" and "inviteId" given.
[[nodiscard]] std::optional<QString> joinRedirect(const RouterSession& session, const RouteMatch& match);

// The store shell: "/stores" without a store id.
[[nodiscard]] std::optional<QString> storeShellRedirect(const RouterSession& session, const RouteMatch& match);

// ":storeId" (part of every store location): sign-in, then checkStoreAccess.
[[nodiscard]] std::optional<QString> storeRedirect(const RouterSession& session, const RouteMatch& match);

// Sends a user without the scope a store page needs to the store's overview.
// The store judged is the one in the location. A store the session knows
// nothing about passes: there is no record to judge it by, and the store's
// own requests are refused by the platform.
[[nodiscard]] std::optional<QString> checkStoreAccess(const RouterSession& session, const RouteMatch& match);

// The scope that `path` (without query) needs inside the store `storeId`; none
// for pages open to everyone who can open the store.
[[nodiscard]] std::optional<QString> requiredStoreScope(const QString& path, const QString& storeId);

}  // namespace ravureda
