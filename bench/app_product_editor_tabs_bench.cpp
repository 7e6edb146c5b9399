// The product editor's header for a product with 200 landing pages
// ("Product Details", 200 page chips each with its menu mark, "New Page"):
// the row brought up to date, then laid out and painted until the loop is
// quiet, the chips it left out deleted. Target: under 16 ms. Three paths:
// a change of tab (the chips selected in place), a page renamed elsewhere
// (its chip alone built again) and the editor opened again (every chip
// built into an empty row).

#include "quelva_ravureda/src/stores/views/product/product_editor_landing_pages.h"
#include "quelva_ravureda/src/widgets/tab_chip.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

using namespace ravureda;

constexpr int kTabsBenchPages = 200;

// An editor's landing pages and its header row, shown.
struct TabsBenchHeader {
  TabsBenchHeader() : pages(services, QStringLiteral("prd_001")) {
    for (int i = 0; i < kTabsBenchPages; ++i) {
      quelva::ProductLandingPage page;
      page.id = QStringLiteral("lpg_%1").arg(i);
      page.name = QStringLiteral("Landing page %1").arg(i);
      pages.pageCreated(page);
    }
    host.resize(1400, 60);
    row = new TabChipRow(&host);
    row->resize(1400, 60);
    host.show();
  }
  // The row brought up to date, then the loop run until it is quiet, as
  // after a tap: new chips polished, the row laid out and painted, the last
  // build's chips deleted.
  void rebuild() {
    buildProductEditorTabs(*row, pages, &host);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(row->chips().size());
  }

  ProductLandingPagesServices services;
  ProductEditorLandingPages pages;
  QWidget host;
  TabChipRow* row = nullptr;
};

void BM_ProductEditorTabRow(benchmark::State& state) {
  TabsBenchHeader header;
  int selected = 0;
  for (auto _ : state) {
    header.pages.showPage(QStringLiteral("lpg_%1").arg(selected++ % kTabsBenchPages));
    header.rebuild();
  }
}
BENCHMARK(BM_ProductEditorTabRow)->Unit(benchmark::kMillisecond);

void BM_ProductEditorTabRowBuiltAnew(benchmark::State& state) {
  TabsBenchHeader header;
  int renamed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A page renamed elsewhere: the row no longer reads as it did.
    quelva::ProductLandingPage page = *header.pages.page(QStringLiteral("lpg_0"));
    page.name = QStringLiteral("Landing page 0 (%1)").arg(renamed++);
    header.pages.pageCreated(page);
    state.ResumeTiming();
    header.rebuild();
  }
}
BENCHMARK(BM_ProductEditorTabRowBuiltAnew)->Unit(benchmark::kMillisecond);

void BM_ProductEditorTabRowFirstBuild(benchmark::State& state) {
  TabsBenchHeader header;
  for (auto _ : state) {
    state.PauseTiming();
    // The editor opened again: an empty row, shown.
    delete header.row;
    header.row = new TabChipRow(&header.host);
    header.row->resize(1400, 60);
    header.row->show();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    header.rebuild();
  }
}
BENCHMARK(BM_ProductEditorTabRowFirstBuild)->Unit(benchmark::kMillisecond);

}  // namespace
