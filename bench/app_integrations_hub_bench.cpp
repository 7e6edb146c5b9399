// The integrations page with its 20 card slots when the window's width
// crosses a breakpoint (1400 -> 800 -> 1400: four columns, two, four): the
// grids move the same cards to their new cells, and the page is laid out
// and painted again. The whole step must fit one 16 ms frame. The floor is
// the bare Qt way: 20 plain frames re-added to a grid layout of the new
// column count.

#include "quelva/core/quelva.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/integrations_page.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "bench/bench_platform.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <functional>
#include <stdexcept>

namespace {

// Resized, laid out and painted until the event loop is quiet.
void hubBenchResize(QWidget& window, int width) {
  window.resize(width, 900);
  QCoreApplication::processEvents();
  window.repaint();
  QCoreApplication::processEvents();
}

void BM_IntegrationsHubRelayout(benchmark::State& state) {
  bench_support::benchPlatform();

  quelva::Store store;
  store.id = QStringLiteral("sto_bench");
  ravureda::ReravuzaStoresBloc stores(quelva::qv());
  stores.add(ravureda::stores_event::Set{store});
  bench_support::spinUntil([&] { return stores.state().store.has_value(); });

  QWidget window;
  auto* column = new QVBoxLayout(&window);
  ravureda::IntegrationsPageServices services;
  services.stores = &stores;
  auto* page = new ravureda::IntegrationsPage(services);
  column->addWidget(page);
  window.resize(1400, 900);
  window.show();
  bench_support::spinUntil([&] { return page->grids().size() == 10; });
  int width = 800;
  for (auto _ : state) {
    hubBenchResize(window, width);
    width = width == 800 ? 1400 : 800;
  }
  if (page->columns() != (width == 800 ? 4 : 2)) throw std::runtime_error("the grids did not follow the width");
  state.counters["cards"] = 20;
}
BENCHMARK(BM_IntegrationsHubRelayout)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_PlainGridRelayoutFloor(benchmark::State& state) {
  QWidget window;
  auto* grid = new QGridLayout(&window);
  QList<QFrame*> cells;
  for (int i = 0; i < 20; ++i) {
    auto* cell = new QFrame;
    cell->setFrameShape(QFrame::StyledPanel);
    cell->setMinimumHeight(180);
    cells.append(cell);
  }
  const auto place = [&](int columns) {
    for (QFrame* cell : cells) grid->removeWidget(cell);
    for (int i = 0; i < cells.size(); ++i) grid->addWidget(cells[i], i / columns, i % columns);
  };
  place(4);
  window.resize(1400, 900);
  window.show();
  QCoreApplication::processEvents();
  int width = 800;
  for (auto _ : state) {
    place(width == 800 ? 2 : 4);
    hubBenchResize(window, width);
    width = width == 800 ? 1400 : 800;
  }
}
BENCHMARK(BM_PlainGridRelayoutFloor)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
