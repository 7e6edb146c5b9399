// The store figures on the paths a merchant takes: a long list paints one
// order-activity chart per row as the store cards and the products table do,
// clipped to its rounded box (200 of them in a frame of 16 ms), and the
// leaderboard builds its ranking for a store of 100 confirmers in one go
// (also within a frame), each until the event loop is quiet. Beside each, in
// the same iterations, the floor: the bare QPainter polyline in each box,
// and a hundred plain labels in a column, shown.

#include "bench/bench_floors.h"
#include "bench/bench_quiet.h"
#include "quelva/leaderboard/leaderboard.h"
#include "quelva/reports/lite_orders_report.h"
#include "quelva_ravureda/src/stores/views/leaderboard_view.h"
#include "quelva_ravureda/src/stores/views/widgets/store_lor_chart.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The 200 cards' charts painted in one window (a column of 200 boxes of
// 72 x 40), each clipped to its rounded box, after a change that repaints
// them all; the floor: the bare polyline in each box.
void BM_LorChartsPaint200(benchmark::State& state) {
  quelva::LiteOrdersReport report;
  for (int day = 0; day < 8; ++day) report.rows.append({day, day % 3, 1});
  bench_support::FramePainter charts(QSize(72 * 10, 40 * 20), [&report](QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    for (int card = 0; card < 200; ++card) {
      painter.save();
      painter.translate((card % 10) * 72, (card / 10) * 40);
      ravureda::paintLorSparkline(painter, QRectF(0, 0, 71.1, 40), 18, &report);
      painter.restore();
    }
  });
  QPolygonF line;
  for (int day = 0; day < 8; ++day) line.append(QPointF(2 + day * 9.6, 36 - day * 3.5));
  bench_support::FramePainter floor(QSize(72 * 10, 40 * 20), [&line](QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    for (int card = 0; card < 200; ++card) painter.drawPolyline(line.translated((card % 10) * 72, (card / 10) * 40));
  });
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(state, {[&] { charts.update(); }, {}, {}}, {[&] { floor.update(); }, {}, {}});
}
BENCHMARK(BM_LorChartsPaint200)->Unit(benchmark::kMillisecond);

// The leaderboard's ranking of 100 confirmers built and shown; the floor: a
// hundred plain labels in a column, shown.
void BM_LeaderboardRanking100(benchmark::State& state) {
  QList<quelva::LeaderboardItem> items;
  for (int place = 0; place < 100; ++place) {
    quelva::LeaderboardItem item;
    item.id = QStringLiteral("u%1").arg(place);
    item.name = QStringLiteral("Confirmer %1").arg(place);
    item.rank = place + 1;
    item.xp = 1000 - place;
    items.append(item);
  }
  std::unique_ptr<QWidget> ranking;
  std::unique_ptr<QWidget> column;
  bench_support::timeBesideFloor(state,
                                 {[&] {
                                    ranking.reset(ravureda::LeaderboardView::buildRanking(items));
                                    ranking->resize(500, 12000);
                                    ranking->show();
                                  },
                                  [&] { ranking.reset(); },
                                  {}},
                                 {[&] {
                                    column = std::make_unique<QWidget>();
                                    auto* layout = new QVBoxLayout(column.get());
                                    for (int place = 0; place < 100; ++place)
                                      layout->addWidget(new QLabel(QStringLiteral("Confirmer %1").arg(place)));
                                    column->resize(500, 12000);
                                    column->show();
                                  },
                                  [&] { column.reset(); },
                                  {}});
}
BENCHMARK(BM_LeaderboardRanking100)->Unit(benchmark::kMillisecond);

}  // namespace
