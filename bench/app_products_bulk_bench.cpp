// The products screen's bulk actions at the size of a real store: every one
// of 1,000 and of 10,000 loaded products given a status, and deleted, through
// the screen's holder with the screen's rows following its state, from the
// merchant's choice until the action's notice (its last batch written into
// the list and the rows). The floor beside each: the same requests, one after
// another, sent straight through the product repository with no screen, so
// that what the screen adds shows as the difference per request. Each
// benchmark also gives the longest the event loop was kept from turning
// during the action (a window's frame is 16 ms), and the longest the rows
// took to follow one batch written into the list.
//
// The products are served as a database serves them, each found by its id,
// so that a request costs the double the same at any size and what grows
// with the list is the client's own work (the double's generic routes look a
// record up by a pass over its whole collection, which would bury it).
//
// BM_ProductsScreenBulk*: the same actions on the screen itself, in a
// window of a real size, from the merchant's choice until the notice and
// the event loop is quiet; beside the time, the paint events and the edits
// of the rows' model (rows removed, inserted, changed, reset) it took, and
// the longest event of the main thread. Its floor is the bare requests
// (BM_ProductsBulk*Floor) at the same size.

#include "bench/bench_platform.h"
#include "bench/bench_paints.h"
#include "bench/bench_products_screen.h"
#include "bench/bench_quiet.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/src/products/list/bloc/products_bloc.h"
#include "quelva_ravureda/src/products/list/bloc/products_state.h"
#include "quelva_ravureda/src/products/list/models/product_list_rows.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"


#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace ravureda;
using fake_platform::Json;

const QString kStore = QStringLiteral("sto_atlas01");

QString productId(int i) { return QStringLiteral("bulk_%1").arg(i, 5, 10, QLatin1Char('0')); }

// The store's products by id, in the platform's order.
struct BenchProducts {
  std::vector<QString> order;
  QHash<QString, Json> byId;
};

BenchProducts& benchProducts() {
  static BenchProducts products;
  return products;
}

// The list, update and deletion of products over benchProducts(), added once
// over the double's own routes (the newest route of a path answers).
void installBenchRoutes(fake_platform::FakePlatform& platform) {
  static bool installed = false;
  if (installed) return;
  installed = true;
  using fake_platform::Reply;
  using fake_platform::Request;
  platform.addRoute("GET", QStringLiteral("/v1/products"), [](const Request& request) {
    const BenchProducts& products = benchProducts();
    const int page = std::max(1, request.queryValue(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt());
    const int limit = std::max(1, request.queryValue(QStringLiteral("limit")).value_or(QStringLiteral("20")).toInt());
    Json data = Json::array();
    qsizetype skip = qsizetype(page - 1) * limit;
    for (const QString& id : products.order) {
      const auto found = products.byId.constFind(id);
      if (found == products.byId.cend()) continue;
      if (skip > 0) {
        --skip;
        continue;
      }
      data.push_back(*found);
      if (qsizetype(data.size()) == limit) break;
    }
    Json body = Json::object();
    body["data"] = std::move(data);
    body["meta"] = Json{{"total", products.byId.size()}, {"currentPage", page}, {"perPage", limit}};
    return Reply::json(body);
  });
  platform.addRoute("PUT", QStringLiteral("/v1/products/:id"), [](const Request& request) {
    const auto found = benchProducts().byId.find(request.param(QStringLiteral("id")));
    if (found == benchProducts().byId.end()) return Reply::notFound();
    for (auto it = request.json.begin(); it != request.json.end(); ++it)
      if (it.key() != "id" && it.key() != "createdAt") (*found)[it.key()] = it.value();
    (*found)["updatedAt"] = fake_platform::FakePlatform::nowText().toStdString();
    return Reply::json(*found);
  });
  platform.addRoute("DELETE", QStringLiteral("/v1/products/:id"), [](const Request& request) {
    if (benchProducts().byId.remove(request.param(QStringLiteral("id"))) == 0) return Reply::notFound();
    return Reply::noContent();
  });
}

// `count` products of the store, all published.
void fillStore(int count) {
  fake_platform::FakePlatform& platform = bench_support::benchPlatform();
  installBenchRoutes(platform);
  const Json sample = platform.record(QStringLiteral("products"), QStringLiteral("prd_001"));
  BenchProducts& products = benchProducts();
  products.order.clear();
  products.byId.clear();
  products.order.reserve(size_t(count));
  products.byId.reserve(count);
  for (int i = 0; i < count; ++i) {
    Json product = sample;
    product["id"] = productId(i).toStdString();
    product["name"] = QStringLiteral("Product %1").arg(i).toStdString();
    product["storeId"] = kStore.toStdString();
    product["status"] = "published";
    products.order.push_back(productId(i));
    products.byId.insert(productId(i), std::move(product));
  }
  platform.clearRequests();
}

// The longest time between two turns of the event loop while it runs.
class LongestBlock {
 public:
  LongestBlock() {
    tick_.setInterval(1);
    QObject::connect(&tick_, &QTimer::timeout, &tick_, [this] {
      longest_ = std::max(longest_, since_.restart());
    });
    since_.start();
    tick_.start();
  }
  [[nodiscard]] qint64 longestMs() const { return longest_; }

 private:
  QTimer tick_;
  QElapsedTimer since_;
  qint64 longest_ = 0;
};

// The requests of one run, the time per request, and the longest the event
// loop was held.
void setRequestCounters(benchmark::State& state, int requests, qint64 longestBlockMs,
                        std::optional<double> longestRowsMs = std::nullopt) {
  state.counters["requests"] = requests;
  state.counters["per_request"] = benchmark::Counter(
      double(requests), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["longest_block_ms"] = double(longestBlockMs);
  if (longestRowsMs) state.counters["longest_rows_ms"] = *longestRowsMs;
}

// The holder with the screen's rows following its state as the screen's
// render does: an unchanged list asks the rows nothing. Each time the rows
// take a new list, how long their sync took (the rows' share of a batch).
struct BenchScreen {
  BenchScreen() {
    QObject::connect(bloc.get(), &ProductsBloc::stateChanged, bloc.get(), [this] {
      std::optional<ProductList> target = filteredProducts(bloc->state());
      if (target.has_value() == synced.has_value() && (!target || sameProducts(*target, *synced))) return;
      synced = target;
      QElapsedTimer took;
      took.start();
      rows.sync(target);
      longestRowsMs = std::max(longestRowsMs, double(took.nsecsElapsed()) / 1e6);
    });
  }
  double longestRowsMs = 0;
  std::unique_ptr<ProductListModel> model = makeProductListModel();
  RecordListEffects effects;
  ProductListRows rows{*model, effects};
  std::optional<ProductList> synced;
  // Last: it goes first, with the connection to the rows.
  std::unique_ptr<ProductsBloc> bloc = std::make_unique<ProductsBloc>();
};

// The screen open on the store with every product loaded and selected.
std::unique_ptr<BenchScreen> openedWithAllSelected(int count) {
  auto screen = std::make_unique<BenchScreen>();
  ProductsBloc* bloc = screen->bloc.get();
  bloc->add(products_event::Open{kStore});
  const auto loaded = [&] { return bloc->state().products && !bloc->state().isLoading(); };
  bench_support::spinUntil(loaded);
  while (loaded() && bloc->state().products->size() < count && bloc->state().hasMorePages()) {
    const qsizetype before = bloc->state().products->size();
    bloc->add(products_event::LoadMore{});
    bench_support::spinUntil([&] { return loaded() && bloc->state().products->size() > before; });
  }
  bloc->add(products_event::SelectAll{true});
  bench_support::spinUntil([&] { return bloc->state().selection.size() == count; });
  if (bloc->state().selection.size() != count) return nullptr;
  return screen;
}

// Runs the bulk action (archive, or delete) on the products selected and
// returns once the holder is done with it: true when it ended as that action.
bool runBulkAction(ProductsBloc& bloc, bool deleting) {
  const ProductsNotice::Kind ended =
      deleting ? ProductsNotice::Kind::bulkDeleted : ProductsNotice::Kind::bulkStatusChanged;
  if (deleting)
    bloc.add(products_event::BulkDelete{});
  else
    bloc.add(products_event::BulkUpdateStatus{quelva::ProductStatus::archived});
  bench_support::spinUntil([&] { return !bloc.state().bulkRunning && bloc.state().notice.kind == ended; },
                           std::chrono::minutes(30));
  return bloc.state().notice.kind == ended;
}

void bulkThroughTheScreen(benchmark::State& state, bool deleting) {
  const int count = int(state.range(0));
  qint64 longest = 0;
  double longestRows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fillStore(count);
    std::unique_ptr<BenchScreen> screen = openedWithAllSelected(count);
    if (!screen) {
      state.SkipWithError("the products did not load");
      return;
    }
    ProductsBloc& bloc = *screen->bloc;
    screen->longestRowsMs = 0;
    state.ResumeTiming();
    LongestBlock block;
    const bool ended = runBulkAction(bloc, deleting);
    longest = std::max(longest, block.longestMs());
    longestRows = std::max(longestRows, screen->longestRowsMs);
    state.PauseTiming();
    if (!ended) state.SkipWithError("the bulk action did not end");
    screen.reset();
    state.ResumeTiming();
  }
  setRequestCounters(state, count, longest, longestRows);
}

// The floor: the same requests in the same order, straight through the
// repository.
QCoro::Task<void> sendStraight(int count, bool deleting, bool* done) {
  quelva::ProductRepository& products = quelva::qv().products();
  for (int i = 0; i < count; ++i) {
    if (deleting) {
      co_await products.remove(productId(i));
    } else {
      quelva::ProductUpdate update;
      update.storeId = kStore;
      update.status = quelva::ProductStatus::archived;
      co_await products.update(std::move(update), productId(i));
    }
  }
  *done = true;
}

void bulkFloor(benchmark::State& state, bool deleting) {
  const int count = int(state.range(0));
  qint64 longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fillStore(count);
    state.ResumeTiming();
    LongestBlock block;
    bool done = false;
    sendStraight(count, deleting, &done);
    bench_support::spinUntil([&] { return done; }, std::chrono::minutes(30));
    longest = std::max(longest, block.longestMs());
    if (!done) state.SkipWithError("the requests did not end");
  }
  setRequestCounters(state, count, longest);
}

// The products screen in a window, open on the store with every product
// loaded and selected, its rows' model edits counted.
struct ScreenInWindow {
  explicit ScreenInWindow(int count) : screen(kStore, count), bloc(screen.bloc), view(screen.view) {
    bloc.add(products_event::SelectAll{true});
    bench_support::spinUntil([&] { return bloc.state().selection.size() == count && view->rowsSettled(); });
    bench_support::untilQuiet();
    const ProductListModel* model = &view->listModel();
    for (const auto signal : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::rowsInserted})
      QObject::connect(model, signal, &screen.window, [this] { ++modelEdits; });
    QObject::connect(model, &QAbstractItemModel::dataChanged, &screen.window, [this] { ++modelEdits; });
    QObject::connect(model, &QAbstractItemModel::modelReset, &screen.window, [this] { ++modelEdits; });
  }
  [[nodiscard]] bool ready(int count) const { return bloc.state().selection.size() == count; }

  bench_support::ProductsScreenWindow screen;
  ProductsBloc& bloc;
  MerchantStoreProductsView* view;
  int modelEdits = 0;
};

void bulkOnTheScreen(benchmark::State& state, bool deleting) {
  const int count = int(state.range(0));
  double longest = 0;
  int paints = 0;
  int edits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fillStore(count);
    auto screen = std::make_unique<ScreenInWindow>(count);
    if (!screen->ready(count)) {
      state.SkipWithError("the products did not load");
      return;
    }
    ProductsBloc& bloc = screen->bloc;
    screen->modelEdits = 0;
    auto painted = std::make_unique<bench_support::PaintCount>();
    bench_support::LongestEvent::reset();
    state.ResumeTiming();
    const bool ended = runBulkAction(bloc, deleting);
    bench_support::untilQuiet();
    state.PauseTiming();
    longest = std::max(longest, bench_support::LongestEvent::milliseconds());
    paints = std::max(paints, painted->paints);
    edits = std::max(edits, screen->modelEdits);
    painted.reset();
    if (!ended) state.SkipWithError("the bulk action did not end");
    screen.reset();
    state.ResumeTiming();
  }
  state.counters["requests"] = count;
  state.counters["per_request"] =
      benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["longest_event_ms"] = longest;
  state.counters["paints"] = paints;
  state.counters["model_edits"] = edits;
}

void BM_ProductsScreenBulkStatus(benchmark::State& state) { bulkOnTheScreen(state, false); }
void BM_ProductsScreenBulkDelete(benchmark::State& state) { bulkOnTheScreen(state, true); }

void BM_ProductsBulkStatus(benchmark::State& state) { bulkThroughTheScreen(state, false); }
void BM_ProductsBulkStatusFloor(benchmark::State& state) { bulkFloor(state, false); }
void BM_ProductsBulkDelete(benchmark::State& state) { bulkThroughTheScreen(state, true); }
void BM_ProductsBulkDeleteFloor(benchmark::State& state) { bulkFloor(state, true); }

}  // namespace

// One iteration each: an action over 10,000 products is some seconds of
// requests. A quick run: --benchmark_filter='/20/' (20 products).
BENCHMARK(BM_ProductsBulkStatus)->Arg(20)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProductsBulkStatusFloor)->Arg(20)->Arg(200)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProductsBulkDelete)->Arg(20)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProductsBulkDeleteFloor)->Arg(20)->Arg(200)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProductsScreenBulkStatus)->Arg(20)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProductsScreenBulkDelete)->Arg(20)->Arg(200)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
