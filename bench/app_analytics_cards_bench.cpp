// The analytics screen's money chart at its largest: a year of days (366
// keys) in three curved series, painted whole at 1000 x 300 as after every
// pointer move over it, which must fit one 16 ms frame. Beside it, the floor:
// the same three polylines drawn straight with the bare QPainter.

#include "quelva/analytics/analytics.h"
#include "quelva_ravureda/src/stores/views/widgets/financial_analytics_card.h"

#include <QDate>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <cmath>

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

void BM_FinancialChartPaint366Days(benchmark::State& state) {
  ravureda::FinancialChart chart(analyticsBenchYear());
  chart.resize(1000, 300);
  QImage target(chart.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    target.fill(Qt::transparent);
    chart.render(&target);
  }
  state.counters["points"] = 366 * 3;
}
BENCHMARK(BM_FinancialChartPaint366Days)->Unit(benchmark::kMillisecond);

void BM_FinancialChartPaintFloor(benchmark::State& state) {
  QImage target(1000, 300, QImage::Format_ARGB32_Premultiplied);
  QPolygonF lines[3];
  for (int line = 0; line < 3; ++line)
    for (int day = 0; day < 366; ++day) lines[line].append(QPointF(60 + day * 930.0 / 365, 150 + 100 * std::sin(day / (7.0 + line))));
  for (auto _ : state) {
    target.fill(Qt::transparent);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QPolygonF& line : lines) painter.drawPolyline(line);
  }
}
BENCHMARK(BM_FinancialChartPaintFloor)->Unit(benchmark::kMillisecond);

}  // namespace
