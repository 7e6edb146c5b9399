// The store figures on the paths a merchant takes: a long list paints one
// order-activity chart per row as the store cards and the products table do,
// clipped to its rounded box (200 of them in a frame of 16 ms), and the
// leaderboard builds its ranking for a store of 100 confirmers in one go
// (also within a frame). Beside each, the floor: the bare QPainter polyline,
// and a hundred plain labels in a column.

#include "quelva/leaderboard/leaderboard.h"
#include "quelva/reports/lite_orders_report.h"
#include "quelva_ravureda/src/stores/views/leaderboard_view.h"
#include "quelva_ravureda/src/stores/views/widgets/store_lor_chart.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_LorChartsPaint200(benchmark::State& state) {
  quelva::LiteOrdersReport report;
  for (int day = 0; day < 8; ++day) report.rows.append({day, day % 3, 1});
  QImage target(72, 40, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    for (int card = 0; card < 200; ++card) {
      target.fill(Qt::transparent);
      QPainter painter(&target);
      painter.setRenderHint(QPainter::Antialiasing);
      ravureda::paintLorSparkline(painter, QRectF(0, 0, 71.1, 40), 18, &report);
    }
  }
}
BENCHMARK(BM_LorChartsPaint200)->Unit(benchmark::kMillisecond);

void BM_LorChartsPaint200Floor(benchmark::State& state) {
  QImage target(72, 40, QImage::Format_ARGB32_Premultiplied);
  QPolygonF line;
  for (int day = 0; day < 8; ++day) line.append(QPointF(2 + day * 9.6, 36 - day * 3.5));
  for (auto _ : state) {
    for (int card = 0; card < 200; ++card) {
      target.fill(Qt::transparent);
      QPainter painter(&target);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.drawPolyline(line);
    }
  }
}
BENCHMARK(BM_LorChartsPaint200Floor)->Unit(benchmark::kMillisecond);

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
  for (auto _ : state) {
    std::unique_ptr<QWidget> ranking(ravureda::LeaderboardView::buildRanking(items));
    ranking->resize(500, 12000);
    ranking->ensurePolished();
    benchmark::DoNotOptimize(ranking.get());
  }
}
BENCHMARK(BM_LeaderboardRanking100)->Unit(benchmark::kMillisecond);

void BM_LeaderboardRanking100Floor(benchmark::State& state) {
  for (auto _ : state) {
    auto column = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(column.get());
    for (int place = 0; place < 100; ++place) layout->addWidget(new QLabel(QStringLiteral("Confirmer %1").arg(place)));
    column->resize(500, 12000);
    benchmark::DoNotOptimize(column.get());
  }
}
BENCHMARK(BM_LeaderboardRanking100Floor)->Unit(benchmark::kMillisecond);

}  // namespace
