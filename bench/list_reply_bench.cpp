// How fast a list reply of orders, as the platform sends it ({"data", "meta"}),
// goes from reply text to typed Order records: a 100-order page and a
// 10,000-order reply (the sample orders repeated with fresh ids), with the
// peak resident memory while the reply is read. The floor is the client's
// own parse of the same text into its tree (key order kept, a SAX builder
// faster than the JSON library's own parse), which every reading of a reply
// needs: what the reader adds over it is the typed records. The JSON
// library's own parses into the same kind of tree and with keys sorted are
// shown beside it; both are slower than the whole reading.

#include "quelva/core/json_raw.h"
#include "quelva/core/list_response.h"
#include "quelva/core/shared_texts.h"
#include "quelva/orders/order.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using quelva::Json;
using quelva::ListResponse;
using quelva::Order;
using quelva::SharedTexts;

QByteArray orderListReply(int count) {
  QFile file(QStringLiteral(FAKE_PLATFORM_DATA_DIR "/orders.json"));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("sample orders not found under " FAKE_PLATFORM_DATA_DIR);
  const Json samples = Json::parse(file.readAll());
  Json::Raw data = Json::Raw::array();
  for (int i = 0; i < count; ++i) {
    Json::Raw order = samples.raw()[static_cast<std::size_t>(i) % samples.raw().size()];
    order["id"] = "ord_bench_" + std::to_string(i);
    data.push_back(std::move(order));
  }
  Json::Raw reply = {{"data", std::move(data)}, {"meta", {{"total", count}, {"currentPage", 1}, {"perPage", count}}}};
  return Json(std::move(reply)).dump();
}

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

void BM_ReadOrderListReply(benchmark::State& state) {
  const QByteArray text = orderListReply(static_cast<int>(state.range(0)));
  resetPeakResident();
  const long before = peakResidentKiB();
  std::int64_t records = 0;
  // As the orders' repository reads a page: the reply's repeated texts
  // shared, an unreadable order left out.
  for (auto _ : state) {
    const SharedTexts texts;
    const auto page = ListResponse<Order>::fromJsonKeepingReadable(
        Json::parse(text), [](const Json& json) { return Order::fromJson(json); },
        [](const Json&, const std::exception&) {});
    benchmark::DoNotOptimize(page);
    records += page.data.size();
  }
  state.counters["orders/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
  state.counters["peak_KiB"] = static_cast<double>(peakResidentKiB());
  state.counters["peak_growth_KiB"] = static_cast<double>(peakResidentKiB() - before);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_ReadOrderListReply)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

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
