#pragma once
// Finds the chain of routes, top route first, that a location's path walks
// down. Segments match case-sensitively; child routes are tried in order and
// the first complete match wins, so a literal listed before a parameter
// ("create" before ":productId") takes precedence. The store shell has no
// path of its own and is passed through.

#include "quelva_ravureda/src/router/route.h"

#include <optional>
#include <vector>

namespace ravureda {

struct MatchedRoutes {
  std::vector<RouteStep> steps;  // the chain, top route first
  QMap<QString, QString> pathParameters;
};

[[nodiscard]] std::optional<MatchedRoutes> matchRoutes(const std::vector<Route>& routes,
                                                       const RouteLocation& location);

}  // namespace ravureda
