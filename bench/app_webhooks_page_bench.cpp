// The webhooks page of a store with 500 webhooks when the stores holder
// takes one announced change (one webhook switched): the page's painted
// card list changes the one row of that webhook, then the page is laid out
// and painted until the event loop is quiet. The step must fit one 16 ms
// frame. The floor is the bare Qt way of the same: a QListView of 500 rows
// (a name and a check each) in a window of the same size, one row's check
// switched through setData, until the event loop is quiet, in the same
// iterations (bench_quiet.h's timeBesideFloor). Both switch the rows at the
// top of the list in turn, which the window shows.

#include "bench/bench_platform.h"
#include "bench/bench_quiet.h"
#include "quelva/core/quelva.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/integrations/webhooks_integration.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_view.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListView>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <functional>
#include <stdexcept>

namespace {

// Rows at the top of the list, on screen in both windows.
constexpr int kShownRows = 5;

quelva::Store webhooksBenchStore() {
  quelva::Store store;
  store.id = QStringLiteral("sto_bench");
  quelva::WebhooksIntegration integration;
  for (int index = 0; index < 500; ++index) {
    quelva::WebhookConfig webhook;
    webhook.id = QStringLiteral("hook-%1").arg(index);
    webhook.name = QStringLiteral("Endpoint %1").arg(index);
    webhook.url = QStringLiteral("https://hooks.example.dz/%1").arg(index);
    webhook.events = {quelva::WebhookEvent::orderCreated, quelva::WebhookEvent::orderUpdated};
    integration.webhooks.append(webhook);
  }
  store.integrations.webhooks = integration;
  return store;
}

// The floor: a bare list of the same 500 rows, a name and a check each.
struct FloorList {
  QWidget window;
  QStandardItemModel model;
  QListView* list = new QListView;

  FloorList() {
    auto* column = new QVBoxLayout(&window);
    for (int index = 0; index < 500; ++index) {
      auto* row = new QStandardItem(QStringLiteral("Endpoint %1").arg(index));
      row->setCheckable(true);
      row->setCheckState(Qt::Checked);
      model.appendRow(row);
    }
    // Rows of one height: the cheapest layout a bare list has.
    list->setUniformItemSizes(true);
    list->setModel(&model);
    column->addWidget(list);
    window.resize(1400, 900);
    window.show();
    bench_support::untilQuiet();
  }
};

void BM_WebhooksPageOneToggle(benchmark::State& state) {
  bench_support::benchPlatform();

  quelva::Store store = webhooksBenchStore();
  ravureda::ReravuzaStoresBloc stores(quelva::qv());
  stores.add(ravureda::stores_event::Set{store});
  bench_support::spinUntil([&] { return stores.state().store.has_value(); });

  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* page = new ravureda::WebhooksSettingsView(stores, store.id);
  column->addWidget(page);
  window.resize(1400, 900);
  window.show();
  bench_support::spinUntil([&] { return page->cards()->count() == 500; });
  bench_support::untilQuiet();
  FloorList floor;

  int index = 0;
  int floorIndex = 0;
  bool taken = true;
  bench_support::timeBesideFloor(
      state,
      {[&] {
         quelva::WebhookConfig& webhook = store.integrations.webhooks->webhooks[index % kShownRows];
         webhook.active = !webhook.active;
         stores.add(ravureda::stores_event::Set{store});
       },
       // The holder takes the change in a later turn of the loop, which the
       // quiet loop turns without a pause, as the floor's: a wait on a timer
       // would add its own milliseconds.
       [&] {
         const int row = index++ % kShownRows;
         const auto& shown = stores.state().store;
         taken = taken && shown &&
                 shown->integrations.webhooks->webhooks.at(row).active == store.integrations.webhooks->webhooks[row].active;
       },
       {}},
      {[&] {
         const QModelIndex row = floor.model.index(floorIndex % kShownRows, 0);
         const bool on = row.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
         floor.model.setData(row, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
       },
       [&] { ++floorIndex; },
       {}});
  if (!taken) state.SkipWithError("the holder did not take the change in the quiet loop");
}
BENCHMARK(BM_WebhooksPageOneToggle)->Unit(benchmark::kMillisecond)->Iterations(bench_support::quickSize(100, 1));

}  // namespace
