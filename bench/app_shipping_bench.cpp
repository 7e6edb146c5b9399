// The shipping price list holder over 2,000 tables of one store: applying an
// edit announced by the repository, and a deletion, each until the new state
// is emitted. Beside them the floor: the same change on a bare copy of the
// records.

#include "quelva/core/http_client.h"
#include "quelva/shipping/shipping_price.h"
#include "quelva/shipping/shipping_price_repository.h"
#include "quelva_ravureda/src/shipping_prices/list/shipping_prices_list_cubit.h"
#include "testing/fake_platform/fake_platform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kShippingBenchTables = 2000;

fake_platform::Json shippingBenchTable(int i) {
  fake_platform::Json rates = fake_platform::Json::object();
  for (int state = 1; state <= 10; ++state)
    rates[QStringLiteral("%1").arg(state, 2, 10, QChar(u'0')).toStdString()] = {
        {"home", 400 + state * 10}, {"desk", 300 + state * 10}, {"pickup", nullptr}};
  return {{"id", "shp_bench_" + std::to_string(i)},
          {"createdAt", "2026-01-01T10:00:00.000000Z"},
          {"updatedAt", "2026-01-01T10:00:00.000000Z"},
          {"metadata", fake_platform::Json::object()},
          {"name", "Table " + std::to_string(i)},
          {"logoUrl", nullptr},
          {"storeId", "sto_atlas01"},
          {"prices", {{"DZ", rates}}},
          {"status", "published"}};
}

struct ShippingBenchList {
  ShippingBenchList() {
    if (!platform.start(0, QStringLiteral(FAKE_PLATFORM_DATA_DIR))) std::abort();
    fake_platform::Json data = fake_platform::Json::array();
    for (int i = 0; i < kShippingBenchTables; ++i) data.push_back(shippingBenchTable(i));
    const fake_platform::Json body = {
        {"data", data}, {"meta", {{"total", kShippingBenchTables}, {"currentPage", 1}, {"perPage", kShippingBenchTables}}}};
    platform.overrideRoute("GET", QStringLiteral("/v1/shipping_prices"), fake_platform::Override::reply(200, body));
    http = std::make_unique<quelva::HttpClient>(QUrl(platform.apiBaseUrl()));
    http->setHeader("Authorization", "Bearer " + platform.issueToken(QStringLiteral("usr_merchant01")).toUtf8());
    repository = std::make_unique<quelva::ShippingPriceRepository>(*http);
    cubit = std::make_unique<ravureda::ShippingPricesListCubit>(QStringLiteral("sto_atlas01"), repository.get());
    cubit->load();
    QElapsedTimer waited;
    waited.start();
    while (cubit->all().size() != kShippingBenchTables && waited.elapsed() < 20000) QCoreApplication::processEvents();
    if (cubit->all().size() != kShippingBenchTables) std::abort();
  }
  fake_platform::FakePlatform platform;
  std::unique_ptr<quelva::HttpClient> http;
  std::unique_ptr<quelva::ShippingPriceRepository> repository;
  std::unique_ptr<ravureda::ShippingPricesListCubit> cubit;
};

ShippingBenchList& shippingBenchList() {
  static ShippingBenchList list;
  return list;
}

// The rename of a table in the middle of the list, as the editor's save
// announces it; the name alternates so that every state is a new one.
void BM_ShippingPricesListUpdateOf2000(benchmark::State& state) {
  ShippingBenchList& list = shippingBenchList();
  const QString id = QStringLiteral("shp_bench_1000");
  const auto prices = list.cubit->all().at(1000).prices;
  qint64 round = 0;
  for (auto _ : state) {
    quelva::ShippingPriceUpdate update;
    update.name = QStringLiteral("Renamed %1").arg(++round % 2);
    update.prices = prices;
    list.repository->modelUpdateStream().announce(quelva::ModelUpdateEvent<quelva::ShippingPriceUpdate>{update, id});
    benchmark::DoNotOptimize(list.cubit->state());
  }
}
BENCHMARK(BM_ShippingPricesListUpdateOf2000)->Unit(benchmark::kMicrosecond);

// The deletion of a table; untimed, it comes back through a creation.
void BM_ShippingPricesListDeleteOf2000(benchmark::State& state) {
  ShippingBenchList& list = shippingBenchList();
  const quelva::ShippingPrice table = list.cubit->all().at(1500);
  for (auto _ : state) {
    list.repository->modelDeleteStream().announce(table.id);
    benchmark::DoNotOptimize(list.cubit->state());
    state.PauseTiming();
    list.repository->modelCreateStream().announce(table);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShippingPricesListDeleteOf2000)->Unit(benchmark::kMicrosecond);

// The floor: one record replaced in, and one removed from, a copy of the
// 2,000 records.
void BM_ShippingPricesListFloor(benchmark::State& state) {
  const QList<quelva::ShippingPrice> records = shippingBenchList().cubit->all();
  for (auto _ : state) {
    QList<quelva::ShippingPrice> copy = records;
    copy[1000].name = QStringLiteral("Renamed");
    copy.removeAt(1500);
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_ShippingPricesListFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
