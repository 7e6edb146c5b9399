// The products screen's client-side steps over 10,000 loaded products, whose
// target is one frame (16 ms) each: a search keystroke (the
// filters' applyTo with the text, then the rows brought to the narrowed
// list and back, which replaces them at once beyond 20 changes), and one
// announced update (the product patched in the holder's list, then the rows'
// sync, which finds the ids equal and updates that one row). The floor beside
// them: the same narrowing of the names alone into a QStringListModel.
// Products are shared between the holder's list and the rows, so both steps
// copy pointers and compare rows by pointer first; each shared product keeps
// its search texts folded after the first keystroke, and a change of more
// than 20 rows is replaced without sets of ids or a line per row. The select-all box: the
// holder's new selection of every shown row and the state compared with the
// last one, then every row's check looked up as the rows paint it; its floor
// is a bare set of the ids and the same look-ups.
// The keystroke as the user sees it: the same narrowing with the rows in the
// screen's list (its row painter, as tall as its rows inside a scrolled
// column of the screen's size), until the event loop is quiet; its floor a
// QListView of the same size over a QStringListModel of the names, narrowed
// the same way, until quiet, and the same floor narrowed by the texts the
// screen's search reads (name, slug, id, SKU, description), not the names
// alone. The screen's list lays its rows out as rows of one height while no
// effect resizes them, as the screen does after each sync.

#include "bench/bench_quiet.h"
#include "quelva/core/json.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/products/list/bloc/products_bloc.h"
#include "quelva_ravureda/src/products/list/bloc/products_state.h"
#include "quelva_ravureda/src/products/list/models/product_list_rows.h"
#include "quelva_ravureda/src/pos/pos_pictures.h"
#include "quelva_ravureda/src/products/list/views/product_row_delegate.h"
#include "quelva_ravureda/src/widgets/full_height_list_view.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"

#include <QFile>
#include <QListView>
#include <QScrollArea>
#include <QStringListModel>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

using namespace ravureda;

ProductList tenThousandProducts() {
  QFile file(QStringLiteral(FAKE_PLATFORM_DATA_DIR "/products.json"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const quelva::Json samples = quelva::Json::parse(file.readAll());
  ProductList products;
  products.reserve(10000);
  for (int i = 0; products.size() < 10000; ++i) {
    quelva::Json json = samples.at(i % samples.size());
    json.set(QStringLiteral("id"), QStringLiteral("prd_%1").arg(i, 5, 10, QLatin1Char('0')));
    json.set(QStringLiteral("name"), json.value(QStringLiteral("name")).toString() + QStringLiteral(" %1").arg(i));
    products.append(shareProduct(quelva::Product::fromJson(json)));
  }
  return products;
}

// The holder's state with the products loaded and the rows showing them.
struct ProductsBenchScreen {
  ProductsBenchScreen() {
    screen.products = tenThousandProducts();
    rows.sync(filteredProducts(screen));
  }
  ProductsState screen;
  std::unique_ptr<ProductListModel> model = makeProductListModel();
  RecordListEffects effects;
  ProductListRows rows{*model, effects};
};

void productsSearchKeystrokes(benchmark::State& state, const QString& text) {
  ProductsBenchScreen bench;
  ProductsState& screen = bench.screen;
  bool narrowed = false;
  for (auto _ : state) {
    narrowed = !narrowed;
    screen.searchText = narrowed ? text : QString();
    const std::optional<ProductList> target = filteredProducts(screen);
    bench.rows.sync(target);
    benchmark::DoNotOptimize(bench.model->rowCount());
  }
  state.SetItemsProcessed(state.iterations() * screen.products->size());
}

// A text that no product holds: every row goes, then every row comes back.
void BM_ProductsSearchKeystroke(benchmark::State& state) { productsSearchKeystrokes(state, QStringLiteral("caftan 1")); }

// A text that one product in twenty holds in its name.
void BM_ProductsSearchKeystrokeMatching(benchmark::State& state) {
  productsSearchKeystrokes(state, QStringLiteral("caftan"));
}

void BM_ProductsAnnouncedUpdate(benchmark::State& state) {
  ProductsBenchScreen bench;
  ProductsState& screen = bench.screen;
  int round = 0;
  for (auto _ : state) {
    quelva::Json body = quelva::Json::object();
    body.set(QStringLiteral("stock"), ++round);
    std::optional<ProductList> patched =
        ProductsBloc::withAnnouncedUpdate(*screen.products, QStringLiteral("prd_05000"), body);
    screen.products = std::move(patched);
    bench.rows.sync(filteredProducts(screen));
    benchmark::DoNotOptimize(bench.model->rowCount());
  }
}

// The floor: the names narrowed by the text and set on a bare string model.
void BM_ProductsSearchFloor(benchmark::State& state) {
  QStringList names;
  for (const ProductRef& product : tenThousandProducts()) names.append(product->name);
  QStringListModel model(names);
  bool narrowed = false;
  for (auto _ : state) {
    narrowed = !narrowed;
    model.setStringList(narrowed ? names.filter(QStringLiteral("caftan 1"), Qt::CaseInsensitive) : names);
    benchmark::DoNotOptimize(model.rowCount());
  }
}

void BM_ProductsSelectAll(benchmark::State& state) {
  ProductsBenchScreen bench;
  ProductsState& screen = bench.screen;
  const std::optional<ProductList> shown = filteredProducts(screen);
  bool all = false;
  for (auto _ : state) {
    all = !all;
    ProductsState next = screen;
    next.selection = all ? allShownProducts(next) : ProductSelection();
    // The holder emits only a changed state.
    benchmark::DoNotOptimize(next == screen);
    screen = std::move(next);
    const QSet<QString> checked = screen.selection.ids();
    qsizetype ticked = 0;
    for (const ProductRef& product : *shown) ticked += checked.contains(product->id) ? 1 : 0;
    benchmark::DoNotOptimize(ticked);
  }
  state.SetItemsProcessed(state.iterations() * shown->size());
}

void BM_ProductsSelectAllFloor(benchmark::State& state) {
  QStringList ids;
  for (const ProductRef& product : tenThousandProducts()) ids.append(product->id);
  bool all = false;
  for (auto _ : state) {
    all = !all;
    const QSet<QString> checked = all ? QSet<QString>(ids.begin(), ids.end()) : QSet<QString>();
    qsizetype ticked = 0;
    for (const QString& id : ids) ticked += checked.contains(id) ? 1 : 0;
    benchmark::DoNotOptimize(ticked);
  }
}

void BM_ProductsScreenKeystrokeUntilQuiet(benchmark::State& state) {
  ProductsBenchScreen bench;
  ProductsState& screen = bench.screen;
  PosPictures pictures;
  QScrollArea scroll;
  scroll.setWidgetResizable(true);
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* list = new FullHeightListView(column);
  list->setModel(bench.model.get());
  auto* delegate = new ProductRowDelegate(bench.effects, pictures, list);
  list->setItemDelegate(delegate);
  list->setUniformItemSizes(delegate->rowsShareHeight());
  layout->addWidget(list);
  scroll.setWidget(column);
  scroll.resize(1400, 900);
  scroll.show();
  bench_support::untilQuiet();
  bool narrowed = false;
  for (auto _ : state) {
    narrowed = !narrowed;
    screen.searchText = narrowed ? QStringLiteral("caftan 1") : QString();
    bench.rows.sync(filteredProducts(screen));
    // As the screen does after each sync.
    list->setUniformItemSizes(delegate->rowsShareHeight());
    bench_support::untilQuiet();
  }
}

// A QListView of the screen's size over a QStringListModel of the names;
// each keystroke sets the names `narrow` gives, or all of them again, until
// quiet.
void floorListViewKeystrokes(benchmark::State& state, const QStringList& names,
                             const std::function<QStringList()>& narrow) {
  QStringListModel model(names);
  QListView view;
  view.setUniformItemSizes(true);
  view.setModel(&model);
  view.resize(1400, 900);
  view.show();
  bench_support::untilQuiet();
  bool narrowed = false;
  for (auto _ : state) {
    narrowed = !narrowed;
    model.setStringList(narrowed ? narrow() : names);
    bench_support::untilQuiet();
  }
}

void BM_ProductsScreenKeystrokeFloorListView(benchmark::State& state) {
  QStringList names;
  for (const ProductRef& product : tenThousandProducts()) names.append(product->name);
  floorListViewKeystrokes(state, names, [&] { return names.filter(QStringLiteral("caftan 1"), Qt::CaseInsensitive); });
}

// The same floor searching what the screen's search reads: each product's
// name, slug, id, SKU and description in one text, case-folded once before
// the keystrokes as the screen keeps them, the names shown.
void BM_ProductsScreenKeystrokeFloorListViewSameTexts(benchmark::State& state) {
  QStringList names;
  QStringList texts;
  for (const ProductRef& product : tenThousandProducts()) {
    names.append(product->name);
    QStringList fields{product->name, product->slug, product->id};
    if (product->sku) fields.append(*product->sku);
    if (product->description) fields.append(*product->description);
    texts.append(fields.join(QChar(u'\n')).toCaseFolded());
  }
  floorListViewKeystrokes(state, names, [&] {
    const QString search = QStringLiteral("caftan 1").toCaseFolded();
    QStringList shown;
    for (qsizetype i = 0; i < texts.size(); ++i)
      if (texts[i].contains(search)) shown.append(names[i]);
    return shown;
  });
}

BENCHMARK(BM_ProductsSearchKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductsSearchKeystrokeMatching)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductsAnnouncedUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductsSearchFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductsSelectAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductsSelectAllFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductsScreenKeystrokeUntilQuiet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductsScreenKeystrokeFloorListView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductsScreenKeystrokeFloorListViewSameTexts)->Unit(benchmark::kMillisecond);

}  // namespace
