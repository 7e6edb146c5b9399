// An export of every order of a busy store: 10,000 orders turned into the
// file's bytes must stay under 200 ms (the pages' download aside), so that
// the dialog does not freeze the window once the last page is in.
#include "quelva/core/json.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/src/orders/export/order_export_format.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

ravureda::OrderList exportBenchOrders() {
  QFile file(QStringLiteral(FAKE_PLATFORM_DATA_DIR "/orders.json"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const quelva::Json samples = quelva::Json::parse(file.readAll());
  ravureda::OrderList orders;
  orders.reserve(10000);
  for (int i = 0; orders.size() < 10000; ++i) {
    quelva::Json json = samples.at(i % samples.size());
    json.set(QStringLiteral("id"), QStringLiteral("ord_export_%1").arg(i, 5, 10, QLatin1Char('0')));
    orders.append(ravureda::shareOrder(quelva::Order::fromJson(json)));
  }
  return orders;
}

void exportPass(benchmark::State& state, ravureda::ExportFormat format) {
  const ravureda::OrderList orders = exportBenchOrders();
  if (orders.isEmpty()) {
    state.SkipWithError("sample orders not found");
    return;
  }
  qsizetype bytes = 0;
  for (auto _ : state) {
    const QByteArray content = ravureda::exportFileContent(orders, format);
    bytes = content.size();
    benchmark::DoNotOptimize(content.constData());
  }
  state.SetItemsProcessed(state.iterations() * orders.size());
  state.counters["bytes"] = double(bytes);
}

void BM_OrdersExportCsv10000(benchmark::State& state) { exportPass(state, ravureda::ExportFormat::csv); }
void BM_OrdersExportJson10000(benchmark::State& state) { exportPass(state, ravureda::ExportFormat::json); }

BENCHMARK(BM_OrdersExportCsv10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdersExportJson10000)->Unit(benchmark::kMillisecond);

}  // namespace
