// The carriers' bulk-send dialogs opened for the selected orders, as the
// orders screen opens them from its menu: each shows at once and builds the
// carrier's default request for every order a slice per turn, and no event
// of it may hold the window past a frame (16 ms) at 1,000 orders. Each open
// is timed until the dialog is there, its requests built and the event
// loop is quiet, over the platform's double, in a window 1400 wide; the
// floor beside it, in the same iterations: a bare dialog listing the same
// orders in a QListWidget, made and shown. The sample orders are sent to
// numeric communes of the built-in table (each within its wilaya's count),
// so the Ecotrack builder asks nothing of the platform; the ZR Express
// dialog opens on orders without a wilaya, its path without the city
// request (which a real run awaits per order). A commune number beyond the
// table sends the Ecotrack builder to the platform for the wilaya's cities:
// that path opens on 50 orders. The Yalidine dialogs match a commune name
// against a wilaya's communes on every load, and the Zimou Express send
// applies a reply naming every row: each is timed as the one event that
// brings it (the communes' reply, the send's reply) until the loop is
// quiet, beside a floor doing the same job with bare parts (the names
// looked up folded in a hash of the communes; the reply's rows walked and
// copied with their reference).
#include "quelva/core/quelva.h"
#include "quelva/orders/order.h"
#include "quelva/places/state.h"
#include "quelva/stores/store.h"
#include "bench/bench_quiet.h"
#include "quelva/core/http_client.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_bulk.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_payload.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_default_parcel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_address_matching.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_bulk_dialog.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_dispatch.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_default_request.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "testing/fake_platform/fake_platform.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QFile>
#include <QHash>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using namespace ravureda;

quelva::Json sampleFile(const char* name) {
  QFile file(QStringLiteral(FAKE_PLATFORM_DATA_DIR "/") + QString::fromLatin1(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return quelva::Json::parse(file.readAll());
}

QList<quelva::Order> thousandOrders(bool numericCommunes, bool withWilaya) {
  const quelva::Json samples = sampleFile("orders.json");
  QList<quelva::Order> orders;
  for (int i = 0; samples.size() > 0 && orders.size() < bench_support::quickSize(1000, 20); ++i) {
    quelva::Json json = samples.at(i % samples.size());
    json.set(QStringLiteral("id"), QStringLiteral("ord_%1").arg(i, 5, 10, QLatin1Char('0')));
    quelva::Order order = quelva::Order::fromJson(json);
    if (numericCommunes) {
      const qsizetype inTable = ravureda::getCitiesByStateCode(order.shippingState.value_or(QString())).size();
      order.shippingCity = QString::number(i % std::max<qsizetype>(1, std::min<qsizetype>(20, inTable)) + 1);
    }
    if (!withWilaya) order.shippingState.reset();
    orders.append(order);
  }
  return orders;
}

// The orders screen's window over the platform's double, and the sample
// merchant's store given the carrier settings of the sample store that has
// them all.
struct CarrierBench {
  CarrierBench() {
    if (!platform.start(0, QStringLiteral(FAKE_PLATFORM_DATA_DIR))) std::abort();
    http = std::make_unique<quelva::HttpClient>(QUrl(platform.apiBaseUrl()));
    http->setHeader("Authorization", "Bearer " + platform.issueToken(QStringLiteral("usr_merchant01")).toUtf8());
    const quelva::Store sahel = quelva::Store::fromJson(
        quelva::Json(platform.record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_sahel02"))));
    store = quelva::Store::fromJson(
        quelva::Json(platform.record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_atlas01"))));
    store.integrations.ecotrack = sahel.integrations.ecotrack;
    store.integrations.zrexpress = sahel.integrations.zrexpress;
    store.integrations.zimou = sahel.integrations.zimou;
    window.resize(1400, 900);
    window.show();
    bench_support::untilQuiet();
  }
  fake_platform::FakePlatform platform;
  std::unique_ptr<quelva::HttpClient> http;
  quelva::Store store;
  QWidget window;
};

CarrierBench& carrierBench() {
  static auto* bench = new CarrierBench;
  return *bench;
}

using CarrierDialogOpen = std::function<QCoro::Task<QPointer<FormDialog>>(CarrierBench&, QList<quelva::Order>)>;

// Opens the dialog for `orders` as the menu does (until it is shown and the
// loop is quiet), closed after, beside a bare dialog listing them.
void carrierDialogOpens(benchmark::State& state, const QList<quelva::Order>& orders, const CarrierDialogOpen& open) {
  CarrierBench& bench = carrierBench();
  QPointer<FormDialog> dialog;
  bool opened = false;
  bool refused = false;
  const bench_support::Step screen{
      [&] {
        opened = false;
        QCoro::connect(open(bench, orders), &bench.window, [&](QPointer<FormDialog> made) {
          dialog = made;
          refused = refused || !made;
          opened = true;
        });
      },
      [&] {
        delete dialog.data();
        SnackBarQueue::instance().clear();
      },
      [&] { return opened; }};
  std::unique_ptr<QDialog> floor;
  const bench_support::Step bare{[&] {
                                   floor = std::make_unique<QDialog>(&bench.window);
                                   auto* column = new QVBoxLayout(floor.get());
                                   auto* list = new QListWidget;
                                   for (const quelva::Order& order : orders)
                                     list->addItem(order.id + u' ' + order.shippingState.value_or(QString()) + u' ' +
                                                   order.shippingCity.value_or(QString()));
                                   column->addWidget(list);
                                   floor->resize(900, 700);
                                   floor->show();
                                 },
                                 [&] { floor.reset(); }, {}};
  bench_support::timeBesideFloor(state, screen, bare);
  state.counters["orders"] = double(orders.size());
  if (refused) state.SkipWithError("the dialog did not open");
}

void ecotrackDefaults(benchmark::State& state) {
  carrierDialogOpens(state, thousandOrders(true, true), [](CarrierBench& bench, QList<quelva::Order> orders) {
    return openBulkSendToEcotrackDialog(&bench.window, std::move(orders), bench.store, *bench.http, {});
  });
}
BENCHMARK(ecotrackDefaults)->Unit(benchmark::kMillisecond);

// Communes beyond the table: every order asks the platform for its
// wilaya's cities before it gives up on the label.
void ecotrackDefaultsOutsideTheTable(benchmark::State& state) {
  QList<quelva::Order> orders = thousandOrders(true, true).mid(0, 50);
  for (quelva::Order& order : orders) order.shippingCity = QStringLiteral("999");
  carrierDialogOpens(state, orders, [](CarrierBench& bench, QList<quelva::Order> sent) {
    return openBulkSendToEcotrackDialog(&bench.window, std::move(sent), bench.store, *bench.http, {});
  });
}
BENCHMARK(ecotrackDefaultsOutsideTheTable)->Unit(benchmark::kMillisecond);

void zrexpressDefaults(benchmark::State& state) {
  carrierDialogOpens(state, thousandOrders(false, false), [](CarrierBench& bench, QList<quelva::Order> orders) {
    return openBulkSendToZrexpressDialog(&bench.window, std::move(orders), bench.store, *bench.http);
  });
}
BENCHMARK(zrexpressDefaults)->Unit(benchmark::kMillisecond);

QCoro::Task<QPointer<FormDialog>> carrierBenchEcomanager(CarrierBench& bench, QList<quelva::Order> orders) {
  co_return QPointer<FormDialog>(openBulkSendToEcomanagerDialog(&bench.window, orders, bench.store, *bench.http));
}

void ecomanagerDefaults(benchmark::State& state) {
  carrierDialogOpens(state, thousandOrders(false, true), carrierBenchEcomanager);
}
BENCHMARK(ecomanagerDefaults)->Unit(benchmark::kMillisecond);

// 1,000 names matched among the communes of wilaya 16 (the sample data's
// 57), a third of them misspelt so that the similarity runs over all.
void communeMatchesInAlgiers(benchmark::State& state) {
  const quelva::Json cities = sampleFile("cities.json");
  QList<ravureda::YalidineCommune> communes;
  for (qsizetype i = 0; i < cities.size(); ++i)
    if (cities.at(i).value(QStringLiteral("stateCode")) == quelva::Json("16"))
      communes.append(ravureda::YalidineCommune::fromCity(quelva::places::City::fromJson(cities.at(i))));
  if (communes.isEmpty()) {
    state.SkipWithError("sample communes not found");
    return;
  }
  QStringList names;
  for (int i = 0; i < 1000; ++i) {
    QString name = communes[i % communes.size()].name;
    if (i % 3 == 1) name = name.toUpper();
    if (i % 3 == 2) name.insert(name.size() / 2, u' ');
    names << name;
  }
  qsizetype matched = 0;
  // The table is built once for the list, as the matcher builds it when
  // the list comes; it is built inside the step so that its cost counts.
  const bench_support::Step screen{[&] {
                                     matched = 0;
                                     const ravureda::YalidineCommuneTable table(communes);
                                     for (const QString& name : names) matched += table.bestMatch(name) ? 1 : 0;
                                   },
                                   {}, {}};
  // The floor: each name folded, its spaces dropped, and looked up in a
  // hash of the communes' names folded the same way.
  const auto folded = [](QString text) { return text.remove(u' ').toCaseFolded(); };
  QHash<QString, qsizetype> byName;
  for (qsizetype i = 0; i < communes.size(); ++i) byName.insert(folded(communes[i].name), i);
  qsizetype found = 0;
  const bench_support::Step bare{[&] {
                                   found = 0;
                                   for (const QString& name : names) found += byName.contains(folded(name)) ? 1 : 0;
                                 },
                                 {}, {}};
  bench_support::timeBesideFloor(state, screen, bare);
  benchmark::DoNotOptimize(matched + found);
  state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(communeMatchesInAlgiers)->Unit(benchmark::kMillisecond);

void zimouPackages(benchmark::State& state) {
  carrierDialogOpens(state, thousandOrders(false, true), [](CarrierBench& bench, QList<quelva::Order> orders) {
    return openBulkSendToZimouExpressDialog(&bench.window, std::move(orders), bench.store, *bench.http);
  });
}
BENCHMARK(zimouPackages)->Unit(benchmark::kMillisecond);

// A reply of 1,000 rows, three in four created (half of them without a
// tracking) and the rest failed with three field errors, read for the
// orders sent.
void zimouBulkReplyApplied(benchmark::State& state) {
  const QList<quelva::Order> orders = thousandOrders(false, true);
  QSet<QString> sent;
  for (const quelva::Order& order : orders) sent << order.id;
  quelva::Json created = quelva::Json::array();
  quelva::Json failed = quelva::Json::array();
  for (qsizetype i = 0; i < orders.size(); ++i) {
    quelva::Json entry = quelva::Json::object();
    entry.set(QStringLiteral("order_id"), orders[i].id);
    if (i % 4 != 3) {
      if (i % 2 == 0) entry.set(QStringLiteral("tracking_id"), QStringLiteral("ZIM-%1").arg(i));
      created.append(std::move(entry));
      continue;
    }
    entry.set(QStringLiteral("message"), QStringLiteral("The given data was invalid."));
    quelva::Json errors = quelva::Json::object();
    for (const char* field : {"client_phone", "address", "wilaya"}) {
      quelva::Json messages = quelva::Json::array();
      messages.append(QStringLiteral("Invalid"));
      errors.set(QString::fromLatin1(field), std::move(messages));
    }
    entry.set(QStringLiteral("errors"), std::move(errors));
    failed.append(std::move(entry));
  }
  quelva::Json data = quelva::Json::object();
  data.set(QStringLiteral("created"), std::move(created));
  data.set(QStringLiteral("failed"), std::move(failed));
  quelva::Json body = quelva::Json::object();
  body.set(QStringLiteral("data"), std::move(data));
  qsizetype read = 0;
  const bench_support::Step screen{[&] {
                                     const quelva::DeliveryBulkSendApiResult rows =
                                         ravureda::readZimouBulkReply(body, sent, QStringLiteral("Send failed"));
                                     read = rows.created.size() + rows.failed.size();
                                   },
                                   {}, {}};
  // The floor: the same rows walked, each of an order sent copied with its
  // reference (and its tracking, or its message and errors).
  qsizetype copied = 0;
  const bench_support::Step bare{[&] {
                                   QList<quelva::Json> rows;
                                   const quelva::Json replied = body.value(QStringLiteral("data"));
                                   for (const char* part : {"created", "failed"}) {
                                     const quelva::Json entries = replied.value(QString::fromLatin1(part));
                                     for (qsizetype i = 0; i < entries.size(); ++i) {
                                       quelva::Json row = entries.at(i);
                                       const QString id = row.value(QStringLiteral("order_id")).toString();
                                       if (!sent.contains(id)) continue;
                                       row.set(QStringLiteral("reference"), id);
                                       rows.append(std::move(row));
                                     }
                                   }
                                   copied = rows.size();
                                 },
                                 {}, {}};
  bench_support::timeBesideFloor(state, screen, bare);
  if (read != copied) state.SkipWithError("the reply's rows and the floor's differ");
  state.SetItemsProcessed(state.iterations() * orders.size());
}
BENCHMARK(zimouBulkReplyApplied)->Unit(benchmark::kMillisecond);

}  // namespace
