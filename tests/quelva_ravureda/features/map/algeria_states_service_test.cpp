/*
 * Checks the reading of the wilayas' GeoJSON from two sides: AlgeriaStateModel turns one feature
 * into properties and polygons of rings, and AlgeriaStatesService loads a whole file and keeps the
 * list. Small flaws inside the coordinates are tolerated by the model, while flaws in a feature's
 * structure make the whole load throw a FormatException. The service caches a successful load
 * only, so a failed one can be repeated. The last test reads the packaged data and pins its order
 * and point count.
 */
#include "quelva_ravureda/src/features/map/services/algeria_states_service.h"

#include "quelva/core/format_error.h"
#include "quelva/core/json.h"
#include "tests/support/async_helpers.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace ravureda {
namespace {

// A file of features around `features` (JSON text of the array's elements).
QString writeStatesFile(const QTemporaryDir& dir, const QByteArray& features, const QString& name = "dz.json") {
  const QString path = dir.filePath(name);
  QFile file(path);
  // EXPECT and not ASSERT, since a fatal assertion returns without a value and cannot stand in a
  // function that returns one.
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("{\"type\":\"FeatureCollection\",\"features\":[" + features + "]}");
  return path;
}

// `extra` lands inside the properties right after the name, so a text that is not empty has to
// begin with a comma.
QByteArray featureWithCoordinates(const QByteArray& type, const QByteArray& coordinates,
                                  const QByteArray& extra = {}) {
  return "{\"type\":\"Feature\",\"properties\":{\"ref\":\"16\",\"name\":\"Alger\"" + extra +
         "},\"geometry\":{\"type\":\"" + type + "\",\"coordinates\":" + coordinates + "}}";
}

// Goes straight to the model without a service, so what it throws arrives without the service's
// prefix.
AlgeriaStateModel readFeature(const QByteArray& feature) {
  return AlgeriaStateModel::fromJson(quelva::Json::parse(feature));
}

struct CoordinatesCase {
  const char* name;
  QByteArray type;
  QByteArray coordinates;
  QList<Polygon> expected;
};

class StateCoordinates : public testing::TestWithParam<CoordinatesCase> {};

TEST_P(StateCoordinates, ReadIntoPolygonsOfRings) {
  const CoordinatesCase& c = GetParam();
  const AlgeriaStateModel state = readFeature(featureWithCoordinates(c.type, c.coordinates));
  // The type is kept as written, even where the nesting says otherwise.
  EXPECT_EQ(state.geometry.type, QString::fromLatin1(c.type));
  EXPECT_EQ(state.geometry.coordinates, c.expected);
}

// This ring repeats its first point at the end and kHole does not. Both are expected back point
// for point, so the reader neither closes rings nor trims them.
const Ring kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 0}};
const Ring kHole{{0.2, 0.2}, {0.4, 0.2}, {0.2, 0.4}};

// Flawed parts keep their place and are not dropped: [3.05] and "x" become the point 0, 0. In
// [7,[5]] the 7 becomes a polygon without rings, and the 5 a ring without points. A third number
// in a position, the altitude, is ignored.
INSTANTIATE_TEST_SUITE_P(
    Forms, StateCoordinates,
    testing::Values(
        CoordinatesCase{"Polygon", "Polygon", "[[[0,0],[1,0],[1,1],[0,0]]]", {{kSquare}}},
        CoordinatesCase{"PolygonWithHole", "Polygon", "[[[0,0],[1,0],[1,1],[0,0]],[[0.2,0.2],[0.4,0.2],[0.2,0.4]]]",
                        {{kSquare, kHole}}},
        CoordinatesCase{"MultiPolygon", "MultiPolygon", "[[[[0,0],[1,0],[1,1],[0,0]]],[[[0.2,0.2],[0.4,0.2],[0.2,0.4]]]]",
                        {{kSquare}, {kHole}}},
        // The form comes from the nesting, not from the type's name.
        CoordinatesCase{"MultiPolygonNamedPolygon", "Polygon", "[[[[0,0],[1,0],[1,1],[0,0]]]]", {{kSquare}}},
        CoordinatesCase{"Altitude", "Polygon", "[[[3.05,36.75,120]]]", {{{{3.05, 36.75}}}}},
        CoordinatesCase{"Integers", "Polygon", "[[[3,36]]]", {{{{3.0, 36.0}}}}},
        CoordinatesCase{"ShortPosition", "Polygon", "[[[3,36],[3.05]]]", {{{{3, 36}, {0, 0}}}}},
        CoordinatesCase{"TextPosition", "Polygon", "[[[3,36],\"x\"]]", {{{{3, 36}, {0, 0}}}}},
        CoordinatesCase{"Empty", "Polygon", "[]", {}},
        CoordinatesCase{"NonArrayPolygonAndRing", "MultiPolygon", "[7,[5]]", {{}, {{}}}}),
    [](const testing::TestParamInfo<CoordinatesCase>& info) { return info.param.name; });

TEST(StateCoordinates, ATextCoordinateLeavesOnlyThatWilayaWithoutShapes) {
  test_support::LogCapture log;
  // Text inside a position is treated more harshly than text in place of one: the good point
  // [3,36] goes too, and the geometry ends up empty. The properties survive and the reason is
  // logged.
  const AlgeriaStateModel state = readFeature(featureWithCoordinates("Polygon", "[[[3,36],[\"3\",36]]]"));
  EXPECT_TRUE(state.geometry.coordinates.isEmpty());
  EXPECT_EQ(state.properties.ref, QStringLiteral("16"));
  EXPECT_TRUE(log.contains(QStringLiteral("Error parsing coordinates: "))) << log.texts().join('\n').toStdString();
}

TEST(StateModel, FieldsKeysAndWrittenForm) {
  const AlgeriaStateModel state = readFeature(
      "{\"type\":\"Feature\",\"id\":\"relation/1\",\"properties\":{\"@id\":\"r1\",\"ISO3166-2\":\"DZ-16\","
      "\"name:ar\":\"الجزائر\",\"name:en\":\"Algiers\",\"population\":\"2988145\",\"population:date\":null},"
      "\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[[3,36.5]]]}}");
  EXPECT_EQ(state.id, QStringLiteral("relation/1"));
  EXPECT_EQ(state.properties.id, QStringLiteral("r1"));
  EXPECT_EQ(state.properties.iso31662, QStringLiteral("DZ-16"));
  EXPECT_EQ(state.properties.nameAr, QStringLiteral("الجزائر"));
  EXPECT_EQ(state.properties.nameEn, QStringLiteral("Algiers"));
  // The population stays text, as in the file; a number there fails the load, as a case further
  // down shows.
  EXPECT_EQ(state.properties.population, QStringLiteral("2988145"));
  // A key that is null and a key that is absent, as the id below, both give an empty optional.
  EXPECT_FALSE(state.properties.populationDate.has_value());
  EXPECT_FALSE(readFeature(featureWithCoordinates("Polygon", "[]")).id.has_value());

  // Points are written as objects, which the reader does not take back.
  const quelva::Json written = state.toJson();
  const quelva::Json point = written.value("geometry").value("coordinates").at(0).at(0).at(0);
  EXPECT_EQ(point.keys(), (QStringList{"longitude", "latitude"}));
  EXPECT_TRUE(point.value("longitude").isReal());
  EXPECT_EQ(point.value("latitude").toDouble(), 36.5);
  EXPECT_TRUE(written.value("properties").contains("wikipedia")) << "all sixteen keys, nulls included";
  // The written point is an object and not an array, so it reads back as 0, 0, like any other
  // position that is not an array.
  EXPECT_EQ(readFeature(written.dump()).geometry.coordinates, (QList<Polygon>{{{{0, 0}}}}));

  EXPECT_TRUE(state.toString().startsWith(QStringLiteral("AlgeriaStateModel(type: Feature, geometry: Geometry(")))
      << state.toString().toStdString();
  // With the point's object swapped for an array, the rest of the written form reads back equal.
  // The replaced text also fixes how a point is written: longitude first, and 3 as 3.0.
  EXPECT_EQ(state, readFeature(written.dump().replace("{\"longitude\":3.0,\"latitude\":36.5}", "[3,36.5]")));
}

struct FailureCase {
  const char* name;
  QByteArray fileText;
  const char* problem;  // a part of the message after the prefix
};

class StatesLoadFailure : public testing::TestWithParam<FailureCase> {};

// One bad feature is enough to fail the file; no partial list is returned or cached.
TEST_P(StatesLoadFailure, FailsWholeWithThePrefix) {
  QTemporaryDir dir;
  const QString path = dir.filePath("dz.json");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(GetParam().fileText);
  // Closing writes the buffered text out before the service opens the same path.
  file.close();
  AlgeriaStatesService service(path);
  try {
    (void)test_support::runTask(service.loadStates());
    // Reached only if nothing was thrown. An exception of another type is not caught here and
    // fails the test through the framework.
    FAIL() << "loaded";
  } catch (const quelva::FormatException& error) {
    EXPECT_TRUE(error.message().startsWith(QStringLiteral("Failed to load states data: "))) << error.message().toStdString();
    EXPECT_TRUE(error.message().contains(QString::fromUtf8(GetParam().problem))) << error.message().toStdString();
  }
  EXPECT_FALSE(service.cachedStates().has_value());
}

// The expected parts name the place of the trouble, such as features[0] for the first element.
// Numbers are not turned into text for the id or the population. The coordinates as a whole must
// be an array, though a non-array further inside them is tolerated.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatesLoadFailure,
    testing::Values(
        FailureCase{"NotJson", "{\"features\":", ""},
        FailureCase{"TopLevelArray", "[]", "not an object"},
        FailureCase{"NoFeatures", "{}", "\"features\""},
        FailureCase{"FeatureNotObject", "{\"features\":[1]}", "features[0]"},
        FailureCase{"NumericId",
                    "{\"features\":[{\"type\":\"Feature\",\"id\":7,\"properties\":{},\"geometry\":{\"type\":\"Polygon\","
                    "\"coordinates\":[]}}]}",
                    "id"},
        FailureCase{"NumericPopulation",
                    "{\"features\":[{\"type\":\"Feature\",\"properties\":{\"population\":100},\"geometry\":{\"type\":"
                    "\"Polygon\",\"coordinates\":[]}}]}",
                    "population"},
        FailureCase{"MissingGeometry", "{\"features\":[{\"type\":\"Feature\",\"properties\":{}}]}", "geometry"},
        FailureCase{"CoordinatesNotArray",
                    "{\"features\":[{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":\"Polygon\","
                    "\"coordinates\":{}}}]}",
                    "coordinates"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(AlgeriaStatesService, KeepsOnlyASuccessfulLoad) {
  QTemporaryDir dir;
  const QString path = dir.filePath("dz.json");
  AlgeriaStatesService service(path);
  // The service can be built on a path that does not exist yet; the error comes from loading.
  EXPECT_THROW((void)test_support::runTask(service.loadStates()), quelva::FormatException) << "no file yet";

  // After a failure the file is read again.
  writeStatesFile(dir, featureWithCoordinates("Polygon", "[[[1,2]]]"));
  const QList<AlgeriaStateModel> first = test_support::runTask(service.loadStates());
  ASSERT_EQ(first.size(), 1);

  // After a success it is not: the same list comes back though the file is gone.
  ASSERT_TRUE(QFile::remove(path));
  const QList<AlgeriaStateModel> second = test_support::runTask(service.loadStates());
  // Copies of a QList share their storage until one is changed, and both are const here, so equal
  // addresses show that the second call gave the cached list and did not parse again.
  EXPECT_EQ(second.constData(), first.constData()) << "the very same list, not a copy";
}

TEST(AlgeriaStatesService, ThePackagedWilayas) {
  const QList<AlgeriaStateModel> states = test_support::runTask(AlgeriaStatesService::instance().loadStates());
  ASSERT_EQ(states.size(), 58);
  qsizetype points = 0;
  for (const AlgeriaStateModel& state : states) points += state.pointCount();
  // The total over all rings catches points lost or added in reading, which the checks per wilaya
  // below would not notice.
  EXPECT_EQ(points, 7759);
  for (int i = 0; i < 58; ++i) {
    // The list is in order of code, from "01" at index 0 to "58" at index 57, so index 15 holds
    // "16".
    EXPECT_EQ(states[i].properties.ref, QString::asprintf("%02d", i + 1));
    EXPECT_TRUE(states[i].properties.nameAr.has_value());
    EXPECT_FALSE(states[i].geometry.coordinates.isEmpty());
  }
}

}  // namespace
}  // namespace ravureda
