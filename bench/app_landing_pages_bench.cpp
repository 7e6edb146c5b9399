// The landing pages list under a stream of its store's changes: 1,000
// channel messages (updates of listed pages, new pages and deletions) read
// and applied to a list of 500 loaded pages, as the store's landing-page
// channel hands them to the list's holder. Each message must cost well
// under 1 ms; the floor beside it is the bare reading of the messages.

#include "quelva/core/http_client.h"
#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva/realtime/landing_page_events.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/product_landing_pages_bloc.h"

#include <QUrl>
#include <benchmark/benchmark.h>

namespace {

using namespace ravureda;

constexpr int kLandingBenchPages = 500;
constexpr int kLandingBenchMessages = 1000;

quelva::Json landingBenchPageJson(int index, const QString& name) {
  quelva::Json page = quelva::Json::parse(QStringLiteral(
      R"({"id":"","createdAt":"2025-09-01T09:00:00.000Z","updatedAt":"2025-09-02T09:00:00.000Z","name":"",)"
      R"("defaults":{"pages":{"landing_page":{"props":{},"sections":{"main":{"components":[)"
      R"({"type":"navbar","instanceId":"navbar_1","props":{"sticky":true},"children":[]},)"
      R"({"type":"product_order_form","instanceId":"form_1","props":{"title":"Order now"},"children":[]}]}}}},)"
      R"("props":{"bg":4294967295}},"productId":"prd_001","storeId":"sto_bench"})"));
  page.set(QStringLiteral("id"), QStringLiteral("lpg_%1").arg(index, 4, 10, QLatin1Char('0')));
  page.set(QStringLiteral("name"), name);
  return page;
}

// Updates of listed pages, with a new page and its deletion every tenth.
QList<quelva::Json> landingBenchMessages() {
  QList<quelva::Json> messages;
  for (int i = 0; i < kLandingBenchMessages; ++i) {
    quelva::Json message = quelva::Json::object();
    if (i % 10 == 8) {
      message.set(QStringLiteral("event"), QStringLiteral("created"));
      message.set(QStringLiteral("data"), landingBenchPageJson(9000 + i, QStringLiteral("New page")));
    } else if (i % 10 == 9) {
      message.set(QStringLiteral("event"), QStringLiteral("deleted"));
      quelva::Json gone = quelva::Json::object();
      gone.set(QStringLiteral("id"), QStringLiteral("lpg_%1").arg(9000 + i - 1, 4, 10, QLatin1Char('0')));
      message.set(QStringLiteral("data"), gone);
    } else {
      message.set(QStringLiteral("event"), QStringLiteral("updated"));
      message.set(QStringLiteral("data"), landingBenchPageJson((i * 37) % kLandingBenchPages, QStringLiteral("Renamed %1").arg(i)));
    }
    messages.append(message);
  }
  return messages;
}

void BM_LandingPageChannelMessages(benchmark::State& state) {
  quelva::HttpClient client(QUrl(QStringLiteral("http://127.0.0.1:9")));
  quelva::ProductLandingPageRepository repository(client);
  ProductLandingPagesBloc holder(repository, QStringLiteral("sto_bench"));
  for (int i = kLandingBenchPages - 1; i >= 0; --i)
    holder.list().addItem(quelva::ProductLandingPage::fromJson(landingBenchPageJson(i, QStringLiteral("Page %1").arg(i))));
  const QList<quelva::Json> messages = landingBenchMessages();
  for (auto _ : state) {
    for (const quelva::Json& message : messages)
      if (const std::optional<quelva::LandingPageChange> change = quelva::readLandingPageChange(message))
        holder.applyChange(*change);
  }
  benchmark::DoNotOptimize(holder.list().state().items->size());
  state.SetItemsProcessed(state.iterations() * kLandingBenchMessages);
  state.counters["per_message_us"] =
      benchmark::Counter(double(state.iterations()) * kLandingBenchMessages, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LandingPageChannelMessages)->Unit(benchmark::kMillisecond);

// The floor: each message read into its change, the least an applied change
// costs (the list itself shares its records, so applying one copies none).
void BM_LandingPageReadFloor(benchmark::State& state) {
  const QList<quelva::Json> messages = landingBenchMessages();
  for (auto _ : state) {
    for (const quelva::Json& message : messages) {
      std::optional<quelva::LandingPageChange> change = quelva::readLandingPageChange(message);
      benchmark::DoNotOptimize(change);
    }
  }
  state.SetItemsProcessed(state.iterations() * kLandingBenchMessages);
}
BENCHMARK(BM_LandingPageReadFloor)->Unit(benchmark::kMillisecond);

}  // namespace
