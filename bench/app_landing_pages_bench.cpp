// The landing pages screen under a stream of its store's changes: 1,000
// channel messages (updates of listed pages, new pages and deletions), each
// read and applied to a list of 500 loaded pages as the store's
// landing-page channel hands them to the list's holder, until the screen
// shows it and the event loop is quiet. Each message must cost well under
// 1 ms. The floor beside it, in the same iterations: the message's bare
// reading and a plain list widget of the pages' names changed the same way.

#include "bench/bench_platform.h"
#include "bench/bench_quiet.h"
#include "quelva/core/quelva.h"
#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva/realtime/landing_page_events.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/product_landing_pages_bloc.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/product_landing_pages_resource_page.h"
#include "testing/fake_platform/fake_platform.h"

#include <QListWidget>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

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
      R"("props":{"bg":4294967295}},"productId":"prd_001","storeId":"sto_atlas01"})"));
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

// The store's landing pages screen over the bench's double, its list
// holding the 500 pages; and the floor beside it: a plain list widget of
// the same pages' names, in a window of the same size.
struct LandingBenchScreen {
  quelva::Store store;
  std::unique_ptr<ProductLandingPagesResourcePage> page;
  QListWidget floor;

  LandingBenchScreen() {
    fake_platform::FakePlatform& platform = bench_support::benchPlatform();
    // The store's 500 pages, listed in one page of the screen's list.
    fake_platform::Json pages = fake_platform::Json::array();
    for (int i = kLandingBenchPages - 1; i >= 0; --i)
      pages.push_back(fake_platform::Json::parse(
          landingBenchPageJson(i, QStringLiteral("Page %1").arg(i)).dump().toStdString()));
    platform.setCollection(QStringLiteral("product_landing_pages"), std::move(pages));
    store = quelva::Store::fromJson(
        quelva::Json(platform.record(fake_platform::FakePlatform::kStores, QStringLiteral("sto_atlas01"))));
    LandingPagesServices services;
    services.repository = &quelva::qv().productLandingPages();
    services.currentStore = [this] { return std::optional<quelva::Store>(store); };
    page = std::make_unique<ProductLandingPagesResourcePage>(std::move(services));
    page->resize(1400, 900);
    page->show();
    page->holder().list().setLimit(kLandingBenchPages);
    page->holder().list().refresh();
    const auto listed = [&] {
      const auto& items = page->holder().list().state().items;
      return items && items->size() == kLandingBenchPages;
    };
    bench_support::spinUntil(listed);
    if (!listed()) throw std::runtime_error("the screen did not list the pages");
    for (int i = 0; i < kLandingBenchPages; ++i) floor.addItem(QStringLiteral("Page %1").arg(i));
    floor.setUniformItemSizes(true);
    floor.resize(1400, 900);
    floor.show();
    bench_support::untilQuiet();
  }
};

// One channel message at a time, in turn, handed to the screen's holder as
// the channel does, until the screen shows it and the event loop is quiet;
// the floor's line renamed, or a line added and taken away.
void BM_LandingPageChannelMessages(benchmark::State& state) {
  LandingBenchScreen bench;
  const QList<quelva::Json> messages = landingBenchMessages();
  qsizetype next = 0;
  qsizetype floorNext = 0;
  bench_support::timeBesideFloor(
      state,
      {[&] {
         if (const std::optional<quelva::LandingPageChange> change =
                 quelva::readLandingPageChange(messages[next++ % messages.size()]))
           bench.page->holder().applyChange(*change);
       },
       {},
       {}},
      {[&] {
         const qsizetype i = floorNext++ % messages.size();
         std::optional<quelva::LandingPageChange> change = quelva::readLandingPageChange(messages[i]);
         benchmark::DoNotOptimize(change);
         if (i % 10 == 8)
           bench.floor.insertItem(0, QStringLiteral("New page"));
         else if (i % 10 == 9)
           delete bench.floor.takeItem(0);
         else
           bench.floor.item(static_cast<int>((i * 37) % kLandingBenchPages))->setText(QStringLiteral("Renamed %1").arg(i));
       },
       {},
       {}});
  state.counters["pages"] = double(bench.page->holder().list().state().items->size());
}
BENCHMARK(BM_LandingPageChannelMessages)->Unit(benchmark::kMillisecond);

}  // namespace
