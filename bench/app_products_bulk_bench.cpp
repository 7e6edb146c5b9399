// The products screen's bulk actions at the size of a real store: every one
// of 1,000 and of 10,000 loaded products given a status, and deleted, through
// the screen's holder with the screen's rows following its state, from the
// merchant's choice until the action's notice (its last batch written into
// the list and the rows). The floor beside each: the same requests, one after
// another, sent straight through the product repository with no screen, so
// that what the screen adds shows as the difference per request.
//
// The products are served as a database serves them, each found by its id,
// so that a request costs the double the same at any size and what grows
// with the list is the client's own work (the double's generic routes look a
// record up by a pass over its whole collection, which would bury it).
//
// BM_ProductsScreenBulk*: the same actions on the screen itself, in a
// window of a real size, from the merchant's choice until the notice and
// the event loop is quiet (the screen is idle when the action starts: what
// it left pending from its opening and selection is not the action's); beside the time, the paint events and the edits
// of the rows' model (rows removed, inserted, changed, reset) it took. Each
// benchmark times its action beside its floor in the same iteration
// (bench_quiet.h's timeBesideFloor(), with the longest main-thread event of
// each); longest_rows_ms is the rows' longest sync of one batch.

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

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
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

// The holder with the screen's rows following its state as the screen's
// render does: an unchanged list asks the rows nothing. Each time the rows
// take a new list, how long their sync took (the rows' share of a batch).
// Open on the store with every product loaded and selected.
struct BenchScreen {
  explicit BenchScreen(int count) {
    QObject::connect(bloc.get(), &ProductsBloc::stateChanged, bloc.get(), [this] {
      std::optional<ProductList> target = filteredProducts(bloc->state());
      if (target.has_value() == synced.has_value() && (!target || sameProducts(*target, *synced))) return;
      synced = target;
      QElapsedTimer took;
      took.start();
      rows.sync(target);
      longestRowsMs = std::max(longestRowsMs, double(took.nsecsElapsed()) / 1e6);
    });
    bloc->add(products_event::Open{kStore});
    const auto loaded = [this] { return bloc->state().products && !bloc->state().isLoading(); };
    bench_support::spinUntil(loaded);
    while (loaded() && bloc->state().products->size() < count && bloc->state().hasMorePages()) {
      const qsizetype before = bloc->state().products->size();
      bloc->add(products_event::LoadMore{});
      bench_support::spinUntil([&] { return loaded() && bloc->state().products->size() > before; });
    }
    bloc->add(products_event::SelectAll{true});
    bench_support::spinUntil([&] { return bloc->state().selection.size() == count; });
    longestRowsMs = 0;
  }
  [[nodiscard]] bool ready(int count) const { return bloc->state().selection.size() == count; }
  [[nodiscard]] ProductsBloc& holder() const { return *bloc; }
  // The rows' longest sync of one batch.
  void report(benchmark::State& state) const { state.counters["longest_rows_ms"] = longestRowsMs; }

  double longestRowsMs = 0;
  std::unique_ptr<ProductListModel> model = makeProductListModel();
  RecordListEffects effects;
  ProductListRows rows{*model, effects};
  std::optional<ProductList> synced;
  // Last: it goes first, with the connection to the rows.
  std::unique_ptr<ProductsBloc> bloc = std::make_unique<ProductsBloc>();
};

// The products screen in a window, open on the store with every product
// loaded and selected, its rows' model edits and the paints counted from
// the action on.
struct ScreenInWindow {
  explicit ScreenInWindow(int count) : screen(kStore, count), bloc(screen.bloc), view(screen.view) {
    bloc.add(products_event::SelectAll{true});
    bench_support::spinUntil([&] { return bloc.state().selection.size() == count && view->rowsSettled(); });
    // A repaint of the rows the selection left for the frame's end is the
    // selection's: the action starts on a screen with nothing pending.
    bench_support::untilIdle();
    const ProductListModel* model = &view->listModel();
    for (const auto signal : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::rowsInserted})
      QObject::connect(model, signal, &screen.window, [this] { ++modelEdits; });
    QObject::connect(model, &QAbstractItemModel::dataChanged, &screen.window, [this] { ++modelEdits; });
    QObject::connect(model, &QAbstractItemModel::modelReset, &screen.window, [this] { ++modelEdits; });
  }
  [[nodiscard]] bool ready(int count) const { return bloc.state().selection.size() == count; }
  [[nodiscard]] ProductsBloc& holder() {
    // The action's figures start with it.
    modelEdits = 0;
    painted.paints = 0;
    return bloc;
  }
  [[nodiscard]] const ProductsBloc& holder() const { return bloc; }
  void report(benchmark::State& state) const {
    state.counters["paints"] = painted.paints;
    state.counters["model_edits"] = modelEdits;
  }

  bench_support::ProductsScreenWindow screen;
  ProductsBloc& bloc;
  MerchantStoreProductsView* view;
  int modelEdits = 0;
  bench_support::PaintCount painted;
};

// The holder is asked for the bulk action (archive, or delete) on the
// products selected, as the screen's button asks it.
void startBulkAction(ProductsBloc& bloc, bool deleting) {
  if (deleting)
    bloc.add(products_event::BulkDelete{});
  else
    bloc.add(products_event::BulkUpdateStatus{quelva::ProductStatus::archived});
}

// The holder is done with the bulk action, which ended as that action.
bool bulkActionEnded(const ProductsBloc& bloc, bool deleting) {
  const ProductsNotice::Kind ended =
      deleting ? ProductsNotice::Kind::bulkDeleted : ProductsNotice::Kind::bulkStatusChanged;
  return !bloc.state().bulkRunning && bloc.state().notice.kind == ended;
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

// The floor's step: the store filled again, then the same requests sent.
bench_support::Step floorStep(int count, bool deleting) {
  auto done = std::make_shared<bool>(false);
  return {.run = [count, deleting, done] { sendStraight(count, deleting, done.get()); },
          .undo = {},
          .done = [done] { return *done; },
          .prepare =
              [count, done] {
                fillStore(count);
                *done = false;
              },
          .timedByItsEvents = false,
          .limit = std::chrono::minutes(30)};
}

// The bulk action (`deleting`, or a status) over `count` products through
// `Screen` (the holder with its rows, or the screen in a window), from the
// merchant's choice until the holder's notice and the quiet loop, beside
// the bare requests.
template <typename Screen>
void bulkBesideFloor(benchmark::State& state, bool deleting) {
  const int count = int(state.range(0));
  auto screen = std::make_shared<std::unique_ptr<Screen>>();
  auto loaded = std::make_shared<bool>(true);
  const bench_support::Step onScreen{
      .run = [screen, deleting] { startBulkAction((*screen)->holder(), deleting); },
      .undo =
          [screen, &state] {
            (*screen)->report(state);
            screen->reset();
          },
      .done = [screen, deleting] { return bulkActionEnded(std::as_const(**screen).holder(), deleting); },
      .prepare =
          [screen, count, loaded] {
            fillStore(count);
            *screen = std::make_unique<Screen>(count);
            *loaded = *loaded && (*screen)->ready(count);
          },
      .timedByItsEvents = false,
      .limit = std::chrono::minutes(30)};
  bench_support::timeBesideFloor(state, onScreen, floorStep(count, deleting));
  if (!*loaded) state.SkipWithError("the products did not load");
  state.counters["requests"] = count;
  state.counters["per_request"] =
      benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ProductsScreenBulkStatus(benchmark::State& state) { bulkBesideFloor<ScreenInWindow>(state, false); }
void BM_ProductsScreenBulkDelete(benchmark::State& state) { bulkBesideFloor<ScreenInWindow>(state, true); }

void BM_ProductsBulkStatus(benchmark::State& state) { bulkBesideFloor<BenchScreen>(state, false); }
void BM_ProductsBulkDelete(benchmark::State& state) { bulkBesideFloor<BenchScreen>(state, true); }

}  // namespace

// One iteration each: an action over 10,000 products is some seconds of
// requests. The time is the action's own (manual): the store's filling and
// the screen's opening before it are not.
BENCHMARK(BM_ProductsBulkStatus)->Arg(20)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ProductsBulkDelete)->Arg(20)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ProductsScreenBulkStatus)->Arg(20)->Arg(200)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ProductsScreenBulkDelete)->Arg(20)->Arg(200)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
