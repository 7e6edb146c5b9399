// One tick in the product's Meta pixel dialog over a store with 5,000
// pixels: the work between the click and the next paint must fit one 16 ms
// frame, so a long pixel list never stutters under the merchant's hand.
// Each click ticks or unticks the same row, so every one also turns the
// header's badge on or off. Timed from the click on the row's place until
// the event loop is quiet, beside the floor (bench_floors.h): a list widget
// of as many checkable lines whose click ticks one and counts them.

#include "quelva/core/quelva.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/stores/views/dialogs/product_integration_dialogs.h"
#include "bench/bench_floors.h"
#include "bench/bench_platform.h"
#include "bench/bench_quiet.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kPixelBenchCount = 5000;

QCoro::Task<void> pixelBenchOpen(QWidget* window, ravureda::ReravuzaStoresBloc* stores) {
  co_await ravureda::showMetaPixelIntegrationDataEditDialog(window, *stores, {},
                                                            [](quelva::MetaPixelData) -> QCoro::Task<void> { co_return; });
}

void BM_MetaPixelDialogTick(benchmark::State& state) {
  bench_support::benchPlatform();

  quelva::Store store;
  store.id = QStringLiteral("sto_bench");
  quelva::MetaPixelIntegration meta;
  for (int i = 0; i < kPixelBenchCount; ++i) {
    quelva::MetaPixel pixel;
    pixel.name = QStringLiteral("Pixel %1").arg(i);
    pixel.id = QString::number(1200000000000000LL + i);
    meta.pixels.append(pixel);
  }
  store.integrations.metaPixel = meta;
  ravureda::ReravuzaStoresBloc stores(quelva::qv());
  stores.add(ravureda::stores_event::Set{store});
  bench_support::spinUntil([&] { return stores.state().store.has_value(); });

  QWidget window;
  window.resize(1400, 900);
  window.show();
  pixelBenchOpen(&window, &stores);
  const QString id = QStringLiteral("1200000000002500");
  ravureda::ProductPixelRowList* rows = nullptr;
  bench_support::spinUntil([&] {
    auto* dialog = window.findChild<ravureda::ProductPixelDataDialog*>(QStringLiteral("metaPixelProductDialog"));
    rows = dialog ? dialog->pixelRows() : nullptr;
    return rows && rows->isVisible();
  });
  if (!rows) throw std::runtime_error("the pixel list did not show");
  // The merchant scrolls to the row, then clicks it again and again.
  rows->scrollTo(rows->model()->index(rows->rows().rowOfId(id), 0));
  QCoreApplication::processEvents();
  const QPoint at = rows->rowRect(id).center();
  if (!rows->viewport()->rect().contains(at)) throw std::runtime_error("the pixel row is not in view");

  bench_support::timeTicksBesideFloor(state, rows->viewport(), at, kPixelBenchCount, kPixelBenchCount / 2, window.size());
  if (rows->rows().recordById(id)->ticked) throw std::runtime_error("the clicks did not tick and untick the row");
  state.counters["pixels"] = kPixelBenchCount;
}
BENCHMARK(BM_MetaPixelDialogTick)->Unit(benchmark::kMillisecond)->Iterations(bench_support::quickSize(20, 2));

}  // namespace
