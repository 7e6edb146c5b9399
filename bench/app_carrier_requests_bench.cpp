// The carriers' default requests are built for every selected order when a
// bulk-send dialog opens, and the Yalidine dialogs match a commune name
// against a wilaya's communes on every load: 1,000 of either must stay
// inside one frame (16 ms). The sample orders are sent to numeric communes
// of the built-in table (each within its wilaya's count), so the Ecotrack
// builder asks nothing of the platform; the ZR Express builder is measured
// on orders without a wilaya, its path without the city request (which a
// real run awaits per order). The Zimou Express bulk send builds one package
// per order and applies a reply naming every row. A commune number beyond the table sends the
// Ecotrack builder to the platform for the wilaya's cities: that path is
// measured apart, against no platform, as the cost of one failed request.
#include "quelva/core/quelva.h"
#include "quelva/orders/order.h"
#include "quelva/places/state.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/services/wilaya_lookup.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_payload.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_default_parcel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_address_matching.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zimou_dispatch.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_default_request.h"

#include <QCoro/QCoroTask>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

quelva::Json sampleFile(const char* name) {
  QFile file(QStringLiteral(FAKE_PLATFORM_DATA_DIR "/") + QString::fromLatin1(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return quelva::Json::parse(file.readAll());
}

QList<quelva::Order> thousandOrders(bool numericCommunes, bool withWilaya) {
  const quelva::Json samples = sampleFile("orders.json");
  QList<quelva::Order> orders;
  for (int i = 0; samples.size() > 0 && orders.size() < 1000; ++i) {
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

quelva::Store sampleStore() {
  const quelva::Json stores = sampleFile("stores.json");
  return stores.size() > 0 ? quelva::Store::fromJson(stores.at(1)) : quelva::Store{};
}

template <typename T>
T finished(QCoro::Task<T> task) {
  return QCoro::waitFor(std::move(task));
}

void ecotrackDefaults(benchmark::State& state) {
  const QList<quelva::Order> orders = thousandOrders(true, true);
  const quelva::Store store = sampleStore();
  for (auto _ : state)
    for (const quelva::Order& order : orders)
      benchmark::DoNotOptimize(
          finished(ravureda::buildDefaultParcelCreateRequest(order, store, quelva::qv().client())));
  state.SetItemsProcessed(state.iterations() * orders.size());
}
BENCHMARK(ecotrackDefaults)->Unit(benchmark::kMillisecond);

// Communes beyond the table: every order asks the platform (here none
// answers) before it gives up on the label. A bulk preparation that meets
// such orders pays one request each.
void ecotrackDefaultsOutsideTheTable(benchmark::State& state) {
  QList<quelva::Order> orders = thousandOrders(true, true).mid(0, 50);
  for (quelva::Order& order : orders) order.shippingCity = QStringLiteral("999");
  const quelva::Store store = sampleStore();
  for (auto _ : state)
    for (const quelva::Order& order : orders)
      benchmark::DoNotOptimize(
          finished(ravureda::buildDefaultParcelCreateRequest(order, store, quelva::qv().client())));
  state.SetItemsProcessed(state.iterations() * orders.size());
}
BENCHMARK(ecotrackDefaultsOutsideTheTable)->Unit(benchmark::kMillisecond);

void zrexpressDefaults(benchmark::State& state) {
  const QList<quelva::Order> orders = thousandOrders(false, false);
  const quelva::Store store = sampleStore();
  for (auto _ : state)
    for (const quelva::Order& order : orders)
      benchmark::DoNotOptimize(finished(ravureda::buildDefaultZrexpressRequest(order, store, quelva::qv().client())));
  state.SetItemsProcessed(state.iterations() * orders.size());
}
BENCHMARK(zrexpressDefaults)->Unit(benchmark::kMillisecond);

void ecomanagerDefaults(benchmark::State& state) {
  const QList<quelva::Order> orders = thousandOrders(false, true);
  for (auto _ : state)
    for (const quelva::Order& order : orders) benchmark::DoNotOptimize(ravureda::buildDefaultEcomanagerPayload(order));
  state.SetItemsProcessed(state.iterations() * orders.size());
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
  for (auto _ : state)
    for (const QString& name : names) benchmark::DoNotOptimize(ravureda::findBestMatchingCommune(name, communes));
  state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(communeMatchesInAlgiers)->Unit(benchmark::kMillisecond);

QList<quelva::places::ZimouState> zimouSampleWilayas() {
  QList<quelva::places::ZimouState> wilayas;
  for (const ravureda::Wilaya& wilaya : ravureda::getAllStates()) wilayas.append({wilaya.code.toLongLong(), wilaya.name});
  return wilayas;
}

void zimouPackages(benchmark::State& state) {
  const QList<quelva::Order> orders = thousandOrders(false, true);
  const QList<quelva::places::ZimouState> wilayas = zimouSampleWilayas();
  for (auto _ : state)
    for (const quelva::Order& order : orders)
      benchmark::DoNotOptimize(ravureda::buildZimouPayload(order, wilayas, QStringLiteral("Customer"), QStringLiteral("Order from store")));
  state.SetItemsProcessed(state.iterations() * orders.size());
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
  for (auto _ : state) benchmark::DoNotOptimize(ravureda::readZimouBulkReply(body, sent, QStringLiteral("Send failed")));
  state.SetItemsProcessed(state.iterations() * orders.size());
}
BENCHMARK(zimouBulkReplyApplied)->Unit(benchmark::kMillisecond);

}  // namespace
