// The map of Algeria on the paths the merchant takes: a whole paint of the 58
// wilayas (7,759 points) at 1400 x 900, as after every hover or zoom step,
// which must fit one 16 ms frame (the pointer's move onto another wilaya,
// its hit test included); and the name overlay at scale 2 during a pan.
// Each is timed until the event loop is quiet, beside the floor in the same
// iterations: a plain widget painting the same outlines filled and stroked
// as prebuilt QPainterPaths with the bare QPainter, nothing projected (and
// the names drawn at their centres).

#include "bench/bench_floors.h"
#include "bench/bench_quiet.h"
#include "quelva_ravureda/src/features/map/services/algeria_states_service.h"
#include "quelva_ravureda/src/features/map/widgets/render_algeria_map.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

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

// The floor: a plain widget of the same size painting the same outlines,
// projected beforehand, as prebuilt paths with the bare QPainter (with the
// names at their centres when asked), under a view transform.
class FloorMap final : public QWidget {
 public:
  FloorMap(const RenderAlgeriaMap& map, bool labels) : labels_(labels) {
    for (const AlgeriaStateModel& s : ravureda::AlgeriaStatesService::instance().loadStatesNow()) {
      for (const ravureda::Polygon& polygon : s.geometry.coordinates)
        for (const ravureda::Ring& ring : polygon) {
          QPainterPath path;
          path.moveTo(map.projectPoint(ring.front().latitude, ring.front().longitude));
          for (const ravureda::Point& p : ring) path.lineTo(map.projectPoint(p.latitude, p.longitude));
          path.closeSubpath();
          paths_.append(path);
        }
      names_.append({map.stateBounds(s).center(), s.properties.name.value_or(QString())});
    }
    resize(1400, 900);
    show();
  }
  void setTransform(const QTransform& transform) {
    transform_ = transform;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform_);
    for (const QPainterPath& path : std::as_const(paths_)) {
      painter.fillPath(path, QColor(24, 172, 24, 60));
      painter.strokePath(path, QPen(Qt::darkGray, 1));
    }
    if (labels_)
      for (const auto& [at, name] : std::as_const(names_)) painter.drawText(at, name);
  }

 private:
  bool labels_;
  QList<QPainterPath> paths_;
  QList<std::pair<QPointF, QString>> names_;
  QTransform transform_;
};

// A paint that cannot reuse the last picture: the pointer moved onto
// another wilaya at every frame (its hit test included), the wilayas styled
// again; the floor repainted whole.
void BM_AlgeriaMapPaint(benchmark::State& state) {
  auto map = mapBenchMap(false);
  map->show();
  FloorMap floor(*map, false);
  bench_support::untilQuiet();
  const QList<AlgeriaStateModel>& states = map->states();
  int frame = 0;
  bench_support::timeBesideFloor(state,
                                 {[&] {
                                    const QRectF box = map->stateBounds(states[frame++ % states.size()]);
                                    bench_support::pointerMove(map.get(), box.center().toPoint());
                                    map->restyle();
                                  },
                                  {},
                                  {}},
                                 {[&] { floor.update(); }, {}, {}});
  state.counters["points"] = 7759;
}
BENCHMARK(BM_AlgeriaMapPaint)->Unit(benchmark::kMillisecond);

// A pan step at scale 2 with the names shown: the picture of the wilayas
// is kept between these frames, only the overlay follows each step.
void BM_AlgeriaMapLabelsAtScale2(benchmark::State& state) {
  auto map = mapBenchMap(true);
  const QTransform scaled = QTransform::fromScale(2, 2) * QTransform::fromTranslate(-500, -300);
  map->setViewTransform(scaled);
  map->show();
  FloorMap floor(*map, true);
  floor.setTransform(scaled);
  bench_support::untilQuiet();
  // Each step pans by a pixel, one way then back.
  const auto pan = [scaled](int step) { return scaled * QTransform::fromTranslate(step % 2 == 0 ? -1 : 0, 0); };
  int step = 0;
  int floorStep = 0;
  bench_support::timeBesideFloor(state, {[&] { map->setViewTransform(pan(step++)); }, {}, {}},
                                 {[&] { floor.setTransform(pan(floorStep++)); }, {}, {}});
  state.counters["labels"] = double(map->visibleLabels().size());
}
BENCHMARK(BM_AlgeriaMapLabelsAtScale2)->Unit(benchmark::kMillisecond);

}  // namespace
