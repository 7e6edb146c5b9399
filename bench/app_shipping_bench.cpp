// The store's shipping page over 2,000 price tables of one store: an edit
// announced by the repository, and a deletion, each from the announcement
// until the page shows it and the event loop is quiet. Beside them, in the
// same iterations, the floor: a plain list widget of the tables' names, the
// same line renamed or taken out.

#include "bench/bench_platform.h"
#include "bench/bench_quiet.h"
#include "quelva/core/quelva.h"
#include "quelva/shipping/shipping_price.h"
#include "quelva/shipping/shipping_price_repository.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/shipping_prices/list/shipping_prices_list_cubit.h"
#include "quelva_ravureda/src/store_settings/sections/shipping_settings_view.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "testing/fake_platform/fake_platform.h"

#include <QListWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

const int kShippingBenchTables = bench_support::quickSize(2000, 100);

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

// The store's shipping page over the bench's double, the store with its
// country chosen, its price list the 2,000 tables; and beside it the floor:
// a plain list widget of the same tables' names.
struct ShippingBenchPage {
  ShippingBenchPage() : stores(quelva::qv()) {
    fake_platform::FakePlatform& platform = bench_support::benchPlatform();
    fake_platform::Json data = fake_platform::Json::array();
    for (int i = 0; i < kShippingBenchTables; ++i) data.push_back(shippingBenchTable(i));
    const fake_platform::Json body = {
        {"data", data}, {"meta", {{"total", kShippingBenchTables}, {"currentPage", 1}, {"perPage", kShippingBenchTables}}}};
    platform.overrideRoute("GET", QStringLiteral("/v1/shipping_prices"), fake_platform::Override::reply(200, body));
    quelva::Store store = quelva::Store::fromJson(
        quelva::Json(platform.record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_atlas01"))));
    quelva::StoreConfigs configs = store.configs.value_or(quelva::StoreConfigs{});
    configs.selectedCountry = QStringLiteral("DZ");
    store.configs = configs;
    stores.add(ravureda::stores_event::Set{store});
    bench_support::spinUntil([&] { return stores.state().store.has_value(); });
    page = std::make_unique<ravureda::ShippingSettingsView>(QStringLiteral("sto_atlas01"), stores,
                                                            ravureda::ShippingSettingsActions{});
    page->resize(1000, 800);
    page->show();
    bench_support::spinUntil([&] { return page->prices().all().size() == kShippingBenchTables; });
    if (page->prices().all().size() != kShippingBenchTables) throw std::runtime_error("the tables did not load");
    for (const quelva::ShippingPrice& table : page->prices().all()) floor.addItem(table.name);
    floor.setUniformItemSizes(true);
    floor.resize(1000, 800);
    floor.show();
    bench_support::untilQuiet();
  }
  [[nodiscard]] quelva::ShippingPriceRepository& repository() const { return quelva::qv().shippingPrices(); }

  ravureda::ReravuzaStoresBloc stores;
  std::unique_ptr<ravureda::ShippingSettingsView> page;
  QListWidget floor;
};

ShippingBenchPage& shippingBenchPage() {
  static auto* page = new ShippingBenchPage;
  return *page;
}

// The rename of a table in the middle of the list, as the editor's save
// announces it, until the page shows it and the event loop is quiet; the
// name alternates so that every state is a new one. The floor: the same
// line of the plain list renamed.
void BM_ShippingPricesListUpdateOf2000(benchmark::State& state) {
  ShippingBenchPage& bench = shippingBenchPage();
  const int middle = kShippingBenchTables / 2;
  const QString id = QStringLiteral("shp_bench_%1").arg(middle);
  const auto prices = bench.page->prices().all().at(middle).prices;
  qint64 round = 0;
  bench_support::timeBesideFloor(
      state,
      {[&] {
         quelva::ShippingPriceUpdate update;
         update.name = QStringLiteral("Renamed %1").arg(++round % 2);
         update.prices = prices;
         bench.repository().modelUpdateStream().announce(quelva::ModelUpdateEvent<quelva::ShippingPriceUpdate>{update, id});
       },
       {},
       {}},
      {[&] { bench.floor.item(middle)->setText(QStringLiteral("Renamed %1").arg(round % 2)); }, {}, {}});
}
BENCHMARK(BM_ShippingPricesListUpdateOf2000)->Unit(benchmark::kMillisecond);

// The deletion of a table, until the page shows the list without it;
// untimed, it comes back through a creation. The floor: the line taken
// out of the plain list, and put back.
void BM_ShippingPricesListDeleteOf2000(benchmark::State& state) {
  ShippingBenchPage& bench = shippingBenchPage();
  const int row = kShippingBenchTables * 3 / 4;
  const quelva::ShippingPrice table = bench.page->prices().all().at(row);
  bench_support::timeBesideFloor(state,
                                 {[&] { bench.repository().modelDeleteStream().announce(table.id); },
                                  [&] { bench.repository().modelCreateStream().announce(table); },
                                  {}},
                                 {[&] { delete bench.floor.takeItem(row); },
                                  [&] { bench.floor.insertItem(row, table.name); },
                                  {}});
}
BENCHMARK(BM_ShippingPricesListDeleteOf2000)->Unit(benchmark::kMillisecond);

}  // namespace
