#pragma once
// The wilayas of the packaged map of Algeria (assets/maps/dz.json), as the map
// element reads them: one feature per wilaya with its outline and its
// OpenStreetMap boundary tags. Immutable values; the list is read once per
// process by AlgeriaStatesService and shared by every map.

#include "quelva/core/record.h"

#include <QList>
#include <QString>

#include <optional>

namespace ravureda {

// A position in degrees.
struct Point {
  double longitude = 0;
  double latitude = 0;

  QUELVA_RECORD(Point, QF(longitude), QF(latitude))
};

using Ring = QList<Point>;
using Polygon = QList<Ring>;

namespace state_model_codec {
// Either GeoJSON form, Polygon or MultiPolygon, read into polygons of rings.
// Positions that are not arrays of two or more read as (0, 0); a value that
// breaks the reading (a coordinate that is not a number) is logged and leaves
// no polygons. A value that is not an array is a type error.
QList<Polygon> readCoordinates(const quelva::Json::Raw& value);
}  // namespace state_model_codec

struct Geometry {
  // "Polygon" or "MultiPolygon" as the file says; the reading does not depend on it.
  QString type;
  // Always polygons, each a list of rings; the first ring of a polygon is its
  // outline, the others its holes.
  QList<Polygon> coordinates;

  QUELVA_RECORD(Geometry, QF(type), QF(coordinates).readWith(state_model_codec::readCoordinates))
};

// The boundary's OpenStreetMap tags, each a text when present.
struct Properties {
  std::optional<QString> id;
  std::optional<QString> iso31662;
  std::optional<QString> adminLevel;
  std::optional<QString> altName;
  std::optional<QString> boundary;
  std::optional<QString> longName;
  std::optional<QString> name;
  // The wilaya's number: "01" to "58", or without the leading zero.
  std::optional<QString> ref;
  std::optional<QString> type;
  std::optional<QString> wikidata;
  std::optional<QString> wikipedia;
  std::optional<QString> nameAr;
  std::optional<QString> nameEn;
  std::optional<QString> nameFr;
  // A text in the file, not a number.
  std::optional<QString> population;
  std::optional<QString> populationDate;

  QUELVA_RECORD(Properties, QFK("@id", id), QFK("ISO3166-2", iso31662), QFK("admin_level", adminLevel),
                QFK("alt_name", altName), QF(boundary), QFK("long_name", longName), QF(name), QF(ref), QF(type),
                QF(wikidata), QF(wikipedia), QFK("name:ar", nameAr), QFK("name:en", nameEn),
                QFK("name:fr", nameFr), QF(population), QFK("population:date", populationDate))
};

// One wilaya: a GeoJSON feature.
struct AlgeriaStateModel {
  QString type;
  Geometry geometry;
  Properties properties;
  std::optional<QString> id;

  QUELVA_RECORD(AlgeriaStateModel, QF(type), QF(geometry), QF(properties), QF(id))

  // Every point of every ring, in order.
  [[nodiscard]] qsizetype pointCount() const;
};

}  // namespace ravureda
