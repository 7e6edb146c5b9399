// The product editor's header for a product with 200 landing pages
// ("Product Details", 200 page chips each with its menu mark, "New Page"):
// the row brought up to date, then laid out and painted until the loop is
// quiet, the chips it left out deleted. Target: under 16 ms. Three paths:
// a change of tab (the chips selected in place), a page renamed elsewhere
// (its chip alone built again) and the editor opened again (every chip
// built into an empty row). Beside each, in the same iterations, the floor:
// a row of 202 plain checkable buttons, one checked, one renamed, or all
// made and shown.

#include "bench/bench_quiet.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_landing_pages.h"
#include "quelva_ravureda/src/widgets/tab_chip.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>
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
  // The row brought up to date, as after a tap, the last build's chips
  // deleted; the loop then runs until it is quiet: new chips polished, the
  // row laid out and painted.
  void rebuild() {
    buildProductEditorTabs(*row, pages, &host);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  ProductLandingPagesServices services;
  ProductEditorLandingPages pages;
  QWidget host;
  TabChipRow* row = nullptr;
};

// The floor: a row of as many plain checkable buttons ("Product Details",
// a button a page, "New Page") in a window of the same size.
struct FloorTabs {
  QWidget host;
  QWidget* row = nullptr;
  QList<QToolButton*> buttons;
  int checked = 0;

  FloorTabs() {
    host.resize(1400, 60);
    build();
    host.show();
  }
  void build() {
    row = new QWidget(&host);
    row->resize(1400, 60);
    auto* line = new QHBoxLayout(row);
    buttons.clear();
    for (int i = 0; i < kTabsBenchPages + 2; ++i) {
      auto* button = new QToolButton;
      button->setCheckable(true);
      button->setText(QStringLiteral("Landing page %1").arg(i));
      line->addWidget(button);
      buttons.append(button);
    }
    row->show();
  }
  void check(int index) {
    buttons[checked]->setChecked(false);
    checked = index;
    buttons[checked]->setChecked(true);
  }
};

// A tab chosen: the chips selected in place.
void BM_ProductEditorTabRow(benchmark::State& state) {
  TabsBenchHeader header;
  FloorTabs floor;
  header.rebuild();
  bench_support::untilQuiet();
  int selected = 0;
  int floorSelected = 0;
  bench_support::timeBesideFloor(state,
                                 {[&] {
                                    header.pages.showPage(QStringLiteral("lpg_%1").arg(selected++ % kTabsBenchPages));
                                    header.rebuild();
                                  },
                                  {},
                                  {}},
                                 {[&] { floor.check(1 + floorSelected++ % kTabsBenchPages); }, {}, {}});
}
BENCHMARK(BM_ProductEditorTabRow)->Unit(benchmark::kMillisecond);

// A page renamed elsewhere: its chip alone built again; the floor's button
// renamed.
void BM_ProductEditorTabRowBuiltAnew(benchmark::State& state) {
  TabsBenchHeader header;
  FloorTabs floor;
  header.rebuild();
  bench_support::untilQuiet();
  int renamed = 0;
  const auto rename = [&] {
    // The row no longer reads as it did.
    quelva::ProductLandingPage page = *header.pages.page(QStringLiteral("lpg_0"));
    page.name = QStringLiteral("Landing page 0 (%1)").arg(renamed++);
    header.pages.pageCreated(page);
  };
  rename();
  bench_support::timeBesideFloor(
      state, {[&] { header.rebuild(); }, rename, {}},
      {[&] { floor.buttons[1]->setText(QStringLiteral("Landing page 0 (%1)").arg(renamed)); }, {}, {}});
}
BENCHMARK(BM_ProductEditorTabRowBuiltAnew)->Unit(benchmark::kMillisecond);

// The editor opened again: every chip built into an empty row, shown; the
// floor's row of buttons made and shown.
void BM_ProductEditorTabRowFirstBuild(benchmark::State& state) {
  TabsBenchHeader header;
  FloorTabs floor;
  const auto emptyRow = [&] {
    delete header.row;
    header.row = new TabChipRow(&header.host);
    header.row->resize(1400, 60);
    header.row->show();
  };
  delete floor.row;
  bench_support::untilQuiet();
  bench_support::timeBesideFloor(state, {[&] { header.rebuild(); }, emptyRow, {}},
                                 {[&] { floor.build(); }, [&] { delete floor.row; }, {}});
}
BENCHMARK(BM_ProductEditorTabRowFirstBuild)->Unit(benchmark::kMillisecond);

}  // namespace
