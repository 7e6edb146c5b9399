// The orders search runs the client-side filter over every loaded order on
// each keystroke; a pass must stay well inside one frame (16 ms) for 10,000
// orders.
#include "quelva_ravureda/src/orders/list/models/order_list_filters.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

QList<quelva::Order> tenThousandSampleOrders() {
  QFile file(QStringLiteral(FAKE_PLATFORM_DATA_DIR "/orders.json"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const quelva::Json samples = quelva::Json::parse(file.readAll());
  QList<quelva::Order> orders;
  orders.reserve(10000);
  for (int i = 0; orders.size() < 10000; ++i) {
    quelva::Json json = samples.at(i % samples.size());
    json.set(QStringLiteral("id"), QStringLiteral("ord_%1").arg(i, 5, 10, QLatin1Char('0')));
    orders.append(quelva::Order::fromJson(json));
  }
  return orders;
}

void searchPass(benchmark::State& state, const char* search, bool withStatus, bool copyOrders = false) {
  const QList<quelva::Order> orders = tenThousandSampleOrders();
  if (orders.isEmpty()) {
    state.SkipWithError("sample orders not found");
    return;
  }
  ravureda::OrderListFilters filters;
  filters.q = QString::fromUtf8(search);
  if (withStatus) filters.status = quelva::OrderStatus::pending;
  for (auto _ : state) {
    if (copyOrders) {
      auto kept = filters.applyTo(orders);
      benchmark::DoNotOptimize(kept);
    } else {
      auto rows = filters.matchingRows(orders);
      benchmark::DoNotOptimize(rows);
    }
  }
  state.SetItemsProcessed(state.iterations() * orders.size());
}

// A text no order holds: every field of every order is searched.
void BM_OrderSearchNoMatch(benchmark::State& state) { searchPass(state, "zzqx", false); }
// A common fragment: most orders stop at an early field.
void BM_OrderSearchCommon(benchmark::State& state) { searchPass(state, "a", false); }
void BM_OrderSearchArabicWithStatus(benchmark::State& state) { searchPass(state, "بن", true); }
// The same common fragment through applyTo, which copies every kept order.
void BM_OrderSearchCommonCopyingOrders(benchmark::State& state) { searchPass(state, "a", false, true); }

BENCHMARK(BM_OrderSearchNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderSearchCommon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderSearchArabicWithStatus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderSearchCommonCopyingOrders)->Unit(benchmark::kMillisecond);

}  // namespace
