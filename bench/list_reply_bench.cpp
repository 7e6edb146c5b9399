// How fast a list reply of orders or of products, as the platform sends it
// ({"data", "meta"}), goes from reply text to typed records: a 100-record page
// and a 10,000-record reply (the sample records repeated with fresh ids), with
// the peak resident memory while the reply is read. The floor is the client's
// own parse of the same text into its tree (key order kept, a SAX builder
// faster than the JSON library's own parse), which every reading of a reply
// needs: what the reader adds over it is the typed records (records_ms, the
// time over the floor's, per reply). The JSON library's own parses of the
// orders into the same kind of tree and with keys sorted are shown beside
// it; both are slower than the whole reading.

#include "quelva/core/json_raw.h"
#include "quelva/core/list_response.h"
#include "quelva/core/shared_texts.h"
#include "quelva/orders/order.h"
#include "quelva/products/product.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using quelva::Json;
using quelva::ListResponse;
using quelva::Order;
using quelva::Product;
using quelva::SharedTexts;

// A list reply of `count` records, the samples of `sampleFile` repeated with
// fresh ids.
QByteArray listReply(const char* sampleFile, const char* idPrefix, int count) {
  QFile file(QStringLiteral(FAKE_PLATFORM_DATA_DIR "/") + QLatin1String(sampleFile));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("sample records not found under " FAKE_PLATFORM_DATA_DIR);
  const Json samples = Json::parse(file.readAll());
  Json::Raw data = Json::Raw::array();
  for (int i = 0; i < count; ++i) {
    Json::Raw record = samples.raw()[static_cast<std::size_t>(i) % samples.raw().size()];
    record["id"] = idPrefix + std::to_string(i);
    data.push_back(std::move(record));
  }
  Json::Raw reply = {{"data", std::move(data)}, {"meta", {{"total", count}, {"currentPage", 1}, {"perPage", count}}}};
  return Json(std::move(reply)).dump();
}

QByteArray orderListReply(int count) { return listReply("orders.json", "ord_bench_", count); }
QByteArray productListReply(int count) { return listReply("products.json", "prd_bench_", count); }

// Peak resident size of the process in KiB (Linux), 0 where unknown.
long peakResidentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

// Lowers the kernel's peak mark to the current size, so that the next
// reading tells this benchmark's own peak (Linux; ignored elsewhere).
void resetPeakResident() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// The records of a reply as their repository reads a page: the reply's
// repeated texts shared, an unreadable record left out; beside it, in the
// same run, the floor's parse of the same text, and what the records add.
template <typename Model>
void readListReply(benchmark::State& state, const QByteArray& text, const char* unit) {
  resetPeakResident();
  const long before = peakResidentKiB();
  std::int64_t records = 0;
  double readNs = 0;
  double floorNs = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    {
      const Json floor = Json::parse(text);
      benchmark::DoNotOptimize(floor);
    }
    floorNs += static_cast<double>(clock.nsecsElapsed());
    clock.restart();
    const SharedTexts texts;
    quelva::HttpResponse reply("GET", QUrl(QStringLiteral("http://bench.test/v1/list")), 200, {}, text,
                               Json::kMaxNestingDepth, false);
    const auto page = ListResponse<Model>::fromReplyKeepingReadable(
        reply, [](const Json& json) { return Model::fromJson(json); }, [](const Json&, const std::exception&) {});
    benchmark::DoNotOptimize(page);
    readNs += static_cast<double>(clock.nsecsElapsed());
    records += page.data.size();
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters[unit] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
  state.counters["read_ms"] = readNs / iterations / 1e6;
  state.counters["floor_ms"] = floorNs / iterations / 1e6;
  state.counters["records_ms"] = (readNs - floorNs) / iterations / 1e6;
  state.counters["ratio"] = floorNs > 0 ? readNs / floorNs : 0;
  state.counters["peak_KiB"] = static_cast<double>(peakResidentKiB());
  state.counters["peak_growth_KiB"] = static_cast<double>(peakResidentKiB() - before);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size());
}

void BM_ReadOrderListReply(benchmark::State& state) {
  readListReply<Order>(state, orderListReply(static_cast<int>(state.range(0))), "orders/s");
}
BENCHMARK(BM_ReadOrderListReply)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ReadProductListReply(benchmark::State& state) {
  readListReply<Product>(state, productListReply(static_cast<int>(state.range(0))), "products/s");
}
BENCHMARK(BM_ReadProductListReply)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

template <typename Tree>
void parseBare(benchmark::State& state) {
  const QByteArray text = orderListReply(static_cast<int>(state.range(0)));
  std::int64_t records = 0;
  for (auto _ : state) {
    const Tree reply = Tree::parse(text.constBegin(), text.constEnd());
    benchmark::DoNotOptimize(reply);
    records += static_cast<std::int64_t>(reply["data"].size());
  }
  state.counters["orders/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size());
}

void BM_FloorClientParse(benchmark::State& state) {
  const QByteArray text = orderListReply(static_cast<int>(state.range(0)));
  std::int64_t records = 0;
  for (auto _ : state) {
    const Json reply = Json::parse(text);
    benchmark::DoNotOptimize(reply);
    records += static_cast<std::int64_t>(reply.raw()["data"].size());
  }
  state.counters["orders/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_FloorClientParse)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BareParseOrdered(benchmark::State& state) { parseBare<nlohmann::ordered_json>(state); }
BENCHMARK(BM_BareParseOrdered)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BareParseSortedKeys(benchmark::State& state) { parseBare<nlohmann::json>(state); }
BENCHMARK(BM_BareParseSortedKeys)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
