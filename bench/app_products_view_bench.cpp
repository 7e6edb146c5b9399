// The products screen's client-side steps over 10,000 loaded products, whose
// target is one frame (16 ms) each. Every step is timed as the event that
// brings it until the event loop is quiet, beside a floor doing the same
// job in the same iterations (bench_quiet.h gives the rule). On the
// holder's state, each step handed over as one event: a search keystroke
// (the filters' applyTo with the text, then the rows brought to the
// narrowed list and back, which replaces them at once beyond 20 changes),
// and one announced update (the product patched in the holder's list, then
// the rows' sync, which finds the ids equal and updates that one row); the
// floor beside them: the same narrowing of the names alone into a
// QStringListModel, or the one name set anew on it. Products are shared
// between the holder's list and the rows, so both steps copy pointers and
// compare rows by pointer first; each shared product keeps its search texts
// folded after the first keystroke, and a change of more than 20 rows is
// replaced without sets of ids or a line per row. The select-all box: the
// holder's new selection of every shown row and the state compared with the
// last one, then every row's check looked up as the rows paint it; its floor
// is a bare set of the ids and the same look-ups.
// The keystroke as the merchant makes it (BM_ProductsScreenKeystrokeBeside*):
// the screen itself over the platform, through its search field and its
// holder, until quiet, once beside a bare floor of names and once beside a
// floor that paints the same rows.
// Every narrowing and widening of a search is BM_ProductsScreenSearch<step>
// (all the rows to half, to a tenth, to none, and the Backspaces back; at
// 10,000 products: 10,000 to 5,000, to 1,000, to none), each beside a bare
// proxy over the same rows drawn by the same row painter, narrowed by the
// same key in a field, until quiet; both give their paint events a key
// (paints, floor_paints).

#include "bench/bench_platform.h"
#include "bench/bench_products_screen.h"
#include "bench/bench_paints.h"
#include "bench/bench_quiet.h"
#include "quelva/core/json.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/products/list/bloc/products_bloc.h"
#include "quelva_ravureda/src/products/list/bloc/products_state.h"
#include "quelva_ravureda/src/products/list/models/product_list_rows.h"
#include "quelva_ravureda/src/products/list/models/product_table_cells.h"
#include "quelva_ravureda/src/products/list/views/product_row_delegate.h"
#include "quelva_ravureda/src/pos/pos_pictures.h"
#include "quelva_ravureda/src/widgets/record_list_effects.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_controller.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/merchant_store_products_view.h"
#include "quelva/stores/store.h"
#include "testing/fake_platform/fake_platform.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

// The names narrowed by `text` and set on a bare string model, or all of
// them set back: the floor of the holder's keystroke and of its update.
struct NamesFloor {
  NamesFloor() {
    for (const ProductRef& product : tenThousandProducts()) names.append(product->name);
    model.setStringList(names);
  }
  QStringList names;
  QStringListModel model;
};

// Each step a keystroke handed to the holder's state as one event: the
// search narrowed to `text`, or emptied again, and the rows brought to it;
// the floor: the names narrowed by the same text into a bare string model,
// or set back.
void productsSearchKeystrokes(benchmark::State& state, const QString& text) {
  ProductsBenchScreen bench;
  ProductsState& screen = bench.screen;
  NamesFloor floor;
  bool narrowed = false;
  bool floorNarrowed = false;
  const bench_support::Step key{[&] {
                                  narrowed = !narrowed;
                                  screen.searchText = narrowed ? text : QString();
                                  const std::optional<ProductList> target = filteredProducts(screen);
                                  bench.rows.sync(target);
                                },
                                {}, {}};
  const bench_support::Step bare{[&] {
                                   floorNarrowed = !floorNarrowed;
                                   floor.model.setStringList(
                                       floorNarrowed ? floor.names.filter(text, Qt::CaseInsensitive) : floor.names);
                                 },
                                 {}, {}};
  bench_support::timeBesideFloor(state, key, bare);
  benchmark::DoNotOptimize(bench.model->rowCount() + floor.model.rowCount());
  state.SetItemsProcessed(state.iterations() * screen.products->size());
}

// A text that no product holds: every row goes, then every row comes back.
void BM_ProductsSearchKeystroke(benchmark::State& state) { productsSearchKeystrokes(state, QStringLiteral("caftan 1")); }

// A text that one product in twenty holds in its name.
void BM_ProductsSearchKeystrokeMatching(benchmark::State& state) {
  productsSearchKeystrokes(state, QStringLiteral("caftan"));
}

// The announced update handed over as one event: the product patched in the
// holder's list and the rows synced; the floor: the same row's text set
// anew on the bare string model of the names.
void BM_ProductsAnnouncedUpdate(benchmark::State& state) {
  ProductsBenchScreen bench;
  ProductsState& screen = bench.screen;
  NamesFloor floor;
  int round = 0;
  const bench_support::Step update{[&] {
                                     quelva::Json body = quelva::Json::object();
                                     body.set(QStringLiteral("stock"), ++round);
                                     std::optional<ProductList> patched = ProductsBloc::withAnnouncedUpdate(
                                         *screen.products, QStringLiteral("prd_05000"), body);
                                     screen.products = std::move(patched);
                                     bench.rows.sync(filteredProducts(screen));
                                   },
                                   {}, {}};
  const bench_support::Step bare{[&] {
                                   const QModelIndex row = floor.model.index(5000);
                                   floor.model.setData(row, floor.names[5000] + QString::number(round));
                                 },
                                 {}, {}};
  bench_support::timeBesideFloor(state, update, bare);
  benchmark::DoNotOptimize(bench.model->rowCount());
}

// The select-all box pressed, as one event: the holder's new selection of
// every shown row (or none) compared with the last state, then every row's
// check looked up as the rows paint it; the floor: a bare set of the ids
// made (or emptied) and the same look-ups.
void BM_ProductsSelectAll(benchmark::State& state) {
  ProductsBenchScreen bench;
  ProductsState& screen = bench.screen;
  const std::optional<ProductList> shown = filteredProducts(screen);
  QStringList ids;
  for (const ProductRef& product : *shown) ids.append(product->id);
  bool all = false;
  bool floorAll = false;
  qsizetype ticked = 0;
  const bench_support::Step press{[&] {
                                    all = !all;
                                    ProductsState next = screen;
                                    next.selection = all ? allShownProducts(next) : ProductSelection();
                                    // The holder emits only a changed state.
                                    benchmark::DoNotOptimize(next == screen);
                                    screen = std::move(next);
                                    const QSet<QString> checked = screen.selection.ids();
                                    ticked = 0;
                                    for (const ProductRef& product : *shown) ticked += checked.contains(product->id) ? 1 : 0;
                                  },
                                  {}, {}};
  const bench_support::Step bare{[&] {
                                   floorAll = !floorAll;
                                   const QSet<QString> checked =
                                       floorAll ? QSet<QString>(ids.begin(), ids.end()) : QSet<QString>();
                                   ticked = 0;
                                   for (const QString& id : ids) ticked += checked.contains(id) ? 1 : 0;
                                 },
                                 {}, {}};
  bench_support::timeBesideFloor(state, press, bare);
  benchmark::DoNotOptimize(ticked);
  state.SetItemsProcessed(state.iterations() * shown->size());
}

// The screen's keystroke as the merchant makes it: a key pressed in the
// screen's own search field over 10,000 products its holder loaded page
// after page from the platform, the field's edit going to the holder, its
// new state drawn by the screen, until the event loop is quiet. The field
// holds "prd_", which every product's id holds; the key adds "x", which
// none holds (every row goes), and Backspace takes it away again (every row
// comes back). The field is never emptied: an empty field asks the
// platform again. The floor: a line edit above a QListView of the same size
// over a QStringListModel of the names, the same keys pressed, each edit
// narrowing the names by the texts the screen's search reads (name, slug,
// id, SKU, description, case-folded once), until quiet.

// The search's marks: each product's name ends in "zq", then "a" for every
// other product, "b" for the rest, then a digit that is "0" for one in five
// of each: "zq" finds every product, "zqa" half, "zqa0" a tenth, and
// "zqa0x" none (no other text of the samples holds "zq").
QString searchMark(int i) { return QStringLiteral(" zq%1%2").arg(QChar(i % 2 == 0 ? u'a' : u'b')).arg((i / 2) % 5); }

fake_platform::Json sampleProductsJson(int count) {
  QFile file(QStringLiteral(FAKE_PLATFORM_DATA_DIR "/products.json"));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("sample products not found under " FAKE_PLATFORM_DATA_DIR);
  const fake_platform::Json samples = fake_platform::Json::parse(file.readAll().toStdString());
  fake_platform::Json products = fake_platform::Json::array();
  for (int i = 0; i < count; ++i) {
    fake_platform::Json product = samples.at(static_cast<std::size_t>(i) % samples.size());
    product["id"] = QStringLiteral("prd_%1").arg(i, 5, 10, QLatin1Char('0')).toStdString();
    product["name"] = product["name"].get<std::string>() + " " + std::to_string(i) + searchMark(i).toStdString();
    product["storeId"] = "sto_atlas01";
    products.push_back(std::move(product));
  }
  return products;
}

// The same products as the client reads them.
ProductList sampleProducts(int count) {
  const fake_platform::Json json = sampleProductsJson(count);
  ProductList products;
  products.reserve(count);
  for (const fake_platform::Json& product : json) products.append(shareProduct(quelva::Product::fromJson(quelva::Json(product))));
  return products;
}

// "x" typed at the end of the field, then taken away, in turn.
void pressSearchKey(QWidget* field, bool narrow) {
  if (narrow) {
    QTest::keyClick(field, Qt::Key_X);
  } else {
    QTest::keyClick(field, Qt::Key_Backspace);
  }
}

// Keys pressed in `field` until it holds `text` (not empty), each until
// quiet: Backspace while the field holds more of it, else its text chosen
// and typed over, then the rest typed. The field is never emptied (an
// empty field asks the platform again).
void typeTo(QLineEdit* field, const QString& text) {
  while (field->text().startsWith(text) && field->text() != text) {
    QTest::keyClick(field, Qt::Key_Backspace);
    bench_support::untilQuiet();
  }
  if (!text.startsWith(field->text())) {
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text.left(1));
    bench_support::untilQuiet();
  }
  for (qsizetype i = field->text().size(); i < text.size(); ++i) {
    QTest::keyClicks(field, text.mid(i, 1));
    bench_support::untilQuiet();
  }
}

// The products screen of the store over the bench platform, its holder with
// `count` products (sampleProductsJson) and nothing typed in its search
// field yet.
class ProductsScreenOverPlatform {
 public:
  explicit ProductsScreenOverPlatform(int count) {
    fake_platform::FakePlatform& platform = bench_support::benchPlatform();
    // The pages served straight from the list, without the double's
    // filters: it would otherwise copy the whole collection for each page.
    auto products = std::make_shared<const fake_platform::Json>(sampleProductsJson(count));
    platform.setCollection(QStringLiteral("products"), *products);
    platform.addRoute("GET", QStringLiteral("/v1/products"), [products](const fake_platform::Request& request) {
      const int page = request.queryValue(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt();
      const int limit = request.queryValue(QStringLiteral("limit")).value_or(QStringLiteral("20")).toInt();
      fake_platform::Json data = fake_platform::Json::array();
      for (int i = (page - 1) * limit; i < page * limit && i < static_cast<int>(products->size()); ++i)
        data.push_back((*products)[static_cast<std::size_t>(i)]);
      fake_platform::Json body = fake_platform::Json::object();
      body["data"] = std::move(data);
      body["meta"] = {{"total", products->size()}, {"currentPage", page}, {"perPage", limit}};
      return fake_platform::Reply::json(body);
    });
    screen_ = std::make_unique<bench_support::ProductsScreenWindow>(QStringLiteral("sto_atlas01"), count);
    view = screen_->view;
    field = view->searchBox();
    if (field == nullptr) throw std::runtime_error("the products screen shows no search field");
    field->setFocus();
    bench_support::untilQuiet();
  }

  // Kept for the whole program, one a size: the library calls a benchmark
  // more than once, and loading the store is seconds of pages.
  static ProductsScreenOverPlatform& of(int count) {
    static std::map<int, ProductsScreenOverPlatform*> screens;
    ProductsScreenOverPlatform*& screen = screens[count];
    if (screen == nullptr) screen = new ProductsScreenOverPlatform(count);
    return *screen;
  }

  std::unique_ptr<bench_support::ProductsScreenWindow> screen_;
  MerchantStoreProductsView* view = nullptr;
  QLineEdit* field = nullptr;
};

// The texts of each product the screen's search reads, case-folded once.
QStringList foldedSearchTexts(const ProductList& products) {
  QStringList texts;
  for (const ProductRef& product : products) {
    QStringList fields{product->name, product->slug, product->id};
    if (product->sku) fields.append(*product->sku);
    if (product->description) fields.append(*product->description);
    texts.append(fields.join(QChar(u'\n')).toCaseFolded());
  }
  return texts;
}

// A floor's window for keys: a line edit above `list` in a window of the
// screen's size, each edit handing its case-folded text to `narrow`; "prd_"
// typed first, then the screen's keys ("x" and Backspace in turn).
struct FloorKeys {
  FloorKeys(QListView* list, std::function<void(const QString&)> narrowTo) : narrow(std::move(narrowTo)) {
    auto* column = new QVBoxLayout(&window);
    field = new QLineEdit;
    list->setUniformItemSizes(true);
    column->addWidget(field);
    column->addWidget(list);
    QObject::connect(field, &QLineEdit::textEdited, field, [this](const QString& text) { narrow(text.toCaseFolded()); });
    window.resize(1400, 900);
    window.show();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("prd_"));
    bench_support::untilQuiet();
  }
  [[nodiscard]] bench_support::Step key() {
    return {[this] {
              narrowed = !narrowed;
              pressSearchKey(field, narrowed);
            },
            {}, {}};
  }

  std::function<void(const QString&)> narrow;
  QWidget window;
  QLineEdit* field = nullptr;
  bool narrowed = false;
};

// The floors of the keystroke. The bare one: a QListView over a
// QStringListModel of the names, each edit narrowing the names by the texts
// the screen's search reads (name, slug, id, SKU, description, case-folded
// once). The one that paints the same rows: the list is of the screen's own
// row model and row painter, its columns those of the same window, each
// edit narrowing the products by the same texts and handing them to the
// model. What the screen does beyond it (its holder and state, the filter
// area, the tabs and counts, the scrolled column and its fade, the rows'
// effects) is the screen's own cost. Its rows draw no order activity (no
// sparkline holder): the floor is the lighter for it.
enum class KeystrokeFloor { fieldAndList, sameRows };

// The field holds "prd_", which every product's id holds; the key adds "x",
// which none holds (every row goes), and Backspace takes it away again
// (every row comes back). The field is never emptied: an empty field asks
// the platform again.
void productsScreenKeystroke(benchmark::State& state, KeystrokeFloor which) {
  const int count = static_cast<int>(state.range(0));
  ProductsScreenOverPlatform& screen = ProductsScreenOverPlatform::of(count);
  typeTo(screen.field, QStringLiteral("prd_"));
  const ProductList products = sampleProducts(count);
  const QStringList texts = foldedSearchTexts(products);
  QStringList names;
  for (const ProductRef& product : products) names.append(product->name);
  QStringListModel namesModel(names);
  std::unique_ptr<ProductListModel> rowsModel = makeProductListModel();
  RecordListEffects effects;
  PosPictures pictures;
  auto* list = new QListView;
  std::function<void(const QString&)> narrow;
  if (which == KeystrokeFloor::fieldAndList) {
    list->setModel(&namesModel);
    narrow = [&](const QString& search) {
      QStringList shown;
      for (qsizetype i = 0; i < texts.size(); ++i)
        if (texts[i].contains(search)) shown.append(names[i]);
      namesModel.setStringList(shown);
    };
  } else {
    rowsModel->setUniqueRecords(products);
    auto* delegate = new ProductRowDelegate(effects, pictures, list);
    delegate->setColumns(activeProductColumns(1400));
    list->setItemDelegate(delegate);
    list->setModel(rowsModel.get());
    narrow = [&](const QString& search) {
      ProductList shown;
      for (qsizetype i = 0; i < texts.size(); ++i)
        if (texts[i].contains(search)) shown.append(products[i]);
      rowsModel->setUniqueRecords(std::move(shown));
    };
  }
  FloorKeys floor(list, narrow);
  bool narrowed = false;
  bool wrong = false;
  const bench_support::Step key{[&] {
                                  narrowed = !screen.field->text().endsWith(u'x');
                                  pressSearchKey(screen.field, narrowed);
                                },
                                [&] { wrong = wrong || screen.view->listModel().rowCount() != (narrowed ? 0 : count); },
                                {}};
  bench_support::timeBesideFloor(state, key, floor.key());
  if (wrong) state.SkipWithError("the rows do not show the search");
}

// One step of a search, as the merchant types it: the field holds `before`
// and one key makes it `after`, which shows `rowsAfter` of the products.
struct SearchStep {
  const char* name;
  QString before;
  QString after;
  // The rows shown after the key, of `count` products.
  qsizetype (*rowsAfter)(qsizetype count);
};

const std::vector<SearchStep>& searchSteps() {
  static const std::vector<SearchStep> steps{
      {"NarrowAllToHalf", QStringLiteral("zq"), QStringLiteral("zqa"), [](qsizetype n) { return n / 2; }},
      {"NarrowHalfToTenth", QStringLiteral("zqa"), QStringLiteral("zqa0"), [](qsizetype n) { return n / 10; }},
      {"NarrowTenthToNone", QStringLiteral("zqa0"), QStringLiteral("zqa0x"), [](qsizetype) { return qsizetype(0); }},
      {"WidenNoneToTenth", QStringLiteral("zqa0x"), QStringLiteral("zqa0"), [](qsizetype n) { return n / 10; }},
      {"WidenTenthToHalf", QStringLiteral("zqa0"), QStringLiteral("zqa"), [](qsizetype n) { return n / 2; }},
      {"WidenHalfToAll", QStringLiteral("zqa"), QStringLiteral("zq"), [](qsizetype n) { return n; }},
  };
  return steps;
}

// The key that makes `before` into `after`: the next letter, or Backspace.
void pressStepKey(QLineEdit* field, const SearchStep& step) {
  if (step.after.size() > step.before.size())
    QTest::keyClicks(field, step.after.mid(step.before.size()));
  else
    QTest::keyClick(field, Qt::Key_Backspace);
}

// The keys of one search step in `field`: the field brought to the step's
// text before (untimed), then the key, until quiet, its paint events
// counted; after it (untimed) the rows checked against the step's.
struct SearchKeys {
  SearchKeys(QLineEdit* at, const SearchStep& searchStep, std::function<qsizetype()> shownRows, qsizetype products)
      : field(at), step(searchStep), rows(std::move(shownRows)), count(products) {
    typeTo(field, step.before);
  }
  [[nodiscard]] bench_support::Step key() {
    return {[this] {
              painted = std::make_unique<bench_support::PaintCount>();
              pressStepKey(field, step);
            },
            [this] {
              paints += painted->paints;
              painted.reset();
              if (error.empty() && rows() != step.rowsAfter(count))
                error = "the rows do not show the search: " + std::to_string(rows()) + " rows for \"" +
                        field->text().toStdString() + "\"";
              typeTo(field, step.before);
            },
            {}};
  }

  QLineEdit* field;
  const SearchStep& step;
  std::function<qsizetype()> rows;
  qsizetype count;
  std::unique_ptr<bench_support::PaintCount> painted;
  qint64 paints = 0;
  std::string error;
};

// A bare proxy over every product's row: a row is kept when its folded
// texts hold the folded search.
class SearchProxy final : public QSortFilterProxyModel {
 public:
  explicit SearchProxy(QStringList texts) : texts_(std::move(texts)) {}
  void setSearch(const QString& folded) {
    search_ = folded;
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex&) const override { return texts_[row].contains(search_); }

 private:
  QStringList texts_;
  QString search_;
};

// The floor of the same steps: a line edit above a list of the screen's own
// row model (every product) and row painter, its columns those of the same
// window, seen through the bare proxy that each edit narrows, until quiet.
// Its rows draw no order activity (no sparkline holder): the floor is the
// lighter for it.
struct ProxyFloorWindow {
  explicit ProxyFloorWindow(int count) : products(sampleProducts(count)), proxy(foldedSearchTexts(products)) {
    model->setUniqueRecords(products);
    proxy.setSourceModel(model.get());
    auto* column = new QVBoxLayout(&window);
    field = new QLineEdit;
    auto* list = new QListView;
    auto* delegate = new ProductRowDelegate(effects, pictures, list);
    delegate->setColumns(activeProductColumns(1400));
    list->setItemDelegate(delegate);
    list->setUniformItemSizes(true);
    list->setModel(&proxy);
    column->addWidget(field);
    column->addWidget(list);
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [this](const QString& text) { proxy.setSearch(text.toCaseFolded()); });
    window.resize(1400, 900);
    window.show();
    field->setFocus();
    bench_support::untilQuiet();
  }
  static ProxyFloorWindow& of(int count) {
    static std::map<int, ProxyFloorWindow*> windows;
    ProxyFloorWindow*& window = windows[count];
    if (window == nullptr) window = new ProxyFloorWindow(count);
    return *window;
  }

  const ProductList products;
  std::unique_ptr<ProductListModel> model = makeProductListModel();
  SearchProxy proxy;
  RecordListEffects effects;
  PosPictures pictures;
  QWidget window;
  QLineEdit* field = nullptr;
};

// Each step of the search on the screen, beside the same key on the bare
// proxy's window; both give their paint events a key.
void productsScreenSearchStep(benchmark::State& state, const SearchStep& step) {
  const int count = static_cast<int>(state.range(0));
  ProductsScreenOverPlatform& screen = ProductsScreenOverPlatform::of(count);
  ProxyFloorWindow& floor = ProxyFloorWindow::of(count);
  SearchKeys onScreen(screen.field, step, [&] { return qsizetype(screen.view->listModel().rowCount()); }, count);
  SearchKeys onFloor(floor.field, step, [&] { return qsizetype(floor.proxy.rowCount()); }, count);
  bench_support::timeBesideFloor(state, onScreen.key(), onFloor.key());
  state.counters["paints"] = benchmark::Counter(double(onScreen.paints), benchmark::Counter::kAvgIterations);
  state.counters["floor_paints"] = benchmark::Counter(double(onFloor.paints), benchmark::Counter::kAvgIterations);
  state.counters["rows_after"] = static_cast<double>(step.rowsAfter(count));
  const std::string error = !onScreen.error.empty() ? onScreen.error : onFloor.error;
  if (!error.empty()) state.SkipWithError(error.c_str());
}

// The screens' sizes: a real store's 10,000 products, and 100 for a quick
// run (--benchmark_filter='/100$' runs each step at that size).
constexpr int kProducts = 10000;
constexpr int kQuickProducts = 100;

void registerProductsScreenBenchmarks() {
  for (const int count : {kProducts, kQuickProducts}) {
    benchmark::RegisterBenchmark("BM_ProductsScreenKeystrokeBesideFieldAndList", productsScreenKeystroke,
                                 KeystrokeFloor::fieldAndList)
        ->Arg(count)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ProductsScreenKeystrokeBesideSameRows", productsScreenKeystroke,
                                 KeystrokeFloor::sameRows)
        ->Arg(count)
        ->Unit(benchmark::kMillisecond);
    // Each step beside its floor.
    for (const SearchStep& step : searchSteps())
      benchmark::RegisterBenchmark((std::string("BM_ProductsScreenSearch") + step.name).c_str(), productsScreenSearchStep,
                                   step)
          ->Arg(count)
          ->Unit(benchmark::kMillisecond);
  }
}

[[maybe_unused]] const bool kProductsScreenBenchmarksRegistered = (registerProductsScreenBenchmarks(), true);

BENCHMARK(BM_ProductsSearchKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductsSearchKeystrokeMatching)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductsAnnouncedUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductsSelectAll)->Unit(benchmark::kMillisecond);

}  // namespace
