// The map of Algeria on the paths the merchant takes: a whole paint of the 58
// wilayas (7,759 points) at 1400 x 900, as after every hover or zoom step,
// which must fit one 16 ms frame; one hit test under the pointer (under a
// millisecond, since every mouse move asks for one); and the name overlay at
// scale 2. Beside them, the floor: the same outlines filled and stroked as
// prebuilt QPainterPaths with the bare QPainter, nothing projected.

#include "quelva_ravureda/src/features/map/services/algeria_states_service.h"
#include "quelva_ravureda/src/features/map/widgets/render_algeria_map.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using ravureda::AlgeriaStateModel;
using ravureda::RenderAlgeriaMap;

std::unique_ptr<RenderAlgeriaMap> mapBenchMap(bool labels) {
  RenderAlgeriaMap::Options options;
  options.showLabels = labels;
  options.labelMinScale = 2.0;
  auto map = std::make_unique<RenderAlgeriaMap>(std::move(options));
  map->resize(1400, 900);
  return map;
}

// A paint that cannot reuse the last picture: the hovered wilaya changes at
// every frame, as under a moving pointer.
void BM_AlgeriaMapPaint(benchmark::State& state) {
  auto map = mapBenchMap(false);
  QImage target(map->size(), QImage::Format_ARGB32_Premultiplied);
  const QList<AlgeriaStateModel>& states = map->states();
  int frame = 0;
  for (auto _ : state) {
    const QRectF box = map->stateBounds(states[frame++ % states.size()]);
    QMouseEvent move(QEvent::MouseMove, box.center(), box.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(map.get(), &move);
    map->restyle();
    map->render(&target);
  }
  state.counters["points"] = 7759;
}
BENCHMARK(BM_AlgeriaMapPaint)->Unit(benchmark::kMillisecond);

void BM_AlgeriaMapPaintFloor(benchmark::State& state) {
  const QList<AlgeriaStateModel> states = ravureda::AlgeriaStatesService::instance().loadStatesNow();
  auto map = mapBenchMap(false);
  QList<QPainterPath> paths;
  for (const AlgeriaStateModel& s : states)
    for (const ravureda::Polygon& polygon : s.geometry.coordinates)
      for (const ravureda::Ring& ring : polygon) {
        QPainterPath path;
        path.moveTo(map->projectPoint(ring.front().latitude, ring.front().longitude));
        for (const ravureda::Point& p : ring) path.lineTo(map->projectPoint(p.latitude, p.longitude));
        path.closeSubpath();
        paths.append(path);
      }
  QImage target(1400, 900, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    target.fill(Qt::transparent);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QPainterPath& path : std::as_const(paths)) {
      painter.fillPath(path, QColor(24, 172, 24, 60));
      painter.strokePath(path, QPen(Qt::darkGray, 1));
    }
  }
}
BENCHMARK(BM_AlgeriaMapPaintFloor)->Unit(benchmark::kMillisecond);

void BM_AlgeriaMapHitTest(benchmark::State& state) {
  auto map = mapBenchMap(false);
  // The last wilaya in list order: the test walks every ring before it.
  const QPointF point = map->stateBounds(map->states().back()).center();
  for (auto _ : state) benchmark::DoNotOptimize(map->stateAt(point));
}
BENCHMARK(BM_AlgeriaMapHitTest)->Unit(benchmark::kMicrosecond);

void BM_AlgeriaMapLabelsAtScale2(benchmark::State& state) {
  auto map = mapBenchMap(true);
  map->setViewTransform(QTransform::fromScale(2, 2) * QTransform::fromTranslate(-500, -300));
  QImage target(map->size(), QImage::Format_ARGB32_Premultiplied);
  // The picture of the wilayas is kept between these frames, as during a
  // pan, where only the overlay follows each step.
  map->render(&target);
  for (auto _ : state) {
    map->setViewTransform(map->viewTransform());
    map->render(&target);
  }
  state.counters["labels"] = double(map->visibleLabels().size());
}
BENCHMARK(BM_AlgeriaMapLabelsAtScale2)->Unit(benchmark::kMillisecond);

}  // namespace
