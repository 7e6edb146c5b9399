// The selection bar's picks over 10,000 selected orders of 10,000 visible
// ones, each one the bar computes when a menu entry is chosen: the carrier
// selection functions (each selected order refreshed by the visible order of
// its id, then tested for the carrier's data), the visible copies of a bulk
// send, and the merged label list (the distinct Ecotrack trackings). Half
// the orders carry an Ecotrack dispatch, a quarter a Maystro one. Each must
// stay well inside one 16 ms frame; the floor beside them is one pass that
// copies the selection's pointers into a new list, the least any pick costs.

#include "quelva/orders/order.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_state.h"
#include "quelva_ravureda/src/orders/list/models/order_carrier_selection.h"
#include "quelva_ravureda/src/orders/list/views/order_carrier_dispatch.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ravureda;

constexpr int kSelectionOrders = 10'000;

struct SelectionLists {
  OrderList selected;
  std::optional<OrderList> visible;
};

const SelectionLists& selectionLists() {
  static const SelectionLists lists = [] {
    SelectionLists made;
    OrderList visible;
    for (int i = 0; i < kSelectionOrders; ++i) {
      quelva::Order order;
      order.id = QStringLiteral("ord_%1").arg(i, 5, 10, QLatin1Char('0'));
      order.storeId = QStringLiteral("sto_bench");
      if (i % 2 == 0) {
        quelva::Json payload = quelva::Json::object();
        // Every tenth pair shares a tracking, as a split parcel does.
        payload.set(QStringLiteral("tracking"), QStringLiteral("ECO-%1").arg(i / 4));
        quelva::Json delivery = quelva::Json::object();
        delivery.set(QStringLiteral("service"), QStringLiteral("ecotrack"));
        delivery.set(QStringLiteral("payload"), std::move(payload));
        order.metadata.set(QStringLiteral("delivery"), std::move(delivery));
      } else if (i % 4 == 1) {
        quelva::Json payload = quelva::Json::object();
        payload.set(QStringLiteral("orderId"), QStringLiteral("M-%1").arg(i));
        quelva::Json delivery = quelva::Json::object();
        delivery.set(QStringLiteral("service"), QStringLiteral("maystroDelivery"));
        delivery.set(QStringLiteral("payload"), std::move(payload));
        order.metadata.set(QStringLiteral("delivery"), std::move(delivery));
      }
      visible.append(shareOrder(std::move(order)));
    }
    // Selected in another order than shown, as clicks select.
    for (qsizetype i = visible.size() - 1; i >= 0; --i) made.selected.append(visible[i]);
    made.visible = std::move(visible);
    return made;
  }();
  return lists;
}

void floorCopySelection(benchmark::State& state) {
  const SelectionLists& lists = selectionLists();
  for (auto _ : state) {
    OrderList copy;
    copy.reserve(lists.selected.size());
    for (const OrderRef& order : lists.selected) copy.append(order);
    benchmark::DoNotOptimize(copy);
  }
}

void selectedWithEcotrack(benchmark::State& state) {
  const SelectionLists& lists = selectionLists();
  for (auto _ : state)
    benchmark::DoNotOptimize(selectedWithCarrierData(lists.selected, lists.visible, QStringLiteral("ecotrack")));
}

void selectedWithoutMaystro(benchmark::State& state) {
  const SelectionLists& lists = selectionLists();
  for (auto _ : state)
    benchmark::DoNotOptimize(selectedWithoutCarrierData(lists.selected, lists.visible, QStringLiteral("maystroDelivery")));
}

void visibleCopies(benchmark::State& state) {
  const SelectionLists& lists = selectionLists();
  for (auto _ : state) benchmark::DoNotOptimize(visibleSelection(lists.selected, lists.visible));
}

// What "Print Labels" computes before its one request.
void mergedLabelList(benchmark::State& state) {
  const SelectionLists& lists = selectionLists();
  qsizetype trackings = 0;
  for (auto _ : state) {
    const QStringList list =
        distinctEcotrackTrackings(selectedWithCarrierData(lists.selected, lists.visible, QStringLiteral("ecotrack")));
    trackings = list.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["trackings"] = static_cast<double>(trackings);
}

// The orders a bulk Ecotrack send gets (without its data, none another
// carrier holds), copied out for the dialog.
void bulkSendOrders(benchmark::State& state) {
  const SelectionLists& lists = selectionLists();
  const CarrierDispatch* ecotrack = nullptr;
  for (const CarrierDispatch& dispatch : carrierDispatches())
    if (dispatch.service == QLatin1String("ecotrack")) ecotrack = &dispatch;
  for (auto _ : state) benchmark::DoNotOptimize(carrierBulkOrders(*ecotrack, lists.selected, lists.visible));
}

BENCHMARK(floorCopySelection)->Unit(benchmark::kMillisecond);
BENCHMARK(selectedWithEcotrack)->Unit(benchmark::kMillisecond);
BENCHMARK(selectedWithoutMaystro)->Unit(benchmark::kMillisecond);
BENCHMARK(visibleCopies)->Unit(benchmark::kMillisecond);
BENCHMARK(mergedLabelList)->Unit(benchmark::kMillisecond);
BENCHMARK(bulkSendOrders)->Unit(benchmark::kMillisecond);

}  // namespace
