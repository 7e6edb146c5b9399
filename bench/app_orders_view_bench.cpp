// The orders screen of a store with 10,000 and with 50,000 orders, served by
// the platform test double, beside a floor in the same process: a bare
// QListView with uniform item sizes over a QSortFilterProxyModel of the same
// orders' texts, the least any list of that many rows costs.
//
// Every step is timed until the event loop is quiet: until a pass over it
// finds nothing to do (no posted event, no timer due, no paint pending). The
// list lays its rows out in batches over many turns and paints after that,
// so a clock stopped after a few turns misses most of the work. The "Time"
// column is wall time and "CPU" the process thread's CPU time: on a loaded
// machine the latter is the steadier figure.
//
//   - one search keystroke: the screen's client-side narrowing, day
//     grouping, the list model's change (rows removed and inserted; it
//     counts model resets, which must stay 0), layout and paint; the
//     floor's filter string change;
//   - one realtime "updated" event (the holder's own step for a changed
//     order, as the store's order changes take it): the holder's list
//     change, the row's update by id, layout and paint; the floor's change
//     of one row's text; it counts model resets and inserted rows, which
//     must stay 0;
//   - loading: a new screen opening on the store of 10,000 orders until its
//     list is shown, with the double answering a reply it built before, so
//     that the figure is the program's own time and not the double's; and
//     the heap the screen keeps per loaded order.

#include "bench/bench_platform.h"
#include "quelva/core/quelva.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/models/order_list_sync.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/order_generator.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

using namespace ravureda;

constexpr int kSmallStoreOrders = 10'000;
constexpr int kLargeStoreOrders = 50'000;
const QString kSmallStore = QStringLiteral("sto_atlas01");
const QString kLargeStore = QStringLiteral("sto_sahel02");

const QString& storeOfCount(int orders) { return orders == kLargeStoreOrders ? kLargeStore : kSmallStore; }

// Resident memory in KiB, from the kernel's account of this process.
double residentKib() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble();
  return 0;
}

// Bytes the allocator holds for live blocks, in KiB: what the screen keeps,
// without the pages freed blocks leave resident.
double heapInUseKib() { return static_cast<double>(mallinfo2().uordblks) / 1024.0; }

// Runs the event loop until two passes in a row find nothing to do; the
// number of passes that did something. Bounded, so a loop that never goes
// quiet (an endless animation) shows as a huge figure instead of a hang.
int runUntilQuiet() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  QElapsedTimer bound;
  bound.start();
  int busy = 0;
  for (int idle = 0; idle < 2 && bound.elapsed() < 30'000;) {
    if (dispatcher->processEvents(QEventLoop::AllEvents)) {
      ++busy;
      idle = 0;
    } else {
      ++idle;
    }
  }
  return busy;
}

// The double with the small store's orders, and the large store's once a
// benchmark asks for it, and the client pointed at it.
struct BenchPlatform {
  fake_platform::FakePlatform& platform = bench_support::benchPlatform();
  bool largeStoreFilled = false;

  BenchPlatform() {
    // The screen asks for no page size: one page of the platform's default
    // holding the whole store keeps the measured list the user's list.
    platform.setDefaultPageSize(kLargeStoreOrders + 200);
    fake_platform::addGeneratedOrders(platform, kSmallStore, kSmallStoreOrders);
  }

  void fill(int orders) {
    if (orders != kLargeStoreOrders || largeStoreFilled) return;
    fake_platform::addGeneratedOrders(platform, kLargeStore, kLargeStoreOrders);
    largeStoreFilled = true;
  }

  // The list reply of one store as the double would build it for the
  // screen's request.
  fake_platform::Reply listReplyOf(const QString& storeId) const {
    fake_platform::Request request;
    request.method = "GET";
    request.path = QStringLiteral("/v1/orders");
    request.query.append({QStringLiteral("store_id"), storeId});
    return platform.listReply(QStringLiteral("orders"), request, platform.collection(QStringLiteral("orders")));
  }
};

BenchPlatform& benchPlatform() {
  // Left to the end of the process: it must not outlive the application.
  static BenchPlatform* instance = new BenchPlatform;
  return *instance;
}

// The holder and the screen of one store, loaded through the screen's own
// list request.
struct OrdersScreen {
  int orders = 0;
  std::unique_ptr<OrdersBloc> bloc;
  std::unique_ptr<OrdersView> view;

  explicit OrdersScreen(int count) : orders(count) {
    bloc = std::make_unique<OrdersBloc>();
    OrdersSession session;
    session.currentStore = [] { return std::optional<quelva::Store>(); };
    session.signedInUserId = [] { return std::optional<QString>(); };
    view = std::make_unique<OrdersView>(*bloc, session, storeOfCount(count), QVariantMap{});
    view->resize(1000, 800);
    view->show();
    bench_support::spinUntil([&] { return view->listModel().rowCount() > orders; }, std::chrono::minutes(5));
    runUntilQuiet();
  }
};

// The floor: the same orders' texts (name, phone, id) in a string list,
// narrowed by a sort-filter proxy, in a list of uniform rows.
struct FloorList {
  QStringListModel texts;
  QSortFilterProxyModel proxy;
  QListView view;

  explicit FloorList(const OrderList& orders) {
    QStringList lines;
    lines.reserve(orders.size());
    for (const OrderRef& order : orders)
      lines.append(order->customerName.value_or(QString()) + QLatin1Char(' ') +
                   order->customerPhone.value_or(QString()) + QLatin1Char(' ') + order->id);
    texts.setStringList(lines);
    proxy.setSourceModel(&texts);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    view.setUniformItemSizes(true);
    view.setModel(&proxy);
    view.resize(1000, 800);
    view.show();
    runUntilQuiet();
  }
};

// One screen and one floor at a time: the larger store's replace the
// smaller's, so that each measure has the process to itself.
struct BenchLists {
  std::unique_ptr<OrdersScreen> screen;
  std::unique_ptr<FloorList> floor;
};

BenchLists& benchLists(int orders) {
  static BenchLists* lists = new BenchLists;
  if (!lists->screen || lists->screen->orders != orders) {
    lists->floor.reset();
    lists->screen.reset();
    runUntilQuiet();
    benchPlatform().fill(orders);
    lists->screen = std::make_unique<OrdersScreen>(orders);
    lists->floor = std::make_unique<FloorList>(*lists->screen->bloc->state().orders);
  }
  return *lists;
}

// Typing one more digit, then taking it back: each a keystroke. Every
// phone starts with "05"; "055" keeps about one in nine.
QString keystroke(bool longer) { return longer ? QStringLiteral("055") : QStringLiteral("05"); }

void searchKeystroke(benchmark::State& state) {
  OrdersScreen& s = *benchLists(static_cast<int>(state.range(0))).screen;
  bool longer = false;
  int passes = 0;
  // The list narrows and widens by rows removed and inserted, not a reset.
  int resets = 0;
  const QMetaObject::Connection reset =
      QObject::connect(&s.view->listModel(), &QAbstractItemModel::modelReset, [&] { ++resets; });
  for (auto _ : state) {
    s.view->setSearchText(keystroke(longer));
    passes += runUntilQuiet();
    longer = !longer;
    benchmark::DoNotOptimize(s.view->listModel().rowCount());
  }
  QObject::disconnect(reset);
  state.counters["loop_passes"] = benchmark::Counter(passes, benchmark::Counter::kAvgIterations);
  state.counters["model_resets"] = resets;
  s.view->setSearchText(QString());
  runUntilQuiet();
}

void floorSearchKeystroke(benchmark::State& state) {
  FloorList& f = *benchLists(static_cast<int>(state.range(0))).floor;
  bool longer = false;
  for (auto _ : state) {
    f.proxy.setFilterFixedString(keystroke(longer));
    runUntilQuiet();
    longer = !longer;
    benchmark::DoNotOptimize(f.proxy.rowCount());
  }
  f.proxy.setFilterFixedString(QString());
  runUntilQuiet();
}

void realtimeUpdated(benchmark::State& state) {
  OrdersScreen& s = *benchLists(static_cast<int>(state.range(0))).screen;
  quelva::Order order = *s.bloc->state().orders->at(s.orders / 2);
  int n = 0;
  int passes = 0;
  // One changed order must change its row, not the whole list.
  int resets = 0;
  int inserts = 0;
  const QMetaObject::Connection reset =
      QObject::connect(&s.view->listModel(), &QAbstractItemModel::modelReset, [&] { ++resets; });
  const QMetaObject::Connection insert =
      QObject::connect(&s.view->listModel(), &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
  for (auto _ : state) {
    order.customerNote = QStringLiteral("note %1").arg(++n);
    s.bloc->add(orders_event::Edit{order});
    passes += runUntilQuiet();
  }
  QObject::disconnect(reset);
  QObject::disconnect(insert);
  state.counters["loop_passes"] = benchmark::Counter(passes, benchmark::Counter::kAvgIterations);
  state.counters["model_resets"] = resets;
  state.counters["rows_inserted"] = inserts;
  state.counters["orders"] = static_cast<double>(s.bloc->state().orders->size());
}

void floorRealtimeUpdated(benchmark::State& state) {
  FloorList& f = *benchLists(static_cast<int>(state.range(0))).floor;
  const QModelIndex row = f.texts.index(f.texts.rowCount() / 2);
  const QString text = row.data().toString();
  int n = 0;
  for (auto _ : state) {
    f.texts.setData(row, text + QStringLiteral(" note %1").arg(++n));
    runUntilQuiet();
  }
}

// A new holder and screen on the small store until the list shows every
// order, with the reply prepared before; the heap the screen keeps.
void loadOrders(benchmark::State& state) {
  BenchPlatform& bench = benchPlatform();
  benchLists(kSmallStoreOrders);
  const fake_platform::Reply reply = bench.listReplyOf(kSmallStore);
  fake_platform::Override canned = fake_platform::Override::reply(reply.status, reply.body);
  canned.headers = reply.headers;
  bench.platform.overrideRoute("GET", QStringLiteral("/v1/orders"), canned);
  double heapPerOrder = 0;
  double rssPerOrder = 0;
  for (auto _ : state) {
    const double heapBefore = heapInUseKib();
    const double rssBefore = residentKib();
    QElapsedTimer clock;
    clock.start();
    auto screen = std::make_unique<OrdersScreen>(kSmallStoreOrders);
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    // Objects already handed to deleteLater (the finished network reply)
    // are not the screen's: a loop run from here never reaches them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    heapPerOrder = (heapInUseKib() - heapBefore) * 1024.0 / kSmallStoreOrders;
    rssPerOrder = (residentKib() - rssBefore) * 1024.0 / kSmallStoreOrders;
    screen.reset();
    runUntilQuiet();
  }
  bench.platform.clearOverride("GET", QStringLiteral("/v1/orders"));
  state.counters["heap_bytes_per_order"] = heapPerOrder;
  state.counters["rss_bytes_per_order"] = rssPerOrder;
  state.counters["reply_bytes_per_order"] = static_cast<double>(reply.body.size()) / kSmallStoreOrders;
}

void registerOrdersViewBenchmarks() {
  benchmark::RegisterBenchmark("BM_OrdersLoad", loadOrders)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(3);
  for (const int orders : {kSmallStoreOrders, kLargeStoreOrders}) {
    benchmark::RegisterBenchmark("BM_FloorSearchKeystroke", floorSearchKeystroke)->Arg(orders)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OrdersSearchKeystroke", searchKeystroke)->Arg(orders)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FloorRealtimeUpdated", floorRealtimeUpdated)->Arg(orders)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OrdersRealtimeUpdated", realtimeUpdated)->Arg(orders)->Unit(benchmark::kMillisecond);
  }
}
// Registered as the BENCHMARK macros register theirs, before main runs.
[[maybe_unused]] const bool ordersViewBenchmarksRegistered = (registerOrdersViewBenchmarks(), true);

}  // namespace
