// How fast a page of 100 orders, as the platform sends it, goes from reply
// text to a JSON tree that keeps key order.

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using Json = nlohmann::ordered_json;
constexpr int kPageSize = 100;

// The list reply of the first 100 sample orders, with its paging meta.
const std::string& orderPageText() {
  static const std::string text = [] {
    std::ifstream file(std::string(FAKE_PLATFORM_DATA_DIR) + "/orders.json");
    if (!file) throw std::runtime_error("sample orders not found under " FAKE_PLATFORM_DATA_DIR);
    std::stringstream content;
    content << file.rdbuf();
    const Json orders = Json::parse(content.str());
    Json data = Json::array();
    for (int i = 0; i < kPageSize && i < static_cast<int>(orders.size()); ++i) data.push_back(orders[i]);
    Json reply = Json::object();
    reply["data"] = data;
    reply["meta"] = {{"total", orders.size()}, {"currentPage", 1}, {"perPage", kPageSize}};
    return reply.dump();
  }();
  return text;
}

void BM_ParseOrderListReply(benchmark::State& state) {
  const std::string& text = orderPageText();
  std::size_t items = 0;
  for (auto _ : state) {
    Json reply = Json::parse(text);
    items += reply["data"].size();
    benchmark::DoNotOptimize(reply);
  }
  state.SetItemsProcessed(static_cast<int64_t>(items));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseOrderListReply);

}  // namespace

BENCHMARK_MAIN();
