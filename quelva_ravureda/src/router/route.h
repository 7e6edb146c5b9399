#pragma once
// The pieces of the route table: route groups, routes and the match that the
// router resolves a location to. Routes have no names; everything navigates by
// location string.

#include "quelva_ravureda/src/router/route_location.h"

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace ravureda {

class RouterSession;
struct Route;

// Groups of routes whose pages are brought in the first time one of their
// routes is entered, and kept for the rest of the run.
enum class RouteGroup {
  Profile,
  Partner,
  Tools,
  Statistics,
  Media,
  Settings,
  Integration,
  Shipping,
  Store,
  Pos,
  ProductLandingPages,
};

inline constexpr std::array kAllRouteGroups = {
    RouteGroup::Profile, RouteGroup::Partner,     RouteGroup::Tools, RouteGroup::Statistics,
    RouteGroup::Media,   RouteGroup::Settings,    RouteGroup::Integration,
    RouteGroup::Shipping, RouteGroup::Store,      RouteGroup::Pos,   RouteGroup::ProductLandingPages,
};

// "settings_routes", "tools_routes", ...
[[nodiscard]] QString routeGroupName(RouteGroup group);

struct RouterError {
  enum class Kind {
    NoRoute,        // the location matches no route
    RedirectLimit,  // the guards redirected more than the router's limit
    GroupLoad,      // a route group failed to load (after its retries)
    PageBuild,      // the page could not be built from the navigation's input
  };
  Kind kind = Kind::NoRoute;
  QString message;
};

// One route of a match, top route first.
struct RouteStep {
  const Route* route = nullptr;
  QString matchedPath;  // the location's path up to and including this route
  QString pattern;      // the same as a pattern ("/stores/:storeId")
};

// The router state of one resolved location: what guards and page builders
// read. `route` points into the router's table, which lives as long as the
// router.
struct RouteMatch {
  RouteLocation location;
  QMap<QString, QString> pathParameters;
  QVariant extra;  // reaches the page builder unchanged
  // The matched path ("/stores/s1/orders"): pages are kept while it stays,
  // so a change of query alone updates the page in place.
  QString pageKey;
  QString pattern;  // "/stores/:storeId/orders"
  const Route* route = nullptr;  // the deepest route, whose page the location shows
  // Every matched route, top first. Each one with a page puts that page
  // beneath the location's own ("/stores/s1/orders/o1" has the orders list
  // and the store overview beneath it).
  std::vector<RouteStep> steps;
  // The group of the deepest route that has one (children are in their
  // parent's group); none for pages present from start.
  std::optional<RouteGroup> group;
  // Set when the page shows inside the store shell (the dashboard).
  std::optional<QString> shellStoreId;
  // Set when the resolution failed; `location` is then the location that
  // failed and `route` may be null.
  std::optional<RouterError> error;
  int redirects = 0;  // redirects taken in this resolution
  // Which navigation put it on the stack (a pop leaves those beneath as they
  // were): a page that a later navigation opens again is a page opened anew.
  quint64 navigation = 0;

  [[nodiscard]] QString uri() const { return location.toString(); }
  [[nodiscard]] QString pathParameter(const QString& name) const { return pathParameters.value(name); }
  [[nodiscard]] std::optional<QString> queryParameter(const QString& name) const {
    return location.queryValue(name);
  }
};

// Which page a route shows and with which arguments (absent key = none).
struct PageChoice {
  QString page;  // name of a registered page builder ("OrdersPage")
  QVariantMap arguments;
};

// None to stay, or the location to go to instead.
using RouteGuard = std::function<std::optional<QString>(const RouterSession&, const RouteMatch&)>;
// Evaluated when the page is built (not when the route resolves), so pages
// that read the stores holder read it then. May throw PageArgumentError.
using RoutePage = std::function<PageChoice(const RouterSession&, const RouteMatch&)>;

struct Route {
  QString path;  // own path, relative to the parent; empty for the store shell
  bool isStoreShell = false;
  std::optional<RouteGroup> group;  // a group route: its group loads before its guard runs
  RouteGuard guard;
  RoutePage page;  // empty: the route shows no page of its own
  QString gate;    // a wrapper shown around the page ("AiConsentGate"), or empty
  // The page is built again on every state of the stores holder.
  bool followsStores = false;
  // The page edits: it must be a DraftHolder (open_drafts.h), so that
  // leaving it and quitting ask before its unsaved changes are lost. The
  // page registry refuses a registered page of such a route that is not one.
  bool editor = false;
  std::vector<Route> children;
};

}  // namespace ravureda
