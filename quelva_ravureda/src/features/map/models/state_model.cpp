#include "quelva_ravureda/src/features/map/models/state_model.h"

#include "quelva/core/record_codec.h"

#include <QDebug>

namespace ravureda {

namespace {

// A number of a position, integer or real; anything else breaks the reading.
double stateModelCoordinate(const quelva::Json::Raw& value) {
  if (!value.is_number()) quelva::record::failKind(value, "a number");
  return value.get<double>();
}

// A ring's positions: arrays of two or more numbers become points (further
// elements such as an altitude are dropped); any other position is (0, 0).
Ring stateModelRing(const quelva::Json::Raw& ring) {
  Ring points;
  if (!ring.is_array()) return points;
  points.reserve(qsizetype(ring.size()));
  for (const auto& position : ring) {
    Point point;
    if (position.is_array() && position.size() >= 2) {
      point.longitude = stateModelCoordinate(position[0]);
      point.latitude = stateModelCoordinate(position[1]);
    }
    points.append(point);
  }
  return points;
}

Polygon stateModelRings(const quelva::Json::Raw& rings) {
  Polygon polygon;
  if (!rings.is_array()) return polygon;
  polygon.reserve(qsizetype(rings.size()));
  for (const auto& ring : rings) polygon.append(stateModelRing(ring));
  return polygon;
}

// Polygon form: the first element is a ring whose first element is a position.
bool stateModelIsPolygonForm(const quelva::Json::Raw& value) {
  if (value.empty() || !value[0].is_array() || value[0].empty()) return false;
  const auto& ring = value[0];
  return ring[0].is_array() && !ring[0].empty() && ring[0][0].is_number();
}

QString stateModelFailureText(const quelva::record::ReadFailure& failure) {
  return failure.path.isEmpty() ? failure.problem : failure.path + QStringLiteral(": ") + failure.problem;
}

}  // namespace

namespace state_model_codec {

QList<Polygon> readCoordinates(const quelva::Json::Raw& value) {
  if (!value.is_array()) quelva::record::failKind(value, "an array");
  QList<Polygon> polygons;
  try {
    if (value.empty()) return polygons;
    if (stateModelIsPolygonForm(value)) {
      polygons.append(stateModelRings(value));
      return polygons;
    }
    polygons.reserve(qsizetype(value.size()));
    for (const auto& polygon : value) polygons.append(stateModelRings(polygon));
  } catch (const quelva::record::ReadFailure& failure) {
    // One broken outline costs only its own wilaya its shapes.
    qWarning().noquote() << "Error parsing coordinates: " + stateModelFailureText(failure);
    return {};
  } catch (const std::exception& error) {
    qWarning().noquote() << "Error parsing coordinates: " + QString::fromUtf8(error.what());
    return {};
  }
  return polygons;
}

}  // namespace state_model_codec

qsizetype AlgeriaStateModel::pointCount() const {
  qsizetype count = 0;
  for (const Polygon& polygon : geometry.coordinates)
    for (const Ring& ring : polygon) count += ring.size();
  return count;
}

QUELVA_DEFINE_RECORD(Point)
QUELVA_DEFINE_RECORD(Geometry)
QUELVA_DEFINE_RECORD(Properties)
QUELVA_DEFINE_RECORD(AlgeriaStateModel)

}  // namespace ravureda
