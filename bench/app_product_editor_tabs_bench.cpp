// The product editor's header for a product with 200 landing pages: the tab
// row rebuilt as after every tab change ("Product Details", 200 page chips
// each with its menu button, "New Page"), the chips of the last build
// deleted as the loop turns and the row laid out. Target: under 16 ms.

#include "quelva_ravureda/src/stores/views/product/product_editor_landing_pages.h"
#include "quelva_ravureda/src/widgets/tab_chip.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

using namespace ravureda;

constexpr int kTabsBenchPages = 200;

void BM_ProductEditorTabRow(benchmark::State& state) {
  ProductLandingPagesServices services;
  ProductEditorLandingPages pages(services, QStringLiteral("prd_001"));
  for (int i = 0; i < kTabsBenchPages; ++i) {
    quelva::ProductLandingPage page;
    page.id = QStringLiteral("lpg_%1").arg(i);
    page.name = QStringLiteral("Landing page %1").arg(i);
    pages.pageCreated(page);
  }
  QWidget host;
  host.resize(1400, 60);
  auto* row = new TabChipRow(&host);
  row->resize(1400, 60);
  host.show();
  int selected = 0;
  for (auto _ : state) {
    pages.showPage(QStringLiteral("lpg_%1").arg(selected++ % kTabsBenchPages));
    buildProductEditorTabs(*row, pages, &host);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    benchmark::DoNotOptimize(row->chips().size());
  }
}
BENCHMARK(BM_ProductEditorTabRow)->Unit(benchmark::kMillisecond);

}  // namespace
