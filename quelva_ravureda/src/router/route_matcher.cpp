/*
 * Walks a location's segments down the route tree depth first and backtracks when a branch leaves
 * segments over. One Walk carries the whole state, so a failed branch must undo its steps, pattern
 * and parameters before the next sibling is tried. The resulting steps point into the given table,
 * which has to outlive them.
 */
#include "quelva_ravureda/src/router/route_matcher.h"

namespace ravureda {

namespace {

struct Walk {
  const QStringList& segments;
  QStringList encoded;  // the segments as they appear in a path
  std::vector<RouteStep> steps;
  QMap<QString, QString> parameters;
  QStringList pattern;

  // With segments stores, s1, orders and two of them consumed, this gives /stores/s1 beside the
  // pattern /stores/:storeId.
  [[nodiscard]] RouteStep step(const Route& route, qsizetype consumed) const {
    return {&route, QLatin1Char('/') + encoded.mid(0, consumed).join(QLatin1Char('/')),
            QLatin1Char('/') + pattern.join(QLatin1Char('/'))};
  }
};

bool matchInto(const std::vector<Route>& routes, qsizetype position, Walk& walk) {
  for (const Route& route : routes) {
    if (route.isStoreShell) {
      walk.steps.push_back(walk.step(route, position));
      if (matchInto(route.children, position, walk)) return true;
      walk.steps.pop_back();
      continue;
    }
    const QStringList own = route.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (position + own.size() > walk.segments.size()) continue;
    const QMap<QString, QString> before = walk.parameters;
    bool fits = true;
    for (qsizetype i = 0; i < own.size() && fits; ++i) {
      const QString& expected = own[i];
      const QString& actual = walk.segments[position + i];
      if (expected.startsWith(QLatin1Char(':'))) {
        walk.parameters.insert(expected.mid(1), actual);
      } else {
        fits = expected == actual;
      }
    }
    if (fits) {
      const qsizetype next = position + own.size();
      walk.pattern.append(own);
      walk.steps.push_back(walk.step(route, next));
      // The path /tools/imageGen/gallery first fits /tools/imageGen, finds no child for its third
      // segment, and falls back to a later sibling.
      if (next == walk.segments.size() || matchInto(route.children, next, walk)) return true;
      walk.steps.pop_back();
      walk.pattern.resize(walk.pattern.size() - own.size());
    }
    // A parameter can be stored before a later segment fails, so a misfit restores them too.
    walk.parameters = before;
  }
  return false;
}

}  // namespace

std::optional<MatchedRoutes> matchRoutes(const std::vector<Route>& routes, const RouteLocation& location) {
  const QStringList segments = location.segments();
  Walk walk{segments, {}, {}, {}, {}};
  for (const QString& segment : segments) walk.encoded.append(encodePathSegment(segment));
  if (!matchInto(routes, 0, walk)) return std::nullopt;
  return MatchedRoutes{std::move(walk.steps), std::move(walk.parameters)};
}

}  // namespace ravureda
