// The orders screen with 10,000 loaded orders of one store, served by the
// platform test double: one keystroke of the search (client-side narrowing,
// day grouping and the list model's reset) and one realtime "updated" event
// (the holder's list change, narrowing, grouping and the row's update), each
// to be well under one 16 ms frame; and the resident memory of the screen.

#include "quelva/core/quelva.h"
#include "quelva/core/in_memory_quelva_storage.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_bloc.h"
#include "quelva_ravureda/src/orders/list/models/order_list_sync.h"
#include "quelva_ravureda/src/orders/list/views/orders_view.h"
#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/order_generator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

namespace {

using namespace ravureda;

constexpr int kOrders = 10'000;
const QString kBenchStore = QStringLiteral("sto_atlas01");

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

void spinUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 120'000) {
    QEventLoop loop;
    QTimer::singleShot(1, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

// The double, the client and the screen of the store with 10,000 orders,
// loaded through the screen's own list request.
struct OrdersScreen {
  fake_platform::FakePlatform platform;
  std::unique_ptr<OrdersBloc> bloc;
  std::unique_ptr<OrdersView> view;
  double rssBeforeKib = 0;
  double rssAfterKib = 0;
  double heapBeforeKib = 0;
  double heapAfterKib = 0;

  OrdersScreen() {
    if (!platform.start(0)) throw std::runtime_error(platform.errorString().toStdString());
    platform.setAuthRequired(false);
    // The screen asks for no page size: one page of the platform's default
    // holding the whole store keeps the measured list the user's list.
    platform.setDefaultPageSize(kOrders + 200);
    fake_platform::addGeneratedOrders(platform, kBenchStore, kOrders);
    QEventLoop loop;
    [](OrdersScreen* self, QEventLoop* done) -> QCoro::Task<void> {
      co_await quelva::qv().init(self->platform.apiBaseUrl(), nullptr, nullptr,
                                 std::make_shared<quelva::InMemoryQuelvaStorage>());
      done->quit();
    }(this, &loop);
    loop.exec();
    rssBeforeKib = residentKib();
    heapBeforeKib = heapInUseKib();
    bloc = std::make_unique<OrdersBloc>();
    OrdersSession session;
    session.currentStore = [] { return std::optional<quelva::Store>(); };
    session.signedInUserId = [] { return std::optional<QString>(); };
    view = std::make_unique<OrdersView>(*bloc, session, kBenchStore, QVariantMap{});
    view->resize(1000, 800);
    view->show();
    spinUntil([&] { return view->listModel().rowCount() > kOrders; });
    rssAfterKib = residentKib();
    heapAfterKib = heapInUseKib();
  }
};

OrdersScreen& screen() {
  // Left to the end of the process: it must not outlive the application.
  static OrdersScreen* instance = new OrdersScreen;
  return *instance;
}

void drainTurns() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void BM_OrdersSearchKeystroke(benchmark::State& state) {
  OrdersScreen& s = screen();
  bool longer = false;
  for (auto _ : state) {
    // Typing one more digit, then taking it back: each a keystroke.
    s.view->setSearchText(longer ? QStringLiteral("055") : QStringLiteral("05"));
    drainTurns();
    longer = !longer;
    benchmark::DoNotOptimize(s.view->listModel().rowCount());
  }
  state.counters["visible_rows"] = s.view->listModel().rowCount();
  s.view->setSearchText(QString());
  drainTurns();
}
BENCHMARK(BM_OrdersSearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_OrdersRealtimeUpdated(benchmark::State& state) {
  OrdersScreen& s = screen();
  quelva::Order order = *s.bloc->state().orders->at(kOrders / 2);
  int n = 0;
  for (auto _ : state) {
    order.customerNote = QStringLiteral("note %1").arg(++n);
    s.bloc->add(orders_event::Edit{order});
    drainTurns();
  }
  state.counters["orders"] = static_cast<double>(s.bloc->state().orders->size());
}
BENCHMARK(BM_OrdersRealtimeUpdated)->Unit(benchmark::kMillisecond);

void BM_OrdersScreenResidentMemory(benchmark::State& state) {
  OrdersScreen& s = screen();
  for (auto _ : state) benchmark::DoNotOptimize(s.rssAfterKib);
  state.counters["screen_rss_MiB"] = (s.rssAfterKib - s.rssBeforeKib) / 1024.0;
  state.counters["process_rss_MiB"] = s.rssAfterKib / 1024.0;
  state.counters["screen_heap_MiB"] = (s.heapAfterKib - s.heapBeforeKib) / 1024.0;
}
BENCHMARK(BM_OrdersScreenResidentMemory)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
