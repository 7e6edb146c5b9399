#pragma once
// The program's route table: every location the back office knows, in the
// order the router tries them, with each route's guard, group and page.

#include "quelva_ravureda/src/router/route.h"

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

}  // namespace ravureda
