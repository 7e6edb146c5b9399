// The integrations page with its 20 card slots when the window's width
// crosses a breakpoint (1400 -> 800 -> 1400: four columns, two, four): the
// grids move the same cards to their new cells, and the page is laid out
// and painted again, until the event loop is quiet. The whole step must fit
// one 16 ms frame. The floor, in the same iterations, is the bare Qt way: 20
// plain frames re-added to a grid layout of the new column count and the
// window resized the same way.

#include "quelva/core/quelva.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/integrations_page.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "bench/bench_platform.h"
#include "bench/bench_quiet.h"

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

// The floor: 20 plain frames in a grid layout of a window of its own.
struct FloorGrid {
  QWidget window;
  QGridLayout* grid = new QGridLayout(&window);
  QList<QFrame*> cells;

  FloorGrid() {
    for (int i = 0; i < 20; ++i) {
      auto* cell = new QFrame;
      cell->setFrameShape(QFrame::StyledPanel);
      cell->setMinimumHeight(180);
      cells.append(cell);
    }
    place(4);
    window.resize(1400, 900);
    window.show();
  }
  void place(int columns) {
    for (QFrame* cell : cells) grid->removeWidget(cell);
    for (int i = 0; i < cells.size(); ++i) grid->addWidget(cells[i], i / columns, i % columns);
  }
};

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
  FloorGrid floor;
  bench_support::untilQuiet();
  // Each step crosses the breakpoint the other way.
  int width = 800;
  int floorWidth = 800;
  bool followed = true;
  bench_support::timeBesideFloor(state,
                                 {[&] { window.resize(width, 900); },
                                  [&] {
                                    followed = followed && page->columns() == (width == 800 ? 2 : 4);
                                    width = width == 800 ? 1400 : 800;
                                  },
                                  {}},
                                 {[&] {
                                    floor.place(floorWidth == 800 ? 2 : 4);
                                    floor.window.resize(floorWidth, 900);
                                  },
                                  [&] { floorWidth = floorWidth == 800 ? 1400 : 800; },
                                  {}});
  if (!followed) state.SkipWithError("the grids did not follow the width");
  state.counters["cards"] = 20;
}
BENCHMARK(BM_IntegrationsHubRelayout)->Unit(benchmark::kMillisecond)->Iterations(bench_support::quickSize(40, 1));

}  // namespace
