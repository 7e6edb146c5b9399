// The selection bar's picks on the orders screen of a store of 10,000
// orders, every one selected, half of them sent to Ecotrack and a quarter to
// Maystro (bench_orders_screen.h): the label button pressed on the screen,
// which looks for the selected orders that hold a carrier's parcel (each
// selected order refreshed by the shown order of its id, then tested for
// Ecotrack's data and for ZR Express's) before its menu opens, timed from
// the press until the menu shows and the event loop is quiet. Each must stay
// well inside one 16 ms frame. The floor beside it: a plain tool button in a
// window of its own whose press copies the selection's pointers into a new
// list (the least any pick costs) and opens a menu of one entry.

#include "bench/bench_orders_screen.h"
#include "bench/bench_quiet.h"
#include "quelva_ravureda/src/orders/list/views/orders_selection_bar.h"

#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

using namespace ravureda;

const int kSelectionOrders = bench_support::quickSize(10'000, 200);

// The floor: a button that copies the selection and opens a menu.
struct FloorPick {
  QWidget window;
  QToolButton* button = new QToolButton(&window);
  QMenu menu;
  OrderList copy;

  explicit FloorPick(const OrderList& selected) {
    auto* column = new QVBoxLayout(&window);
    button->setText(QStringLiteral("Labels"));
    column->addWidget(button);
    column->addStretch();
    menu.addAction(QStringLiteral("Print Labels"));
    QObject::connect(button, &QToolButton::clicked, &window, [this, &selected] {
      copy.clear();
      copy.reserve(selected.size());
      for (const OrderRef& order : selected) copy.append(order);
      menu.popup(button->mapToGlobal(button->rect().bottomLeft()));
    });
    window.resize(1280, 800);
    window.show();
    bench_support::untilQuiet();
  }
};

void BM_SelectionLabelMenuPressed(benchmark::State& state) {
  bench_support::OrdersBenchScreen screen(kSelectionOrders);
  screen.bloc.add(orders_event::SelectAll{true});
  bench_support::untilQuiet();
  OrdersSelectionBar& bar = screen.view->selectionBar();
  auto* labels = bar.findChild<QToolButton*>(QStringLiteral("ordersLabelMenuButton"));
  if (!labels || !labels->isVisible()) {
    state.SkipWithError("the selection bar shows no label button");
    return;
  }
  FloorPick floor(screen.bloc.state().selected);
  // Each press must have opened the menu, which the undo closes.
  bool opened = true;
  const auto closeMenu = [&] {
    QMenu* open = bar.openMenu();
    opened = opened && open != nullptr;
    if (open) open->close();
  };
  bench_support::timeBesideFloor(state, {[&] { QTest::mouseClick(labels, Qt::LeftButton); }, closeMenu, {}},
                                 {[&] { QTest::mouseClick(floor.button, Qt::LeftButton); }, [&] { floor.menu.close(); }, {}});
  if (!opened) state.SkipWithError("the label button opened no menu");
  state.counters["selected"] = static_cast<double>(screen.bloc.state().selected.size());
}

BENCHMARK(BM_SelectionLabelMenuPressed)->Unit(benchmark::kMillisecond);

}  // namespace
