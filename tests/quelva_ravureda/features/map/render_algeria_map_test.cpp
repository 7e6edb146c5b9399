/*
 * Exercises the map widget through its public calls and through mouse events: projection, zoom
 * limits, taps and double taps, drag, hover, labels, styles and the phases in which it draws
 * nothing. Two spaces matter throughout: map coordinates, in which wilayas are projected and
 * hit-tested, and widget pixels, which viewTransform() derives from them. Time comes from a test
 * clock in the fixture, so waits and animations move only when a test advances it. Tests find a
 * place to tap by asking the map's own hit test, then turn it into pixels under the current view.
 */
#include "quelva_ravureda/src/features/map/widgets/render_algeria_map.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/features/map/services/algeria_states_service.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "tests/support/global_state_guard.h"
#include "tests/support/screenshots.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

// Starts inside out, so the first point replaces all four values. Without any points it stays that
// way.
struct Bounds {
  double minLat = 1e9, maxLat = -1e9, minLng = 1e9, maxLng = -1e9;
};

Bounds boundsOf(const QList<AlgeriaStateModel>& states) {
  Bounds b;
  for (const AlgeriaStateModel& state : states)
    for (const Polygon& polygon : state.geometry.coordinates)
      for (const Ring& ring : polygon)
        for (const Point& p : ring) {
          b.minLat = std::min(b.minLat, p.latitude);
          b.maxLat = std::max(b.maxLat, p.latitude);
          b.minLng = std::min(b.minLng, p.longitude);
          b.maxLng = std::max(b.maxLng, p.longitude);
        }
  return b;
}

// Scales about the top left corner, so a map point at 100, 50 stands at 200, 100 under a scale of
// 2.
QTransform scaledBy(double s) { return QTransform::fromScale(s, s); }

// A map over the packaged wilayas, shown offscreen, on a test clock.
class MapFixture : public testing::Test {
 protected:
  void SetUp() override { make({}); }

  // Called again by tests that need other options or another size. The usual callback, which
  // records codes in `taps`, is put in only where the options bring none.
  void make(RenderAlgeriaMap::Options options, QSize size = {800, 600}, AlgeriaStatesService* service = nullptr) {
    // The old map goes before the new one is built, so the two never share the clock.
    map.reset();
    if (!options.onStateTap) options.onStateTap = [this](const AlgeriaStateModel& s) { taps.append(*s.properties.ref); };
    map = std::make_unique<RenderAlgeriaMap>(std::move(options), nullptr, service);
    map->resize(size);
    map->show();
    // Lets the events of showing and resizing arrive before a test reads sizes or sends a mouse
    // event.
    QApplication::processEvents();
  }

  // Throws on an unknown code, because it has to return a reference and has nothing to refer to;
  // the framework reports the exception as a failure.
  const AlgeriaStateModel& state(const QString& ref) const {
    for (const AlgeriaStateModel& s : map->states())
      if (s.properties.ref == ref) return s;
    throw std::logic_error("no such wilaya");
  }

  // A point of the map (map coordinates) that the hit test gives to `ref`.
  QPointF inside(const QString& ref) const {
    // The grid point of the wilaya farthest inside: the one whose nearest
    // grid point outside it is the farthest away.
    const QRectF box = map->stateBounds(state(ref));
    // 40 steps make 41 grid lines each way, with the box's edges included. In a box 80 wide,
    // column 10 lies 20 from the left edge.
    constexpr int n = 40;
    bool in[n + 1][n + 1] = {};
    const auto at = [&](int column, int row) {
      return QPointF(box.left() + box.width() * column / n, box.top() + box.height() * row / n);
    };
    for (int row = 0; row <= n; ++row)
      for (int column = 0; column <= n; ++column) {
        // The bounding box also covers parts of neighbours, so each grid point is decided by the
        // map's hit test and not by the box.
        const auto found = map->stateAt(at(column, row));
        in[row][column] = found && found->properties.ref == ref;
      }
    // Below any real depth, so a point with no inner neighbours, of depth 0, is still chosen over
    // none at all.
    int best = -1;
    QPointF chosen;
    for (int row = 0; row <= n; ++row)
      for (int column = 0; column <= n; ++column) {
        if (!in[row][column]) continue;
        int depth = 0;
        // The depth grows while the four points one step further up, down, left and right are
        // inside as well. The range checks come first and keep the array reads within the grid: a
        // point in column 3 stops at depth 3 at the latest.
        while (depth < n && row - depth - 1 >= 0 && row + depth + 1 <= n && column - depth - 1 >= 0 &&
               column + depth + 1 <= n && in[row - depth - 1][column] && in[row + depth + 1][column] &&
               in[row][column - depth - 1] && in[row][column + depth + 1])
          ++depth;
        // Strictly greater, so the first of several equally deep points wins and repeated calls
        // give the same point.
        if (depth > best) {
          best = depth;
          chosen = at(column, row);
        }
      }
    if (best < 0) throw std::logic_error("no inner point");
    return chosen;
  }

  // Uses the view as it stands at the call and rounds to a whole pixel, so it has to be asked
  // again after the view changes.
  QPoint onScreen(const QPointF& mapPoint) const { return map->viewTransform().map(mapPoint).toPoint(); }

  // Press and release come without any clock time between them. The tap's effect shows only once
  // the test advances the clock.
  void tapAt(const QPoint& position) {
    QTest::mousePress(map.get(), Qt::LeftButton, {}, position);
    QTest::mouseRelease(map.get(), Qt::LeftButton, {}, position);
  }

  // Sent straight to the widget with no button held, so the result does not depend on where the
  // real pointer is.
  void hoverAt(const QPointF& position) {
    QMouseEvent move(QEvent::MouseMove, position, map->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(map.get(), &move);
  }

  double scale() const { return RenderAlgeriaMap::scaleOf(map->viewTransform()); }

  // Members are destroyed in reverse order, so the map goes first, while the clock it runs on and
  // the list its callback fills still exist.
  timing::TestClock clock;
  QStringList taps;
  std::unique_ptr<RenderAlgeriaMap> map;
};

TEST_F(MapFixture, ProjectsNorthUpIntoTheMapArea) {
  const Bounds b = boundsOf(map->states());
  // Width over height in degrees. The two boxes lie on either side of it: 1400 / 600 is about 2.33
  // and 500 / 900 about 0.56.
  const double ratio = (b.maxLng - b.minLng) / (b.maxLat - b.minLat);
  for (const QSize box : {QSize(1400, 600), QSize(500, 900)}) {
    map->resize(box);
    const QSizeF area = map->mapSize();
    if (double(box.width()) / box.height() > ratio) {
      EXPECT_DOUBLE_EQ(area.height(), box.height()) << "a wide box gives a map as high as the box";
    } else {
      EXPECT_DOUBLE_EQ(area.width(), box.width()) << "a tall box gives a map as wide as the box";
    }
    EXPECT_NEAR(area.width() / area.height(), ratio, 1e-9);
    // Pixel y grows downwards, so the top left corner takes the largest latitude and the smallest
    // longitude.
    const QPointF topLeft = map->projectPoint(b.maxLat, b.minLng);
    const QPointF bottomRight = map->projectPoint(b.minLat, b.maxLng);
    // The drawing is centred with a 20 px margin on its tighter sides; which
    // sides those are depends on rounding, since both ratios are the same.
    EXPECT_NEAR(topLeft.x(), area.width() - bottomRight.x(), 1e-9);
    EXPECT_NEAR(topLeft.y(), area.height() - bottomRight.y(), 1e-9);
    EXPECT_TRUE(std::abs(topLeft.x() - 20) < 1e-6 || std::abs(topLeft.y() - 20) < 1e-6)
        << topLeft.x() << ", " << topLeft.y();
    // One scale serves both axes, so the drawing keeps the ratio of the degrees.
    EXPECT_NEAR((bottomRight.x() - topLeft.x()) / (bottomRight.y() - topLeft.y()), ratio, 1e-9);
    // North up: Alger lies above Tamanrasset.
    EXPECT_LT(map->stateBounds(state("16")).center().y(), map->stateBounds(state("11")).center().y());
  }
}

struct ZoomCase {
  const char* name;
  double from;
  bool in;
  double peak;  // the scale after the first 100 ms
  double rest;  // the scale once everything has run
};

class MapZoom : public MapFixture, public testing::WithParamInterface<ZoomCase> {};

// The table's steps are factors: 8.5 * 1.1 = 9.35 above 8, 2 * 1.2 = 2.4 below it, and 3 / 1.2 =
// 2.5 outwards. The range is 0.5 to 10, so 9.5 stops at 10. A press at a limit overshoots by two
// per cent, to 10.2 or 0.49, and comes back.
TEST_P(MapZoom, ButtonsStepAndBounceAtTheLimits) {
  const ZoomCase& c = GetParam();
  map->setViewTransform(scaledBy(c.from));
  c.in ? map->zoomIn() : map->zoomOut();
  // A bounce stands at its peak when its first 100 ms have run.
  clock.advance(100ms);
  // Only a bounce has a known scale at 100 ms; a plain zoom may still be under way then, so its
  // row repeats the resting scale and is checked at the end.
  if (c.peak != c.rest) { EXPECT_NEAR(scale(), c.peak, 1e-9); }
  clock.advance(600ms);
  EXPECT_NEAR(scale(), c.rest, 1e-9);
  EXPECT_FALSE(map->isAnimating());
}

INSTANTIATE_TEST_SUITE_P(Table, MapZoom,
                         testing::Values(ZoomCase{"InAbove8", 8.5, true, 9.35, 9.35},
                                         ZoomCase{"InCutToTheLimit", 9.5, true, 10, 10},
                                         ZoomCase{"InBouncesAtTheLimit", 10, true, 10.2, 10},
                                         ZoomCase{"InBelow8", 2, true, 2.4, 2.4},
                                         ZoomCase{"OutSmallStep", 0.55, false, 0.5, 0.5},
                                         ZoomCase{"OutBouncesAtTheLimit", 0.5, false, 0.49, 0.5},
                                         ZoomCase{"OutLargeStep", 3, false, 2.5, 2.5}),
                         [](const testing::TestParamInfo<ZoomCase>& info) { return info.param.name; });

TEST_F(MapFixture, ZoomButtonsKeepTheMiddleOfTheViewInPlace) {
  // The scale applies first and the translation after it, in widget pixels. The middle of an 800
  // by 600 view, 400, 300, therefore lies over the map point (400 + 300) / 2 = 350, (300 + 120) /
  // 2 = 210.
  map->setViewTransform(scaledBy(2) * QTransform::fromTranslate(-300, -120));
  const QPointF middle(map->width() / 2.0, map->height() / 2.0);
  const QPointF underMiddle = map->viewTransform().inverted().map(middle);
  map->zoomIn();
  clock.advance(400ms);
  EXPECT_NEAR(scale(), 2.4, 1e-9);
  const QPointF after = map->viewTransform().map(underMiddle);
  EXPECT_NEAR(after.x(), middle.x(), 1e-6);
  EXPECT_NEAR(after.y(), middle.y(), 1e-6);
  map->resetView();
  clock.advance(600ms);
  // The reset has to end on the exact identity, not merely close to it.
  EXPECT_TRUE(map->viewTransform().isIdentity());
}

TEST_F(MapFixture, DoubleTapDoublesUpToTheLimit) {
  // Taken under the identity view, where map coordinates and widget pixels agree.
  const QPoint where = onScreen(inside("11"));
  for (const auto& [from, to] : {std::pair{6.0, 10.0}, std::pair{2.0, 4.0}, std::pair{10.0, 10.0}}) {
    // Scales around the tapped point, so it stays in place and the same wilaya is hit at every
    // scale. For x = 100 and a scale of 2: 200 - 100 = 100.
    map->setViewTransform(scaledBy(from) * QTransform::fromTranslate(-where.x() * (from - 1), -where.y() * (from - 1)));
    const QPointF underPointer = map->viewTransform().inverted().map(QPointF(where));
    tapAt(where);
    clock.advance(100ms);
    QTest::mousePress(map.get(), Qt::LeftButton, {}, where);
    // The zoom starts on the second press, before its release. At 10 there is nothing left to
    // zoom, so nothing moves.
    EXPECT_EQ(map->isAnimating(), from < 10) << from;
    QTest::mouseRelease(map.get(), Qt::LeftButton, {}, where);
    clock.advance(600ms);
    // The scale doubles and is then cut to the limit: 2 gives 4, while 6 would give 12 and stops
    // at 10.
    EXPECT_NEAR(scale(), to, 1e-9) << from;
    const QPointF stays = map->viewTransform().map(underPointer);
    EXPECT_NEAR(stays.x(), where.x(), 1e-6) << "the point under the pointer stays under it";
    EXPECT_NEAR(stays.y(), where.y(), 1e-6);
  }
  EXPECT_TRUE(taps.isEmpty()) << "a double tap is no tap";
}

TEST_F(MapFixture, TapsSelectZoomOrClear) {
  const QPoint adrar = onScreen(inside("01"));
  tapAt(adrar);
  EXPECT_TRUE(taps.isEmpty()) << "a tap waits to know it is not half of a double tap";
  // Advancing by exactly the timeout is enough for the tap to count as a single one.
  clock.advance(RenderAlgeriaMap::kDoubleTapTimeout);
  EXPECT_EQ(taps, QStringList{"01"});
  EXPECT_EQ(map->selectedState()->properties.ref, QStringLiteral("01"));
  EXPECT_FALSE(map->isAnimating()) << "another wilaya: the zoom waits 50 ms";
  // Together with the next millisecond this marks the 50 ms wait from both sides: still at 49,
  // moving at 50.
  clock.advance(49ms);
  EXPECT_FALSE(map->isAnimating());
  clock.advance(1ms);
  EXPECT_TRUE(map->isAnimating());
  clock.advance(500ms);
  EXPECT_GT(scale(), 1.0);

  // The selected wilaya again: the zoom starts at once.
  map->setViewTransform(QTransform());
  // The position is worked out after the view was put back, because the zoom before had moved the
  // wilaya on screen.
  tapAt(onScreen(inside("01")));
  clock.advance(RenderAlgeriaMap::kDoubleTapTimeout);
  EXPECT_TRUE(map->isAnimating());
  EXPECT_EQ(taps, (QStringList{"01", "01"}));
  clock.advance(500ms);

  // Outside every wilaya: the selection goes and nothing is called.
  map->setViewTransform(QTransform());
  // Three pixels from the top right corner, off the drawing.
  tapAt(QPoint(map->width() - 3, 3));
  // The extra 100 ms go past the 50 ms wait, so a zoom wrongly started by this tap would be seen.
  clock.advance(RenderAlgeriaMap::kDoubleTapTimeout + 100ms);
  EXPECT_FALSE(map->selectedState().has_value());
  EXPECT_EQ(taps.size(), 2);
  EXPECT_FALSE(map->isAnimating());
}

TEST_F(MapFixture, DelayedZoomAndBounceOutliveNoMap) {
  tapAt(onScreen(inside("01")));
  // The tap has counted, but only 20 of the 50 ms before its zoom have passed, so the map is
  // destroyed with the zoom still pending. The clock then runs past the moment it was due.
  clock.advance(RenderAlgeriaMap::kDoubleTapTimeout + 20ms);
  map.reset();
  clock.advance(200ms);

  make({});
  map->setViewTransform(scaledBy(10));
  map->zoomIn();
  // Stops within the first 100 ms of the bounce at the limit, so the way back to 10 is still to
  // come when the map goes.
  clock.advance(20ms);
  map.reset();
  clock.advance(200ms);
  // Getting here is the check: a callback that reached a destroyed map could crash before this
  // line.
  SUCCEED();
}

TEST_F(MapFixture, DragPansAndHoverChangesOnEnteringAWilaya) {
  QSignalSpy hovered(map.get(), &RenderAlgeriaMap::hoveredStateChanged);
  const QPointF a = inside("11");
  hoverAt(onScreen(a));
  // One pixel further is still the same wilaya, so no second signal may follow.
  hoverAt(onScreen(a) + QPointF(1, 0));
  EXPECT_EQ(hovered.count(), 1);
  EXPECT_EQ(map->hoveredState()->properties.ref, QStringLiteral("11"));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(map.get(), &leave);
  EXPECT_FALSE(map->hoveredState().has_value());

  const QPoint start = onScreen(a);
  QTest::mousePress(map.get(), Qt::LeftButton, {}, start);
  // A move names no button of its own and lists the left one as held, which is what makes it a
  // drag and not a hover.
  QMouseEvent drag(QEvent::MouseMove, QPointF(start + QPoint(60, -40)), map->mapToGlobal(QPointF(start + QPoint(60, -40))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(map.get(), &drag);
  QTest::mouseRelease(map.get(), Qt::LeftButton, {}, start + QPoint(60, -40));
  // Waits out the time in which a tap would have been reported, so that the empty list below means
  // something.
  clock.advance(RenderAlgeriaMap::kDoubleTapTimeout + 100ms);
  // The view moves by the full distance of the pointer; no first pixels are lost to a drag
  // threshold.
  EXPECT_EQ(map->viewTransform(), QTransform::fromTranslate(60, -40));
  EXPECT_TRUE(taps.isEmpty()) << "a drag is no tap";
}

// A code of one digit matches its form with a leading zero, so "7" finds "07", and a name works in
// place of a code.
TEST_F(MapFixture, FindsWilayasByCodeAndName) {
  const std::pair<const char*, const char*> cases[] = {
      {"1", "01"}, {"01", "01"}, {"7", "07"}, {"Adrar", "01"}, {"Alger", "16"}, {"58", "58"}};
  for (const auto& [code, ref] : cases) {
    const auto found = map->findStateByCode(QString::fromLatin1(code));
    ASSERT_TRUE(found.has_value()) << code;
    EXPECT_EQ(found->properties.ref, QString::fromLatin1(ref)) << code;
  }
  EXPECT_FALSE(map->findStateByCode("99").has_value());
  EXPECT_FALSE(map->findStateByCode("").has_value());
}

TEST_F(MapFixture, AnimateToStateSelectsWithoutTheCallback) {
  // Selects at once and then moves the view. The tap callback belongs to taps and stays silent
  // here.
  map->animateToState(state("16"));
  EXPECT_EQ(map->selectedState()->properties.ref, QStringLiteral("16"));
  clock.advance(500ms);
  EXPECT_TRUE(taps.isEmpty());
  const QRectF onScreenBox = map->viewTransform().mapRect(map->stateBounds(state("16")));
  // The wilaya is centred in the map area, which may be smaller than the widget, as it keeps the
  // country's ratio.
  EXPECT_NEAR(onScreenBox.center().x(), map->mapSize().width() / 2, 1e-6);
  EXPECT_NEAR(onScreenBox.center().y(), map->mapSize().height() / 2, 1e-6);
  EXPECT_NEAR(scale(), 10, 1e-9) << "Alger is small: the zoom stops at the limit";
}

TEST(RenderAlgeriaMap, AWilayaWithoutPointsLeavesTheViewAsItIs) {
  timing::TestClock clock;
  QTemporaryDir dir;
  QFile file(dir.filePath("dz.json"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The first wilaya has points and gives the map its bounds; the second has none.
  file.write(R"({"features":[
    {"type":"Feature","properties":{"ref":"01"},"geometry":{"type":"Polygon","coordinates":[[[0,0],[4,0],[4,3],[0,0]]]}},
    {"type":"Feature","properties":{"ref":"02"},"geometry":{"type":"Polygon","coordinates":[]}}]})");
  file.close();
  AlgeriaStatesService service(file.fileName());
  RenderAlgeriaMap map({}, nullptr, &service);
  map.resize(400, 300);
  map.setViewTransform(QTransform::fromScale(2, 2));
  map.animateToState(map.states()[1]);
  clock.advance(500ms);
  // The selection is made even though there is nothing to move to.
  EXPECT_EQ(map.selectedState()->properties.ref, QStringLiteral("02"));
  EXPECT_EQ(map.viewTransform(), QTransform::fromScale(2, 2));
  // A box without size gives no scale to fit, so the view must be left alone and must not take on
  // an infinite or undefined value.
  EXPECT_TRUE(std::isfinite(map.viewTransform().m11()));
  EXPECT_TRUE(map.stateBounds(map.states()[1]).isNull());
  EXPECT_FALSE(map.stateAt(QPointF(0, 0)).has_value() && map.stateAt(QPointF(0, 0))->properties.ref == "02");
}

TEST(RenderAlgeriaMap, ShowsWhyItDrawsNothing) {
  QTemporaryDir dir;
  // The load fails for want of a file, and the map stays in its loading phase.
  AlgeriaStatesService missing(dir.filePath("none.json"));
  RenderAlgeriaMap loading({}, nullptr, &missing);
  loading.resize(400, 300);
  EXPECT_EQ(loading.phase(), RenderAlgeriaMap::Phase::loading);
  EXPECT_NE(loading.findChild<QuelvaAnimatedLogo*>(), nullptr) << "the logo stays up";

  QFile file(dir.filePath("dot.json"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Both points are the same, so the bounds have neither width nor height and no projection can be
  // derived from them.
  file.write(R"({"features":[{"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[[[3,36],[3,36]]]}}]})");
  file.close();
  AlgeriaStatesService dot(file.fileName());
  RenderAlgeriaMap calculating({}, nullptr, &dot);
  calculating.resize(400, 300);
  EXPECT_EQ(calculating.phase(), RenderAlgeriaMap::Phase::calculatingBounds);

  RenderAlgeriaMap flat({});
  flat.resize(400, 300);
  flat.show();
  EXPECT_EQ(flat.phase(), RenderAlgeriaMap::Phase::ready);
  EXPECT_EQ(flat.findChild<QuelvaAnimatedLogo*>(), nullptr);
  // A side of zero is checked for width and height in turn. The map must come back to ready on the
  // next real size without loading again.
  flat.resize(0, 300);
  EXPECT_EQ(flat.phase(), RenderAlgeriaMap::Phase::zeroSize);
  flat.resize(400, 0);
  EXPECT_EQ(flat.phase(), RenderAlgeriaMap::Phase::zeroSize);
  flat.resize(400, 300);
  EXPECT_EQ(flat.phase(), RenderAlgeriaMap::Phase::ready);
}

TEST_F(MapFixture, LabelsShowFromTheirScaleWhereTheNameFits) {
  RenderAlgeriaMap::Options options;
  options.showLabels = true;
  options.labelMinScale = 2.0;
  make(options, {900, 700});
  // Just under labelMinScale no name shows; at exactly 2.0 they do, so the limit itself is
  // included.
  map->setViewTransform(scaledBy(1.9));
  EXPECT_TRUE(map->visibleLabels().isEmpty());
  map->setViewTransform(scaledBy(2.0));
  const QList<RenderAlgeriaMap::Label> labels = map->visibleLabels();
  int shown = 0;
  int hidden = 0;
  for (const AlgeriaStateModel& s : map->states()) {
    const QString text = *s.properties.nameAr;
    const QRectF box = map->viewTransform().mapRect(map->stateBounds(s));
    // The box on screen needs 6.5 px per character plus 16 px across, and 28 px in height. A name
    // of ten characters needs 81 px.
    const bool fits = box.width() >= text.size() * 6.5 + 16 && box.height() >= 28;
    const bool listed = std::any_of(labels.begin(), labels.end(), [&](const auto& l) { return l.text == text; });
    EXPECT_EQ(listed, fits) << text.toStdString();
    (fits ? shown : hidden) += 1;
  }
  // Both outcomes must occur, otherwise the comparison in the loop would have tested only one side
  // of the rule.
  EXPECT_GT(shown, 0);
  EXPECT_GT(hidden, 0);
}

// A style function that reads counts kept outside it, as the statistics
// screens do: new counts show after restyle() without any pointer event.
TEST_F(MapFixture, RestyleRepaintsWithNewCounts) {
  // Shared between the test and the style function, which holds its own pointer to it, so the
  // colour can change after the map has taken the options.
  auto shade = std::make_shared<QColor>(Qt::red);
  RenderAlgeriaMap::Options options;
  options.styleBuilder = [shade](const QWidget*, const AlgeriaStateModel& s, bool, bool) {
    StateStyle style;
    style.fillColor = s.properties.ref == QStringLiteral("16") ? *shade : QColor(Qt::lightGray);
    style.borderColor = Qt::darkGray;
    return style;
  };
  make(options, {800, 600});
  // Puts the chosen point of Alger in the middle of the widget: a map x of 100 lands at 800 - 800
  // + 400 = 400.
  map->setViewTransform(scaledBy(8) * QTransform::fromTranslate(-8 * inside("16").x() + 400, -8 * inside("16").y() + 300));
  const QPoint alger = onScreen(inside("16"));
  EXPECT_EQ(map->grab().toImage().pixelColor(alger), QColor(Qt::red));
  *shade = QColor(Qt::blue);
  // grab() draws the widget afresh and still shows red, so the map paints with styles it worked
  // out earlier; restyle() is what asks for them again.
  EXPECT_EQ(map->grab().toImage().pixelColor(alger), QColor(Qt::red)) << "the style alone does not repaint";
  map->restyle();
  EXPECT_EQ(map->grab().toImage().pixelColor(alger), QColor(Qt::blue));
}

TEST(RenderAlgeriaMap, Pictures) {
  // Declared first and so destroyed last, after the scale and the theme controller that change the
  // application have gone.
  const test_support::KeptGlobalStates kept;
  UiScale scale;
  ThemeController themes{scale};
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    themes.apply(getTheme(brightness, QColor::fromRgba(0xFF18AC18)));
    for (const AppLocale locale : {AppLocale::ar, AppLocale::en}) {
      applyLocaleToApplication(locale);
      test_support::runTask(LocaleSettings::instance().setLocale(locale));
      for (const QSize size : {QSize(400, 300), QSize(1280, 720)}) {
        RenderAlgeriaMap::Options options;
        options.showLabels = true;
        options.labelMinScale = 1.0;
        options.styleBuilder = [](const QWidget*, const AlgeriaStateModel& s, bool, bool isSelected) {
          const ColorScheme& scheme = currentTheme().colorScheme;
          StateStyle style;
          QColor fill = scheme.primary;
          // Spreads the opacity over seven steps by code: 07 gives 0.1, 02 gives 0.1 + 0.9 * 2 / 6
          // = 0.4, and 06 gives 1.
          fill.setAlphaF(0.1 + 0.9 * (s.properties.ref->toInt() % 7) / 6.0);
          style.fillColor = isSelected ? scheme.secondary : fill;
          QColor border = scheme.outline;
          border.setAlphaF(0.5);
          style.borderColor = border;
          style.borderWidth = isSelected ? 2 : 1;
          if (isSelected) style.shadow = StateStyle::Shadow{QColor(0, 0, 0, 128), {2, 2}, 8};
          return style;
        };
        QWidget window;
        window.setLayoutDirection(layoutDirection(locale));
        window.setAutoFillBackground(true);
        window.resize(size);
        // The window is the parent and deletes the map at the end of each round.
        auto* map = new RenderAlgeriaMap(options, &window);
        map->resize(size);
        window.show();
        // Called for the selection it makes, which gives Alger the second colour, the wider border
        // and the shadow. The identity view set next takes the place of the view on Alger.
        map->animateToState(*map->findStateByCode("16"));
        map->setViewTransform(QTransform());
        QApplication::processEvents();
        ASSERT_EQ(map->phase(), RenderAlgeriaMap::Phase::ready);
        // Locale, size and brightness all go into the name, so the eight pictures do not overwrite
        // one another.
        test_support::keepScreenshot(window.grab().toImage(),
                                     QStringLiteral("algeria_map_%1_%2x%3_%4")
                                         .arg(languageCode(locale))
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(brightness == Brightness::dark ? "dark" : "light"));
      }
    }
  }
}

}  // namespace
}  // namespace ravureda
