// The selection bar's picks on the orders screen of a store of 10,000
// orders, every one selected, half of them sent to Ecotrack and a quarter to
// Maystro (bench_orders_screen.h): the label button pressed on the screen,
// which looks for the selected orders that hold a carrier's parcel (each
// selected order refreshed by the shown order of its id, then tested for
// Ecotrack's data and for ZR Express's) before its menu opens, timed from
// the press until the menu shows and the event loop is quiet; and the
// carrier menu opened and "Send to Maystro" chosen in it (the orders without
// Maystro's data copied out, the bulk send dialog opened over them), until
// the dialog shows and the loop is quiet. Each must stay well inside one
// 16 ms frame. The floors beside them, in the same iterations: a plain tool
// button in a window of its own whose press copies the selection's pointers
// into a new list (the least any pick costs) and opens a menu of one entry,
// or copies the selected orders and shows a plain window listing them.

#include "bench/bench_orders_screen.h"
#include "bench/bench_quiet.h"
#include "quelva_ravureda/src/orders/list/views/orders_selection_bar.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <utility>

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

// The floor of a bulk send: a button whose press copies the selected orders
// (the least a pick costs) and shows a plain window listing their names.
struct FloorSend {
  QWidget window;
  QToolButton* button = new QToolButton(&window);
  std::unique_ptr<QWidget> dialog;

  explicit FloorSend(const OrderList& selected) {
    button->setText(QStringLiteral("Send"));
    QObject::connect(button, &QToolButton::clicked, &window, [this, &selected] {
      QList<quelva::Order> orders;
      orders.reserve(selected.size());
      for (const OrderRef& order : selected) orders.append(*order);
      dialog = std::make_unique<QWidget>();
      auto* column = new QVBoxLayout(dialog.get());
      auto* rows = new QListWidget;
      for (const quelva::Order& order : orders) rows->addItem(order.customerName.value_or(order.id));
      column->addWidget(rows);
      dialog->resize(600, 700);
      dialog->show();
    });
    window.resize(1280, 800);
    window.show();
    bench_support::untilQuiet();
  }
};

// The carrier menu opened on the bar and "Send to Maystro" chosen in it, at
// its place, with every order selected: the orders without Maystro's data
// (three in four) copied out of the selection, each refreshed by the shown
// order of its id, and the bulk send dialog opened over them, until it
// shows and the event loop is quiet. The dialog is closed and the selection
// made again, untimed.
void BM_SelectionMaystroBulkSendChosen(benchmark::State& state) {
  bench_support::OrdersBenchScreen screen(kSelectionOrders);
  OrdersSelectionBar& bar = screen.view->selectionBar();
  auto* carriers = bar.findChild<QToolButton*>(QStringLiteral("ordersCarrierMenuButton"));
  screen.bloc.add(orders_event::SelectAll{true});
  bench_support::untilQuiet();
  if (!carriers || !carriers->isVisible()) {
    state.SkipWithError("the selection bar shows no carrier button");
    return;
  }
  FloorSend floor(screen.bloc.state().selected);
  bool chosen = true;
  bool opened = true;
  bench_support::timeBesideFloor(
      state,
      {[&] {
         QTest::mouseClick(carriers, Qt::LeftButton);
         QMenu* menu = bar.openMenu();
         QAction* send = nullptr;
         if (menu)
           for (QAction* action : menu->actions())
             if (action->objectName() == QLatin1String("bulkSendToMaystro")) send = action;
         chosen = chosen && send != nullptr;
         if (send) QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(send).center());
       },
       [&] {
         FormDialog* shown = nullptr;
         for (FormDialog* dialog : screen.view->window()->findChildren<FormDialog*>())
           if (dialog->isVisible()) shown = dialog;
         opened = opened && shown != nullptr;
         if (QMenu* menu = bar.openMenu()) menu->close();
         if (shown) shown->dismiss();
         // The bar empties the selection once the dialog has closed.
         bench_support::spinUntil([&] { return screen.bloc.state().selected.isEmpty(); }, std::chrono::seconds(10));
         screen.bloc.add(orders_event::SelectAll{true});
       },
       {}},
      {[&] { QTest::mouseClick(floor.button, Qt::LeftButton); }, [&] { floor.dialog.reset(); }, {}});
  if (!chosen) state.SkipWithError("the carrier menu has no Maystro entry");
  if (!opened) state.SkipWithError("the entry opened no bulk send dialog");
  state.counters["selected"] = static_cast<double>(screen.bloc.state().selected.size());
}

BENCHMARK(BM_SelectionMaystroBulkSendChosen)->Unit(benchmark::kMillisecond);

}  // namespace
