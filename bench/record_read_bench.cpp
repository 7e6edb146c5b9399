// Reading speed of a list reply of real orders (from the test double's sample
// orders, repeated with fresh ids): a 100-order page and a 5,000-order reply,
// with the growth of the process's peak memory while the large one is read.
#include "quelva/orders/order.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

using quelva::Json;
using quelva::Order;

QByteArray orderListText(int count) {
  QFile file(QStringLiteral(FAKE_PLATFORM_DATA_DIR "/orders.json"));
  if (!file.open(QIODevice::ReadOnly)) return "[]";
  const Json samples = Json::parse(file.readAll());
  Json list = Json::array();
  for (int i = 0; i < count; ++i) {
    Json::Raw order = samples.raw()[static_cast<std::size_t>(i) % samples.raw().size()];
    order["id"] = "ord_bench_" + std::to_string(i);
    list.raw().push_back(std::move(order));
  }
  return list.dump();
}

// Peak resident size of the process in KiB (Linux), 0 where unknown.
long peakResidentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

void BM_ReadOrderList(benchmark::State& state) {
  const QByteArray text = orderListText(static_cast<int>(state.range(0)));
  const long peakBefore = peakResidentKiB();
  std::int64_t records = 0;
  for (auto _ : state) {
    const auto orders = quelva::record::read<QList<Order>>(Json::parse(text), "Order list");
    benchmark::DoNotOptimize(orders);
    records += orders.size();
  }
  state.counters["orders/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
  state.counters["peak_growth_KiB"] = static_cast<double>(peakResidentKiB() - peakBefore);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size());
}
// The large reply runs last so that its peak growth is not hidden by a larger earlier one.
BENCHMARK(BM_ReadOrderList)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
