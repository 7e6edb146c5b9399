// What the record list model costs on 10,000 orders (the sample orders
// repeated with fresh ids): a reset from a holder's shared list, an update by
// id as a realtime event brings it, on the bare model and under a sorting
// proxy, a removal by id with the insertion that puts the order back, and the
// lookup of a row by id.

#include "quelva/core/json_raw.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/core/record_proxy_model.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using quelva::Json;
using quelva::Order;
using ravureda::RecordListModel;
using ravureda::RecordProxyModel;

constexpr int kOrders = 10'000;

QList<Order> sampleOrders(int count) {
  QFile file(QStringLiteral(FAKE_PLATFORM_DATA_DIR "/orders.json"));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("sample orders not found under " FAKE_PLATFORM_DATA_DIR);
  const Json samples = Json::parse(file.readAll());
  QList<Order> orders;
  orders.reserve(count);
  for (int i = 0; i < count; ++i) {
    Order order = Order::fromJson(Json(samples.raw()[static_cast<std::size_t>(i) % samples.raw().size()]));
    order.id = QStringLiteral("ord_bench_%1").arg(i);
    orders.append(std::move(order));
  }
  return orders;
}

const QList<Order>& orders() {
  static const QList<Order> list = sampleOrders(kOrders);
  return list;
}

void BM_ResetTenThousandOrders(benchmark::State& state) {
  const QList<Order>& list = orders();
  RecordListModel<Order> model;
  for (auto _ : state) {
    model.setRecords(list);
    benchmark::DoNotOptimize(model.rowCount());
  }
  state.SetItemsProcessed(state.iterations() * kOrders);
}
BENCHMARK(BM_ResetTenThousandOrders)->Unit(benchmark::kMillisecond);

// The floor a reset stands on: the model owns its records, so a reset from
// a shared list copies each order once, and drops the previous ones.
void BM_CopyTenThousandOrders(benchmark::State& state) {
  const QList<Order>& list = orders();
  std::vector<std::unique_ptr<Order>> copies;
  for (auto _ : state) {
    copies.clear();
    copies.reserve(static_cast<size_t>(list.size()));
    for (const Order& order : list) copies.push_back(std::make_unique<Order>(order));
    benchmark::DoNotOptimize(copies.data());
  }
}
BENCHMARK(BM_CopyTenThousandOrders)->Unit(benchmark::kMillisecond);

// The changed record comes as a realtime event would hand it: a copy to
// take over.
void updateById(benchmark::State& state, bool sortedProxy) {
  RecordListModel<Order> model;
  model.setRecords(orders());
  RecordProxyModel<Order> proxy;
  if (sortedProxy) {
    proxy.setLess([](const Order& a, const Order& b) { return a.total.toDouble() < b.total.toDouble(); });
    proxy.setSourceModel(&model);
    proxy.sort(0);
  }
  qint64 step = 0;
  for (auto _ : state) {
    Order changed = model.recordAt(static_cast<int>(4'000 + step % 2'000));
    changed.total = quelva::Number(changed.total.toDouble() + 1);
    benchmark::DoNotOptimize(model.update(std::move(changed)));
    ++step;
  }
}

void BM_UpdateOneOrderById(benchmark::State& state) { updateById(state, false); }
BENCHMARK(BM_UpdateOneOrderById)->Unit(benchmark::kMicrosecond);

void BM_UpdateOneOrderByIdUnderASortingProxy(benchmark::State& state) { updateById(state, true); }
BENCHMARK(BM_UpdateOneOrderByIdUnderASortingProxy)->Unit(benchmark::kMicrosecond);

// A removal and the insertion that puts the order back at its row, timed
// together: pausing the clock around the insertion costs more than either.
void BM_RemoveAndPutBackOneOrderById(benchmark::State& state) {
  RecordListModel<Order> model;
  model.setRecords(orders());
  const int row = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Order removed = model.recordAt(row);
    benchmark::DoNotOptimize(model.removeById(removed.id));
    model.upsert(std::move(removed), row);
  }
}
// At the top (every row after it renumbered), in the middle, at the end.
BENCHMARK(BM_RemoveAndPutBackOneOrderById)->Arg(0)->Arg(kOrders / 2)->Arg(kOrders - 1)->Unit(benchmark::kMicrosecond);

void BM_FindRowById(benchmark::State& state) {
  RecordListModel<Order> model;
  model.setRecords(orders());
  QStringList ids;
  for (const Order& order : orders()) ids.append(order.id);
  qint64 step = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(model.rowOfId(ids[step % kOrders]));
    ++step;
  }
}
BENCHMARK(BM_FindRowById);

}  // namespace

BENCHMARK_MAIN();
