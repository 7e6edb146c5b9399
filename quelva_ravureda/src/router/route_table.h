#pragma once
// The program's route table: every location the back office knows, in the
// order the router tries them, with each route's guard, group and page.
//
// No store page before its store: every route under the store shell
// ("/stores/:storeId" and everything beneath it) shows its page only once the
// location's store is the current store of the stores holder, as read from
// the platform; until then the router view shows the loading logo in its
// place. The rule belongs to the shell, not to a route: a route added under
// "/stores/:storeId" waits without saying so, and its page may read the
// current store when it is built (its editors never start from defaults that
// stand for a store not yet read).

#include "quelva_ravureda/src/router/route.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace ravureda {

// A navigation's input does not fit its page (an extra object of the wrong
// shape); the page is not built and the router shows its error page.
struct PageArgumentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The top-level routes, with the store shell under "/stores".
[[nodiscard]] std::vector<Route> buildRouteTable();

// A route of a table under its full pattern ("/stores/:storeId/orders"), with
// the group it loads.
struct RoutePattern {
  QString pattern;
  std::optional<RouteGroup> group;
};
// Every route of `routes` and of their children, in the order the router
// tries them, but the store shell's own.
[[nodiscard]] std::vector<RoutePattern> routePatternsOf(const std::vector<Route>& routes);

}  // namespace ravureda
