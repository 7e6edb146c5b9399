// The analytics screen's money chart at its largest: a year of days (366
// keys) in three curved series, painted whole at 1000 x 300 as after every
// pointer move over it, from the move until the event loop is quiet, which
// must fit one 16 ms frame. Beside it, in the same iterations, the floor: a
// plain widget drawing the same three polylines straight with the bare
// QPainter and a line under the pointer, the same moves.

#include "bench/bench_floors.h"
#include "bench/bench_quiet.h"
#include "quelva/analytics/analytics.h"
#include "quelva_ravureda/src/stores/views/widgets/financial_analytics_card.h"

#include <QDate>
#include <QMouseEvent>
#include <QWidget>
#include <QPainter>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

namespace {

quelva::FinancialTimelineData analyticsBenchYear() {
  quelva::FinancialTimelineData data;
  const QDate first(2024, 1, 1);
  for (int day = 0; day < 366; ++day) {
    const QString key = first.addDays(day).toString(Qt::ISODate);
    data.revenues.insert(key, 5000 + 3000 * std::sin(day / 9.0));
    data.costs.insert(key, 2000 + 800 * std::cos(day / 7.0));
    data.profits.insert(key, 3000 + 2500 * std::sin(day / 11.0));
  }
  return data;
}

// The floor: a plain widget of the same size drawing the same three
// polylines straight with the bare QPainter, and a line under the pointer.
class FloorChart final : public QWidget {
 public:
  FloorChart() {
    for (int line = 0; line < 3; ++line)
      for (int day = 0; day < 366; ++day)
        lines_[line].append(QPointF(60 + day * 930.0 / 365, 150 + 100 * std::sin(day / (7.0 + line))));
    setMouseTracking(true);
    resize(1000, 300);
    show();
  }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    pointer_ = event->position().x();
    update();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QPolygonF& line : lines_) painter.drawPolyline(line);
    painter.drawLine(QPointF(pointer_, 0), QPointF(pointer_, height()));
  }

 private:
  QPolygonF lines_[3];
  double pointer_ = 0;
};

// The pointer moved along the chart, a step of 7 pixels each frame.
std::function<void()> pointerAlong(QWidget* chart) {
  return [chart, step = 0]() mutable { bench_support::pointerMove(chart, QPoint(60 + (step++ * 7) % 930, 150)); };
}

void BM_FinancialChartPaint366Days(benchmark::State& state) {
  ravureda::FinancialChart chart(analyticsBenchYear());
  chart.resize(1000, 300);
  chart.show();
  FloorChart floor;
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(state, {pointerAlong(&chart), {}, {}}, {pointerAlong(&floor), {}, {}});
  state.counters["points"] = 366 * 3;
}
BENCHMARK(BM_FinancialChartPaint366Days)->Unit(benchmark::kMillisecond);

}  // namespace
