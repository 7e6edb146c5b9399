// The product importers' costs on the paths a merchant takes:
// - reading a WooCommerce reply of 2,000 products and building their create
//   records (each description converted to Markdown);
// - reading a Storeino reply of 2,000 products with options and variants and
//   building their create records (it should stay under 100 ms);
// - converting one 1 MB HTML description (the converter is linear; it should
//   stay under 50 ms), beside the bare Qt way of the same (QTextDocument reads
//   the HTML and writes Markdown) as the floor;
// - one toggle in the WooCommerce page's grid of 5,000 products, until the
//   event loop is quiet again: it must fit one 16 ms frame; beside it, in the
//   same iterations, a plain list of 5,000 checkable lines, one ticked and
//   the ticked ones counted (bench_floors.h).

#include "quelva/core/json_raw.h"
#include "quelva/core/quelva.h"
#include "quelva/products/product.h"
#include "quelva/products/product_repository.h"
#include "quelva_ravureda/src/tools/import/models/storeino_product.h"
#include "quelva_ravureda/src/tools/import/models/woo_commerce_product.h"
#include "quelva_ravureda/src/tools/import/providers/woo_commerce_import_provider.h"
#include "quelva_ravureda/src/tools/import/services/html_to_markdown.h"
#include "quelva_ravureda/src/tools/import/services/storeino_service.h"
#include "quelva_ravureda/src/tools/import/services/woo_commerce_service.h"
#include "quelva_ravureda/src/tools/import/views/import_pages.h"
#include "bench/bench_floors.h"
#include "bench/bench_platform.h"
#include "bench/bench_quiet.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <functional>
#include <stdexcept>

namespace {

quelva::Json importBenchReply(int count) {
  QFile file(QStringLiteral(FAKE_PLATFORM_DATA_DIR "/import/woocommerce.json"));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("no sample reply");
  const quelva::Json samples = quelva::Json::parse(file.readAll());
  quelva::Json reply = quelva::Json::array();
  for (int i = 0; i < count; ++i) {
    quelva::Json::Raw product = samples.raw().at(static_cast<std::size_t>(i % samples.raw().size()));
    product["id"] = 1000 + i;
    product["name"] = QStringLiteral("Product %1").arg(i).toStdString();
    reply.raw().push_back(std::move(product));
  }
  return reply;
}

void BM_ReadAndConvertWooCommerceReply2000(benchmark::State& state) {
  const QByteArray bytes = importBenchReply(2000).dump();
  for (auto _ : state) {
    const quelva::Json reply = quelva::Json::parse(bytes);
    QList<quelva::ProductCreate> creates;
    for (const quelva::Json::Raw& object : reply.raw())
      creates.append(ravureda::wooCommerceProductCreate(ravureda::WooCommerceProduct::fromJson(quelva::Json(object)),
                                                       QStringLiteral("sto_bench")));
    benchmark::DoNotOptimize(creates);
  }
}
BENCHMARK(BM_ReadAndConvertWooCommerceReply2000)->Unit(benchmark::kMillisecond);

// The sample shop's products, each given its own id, variants on every one.
quelva::Json storeinoBenchReply(int count) {
  QFile file(QStringLiteral(FAKE_PLATFORM_DATA_DIR "/import/storeino.json"));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("no sample reply");
  const quelva::Json shops = quelva::Json::parse(file.readAll());
  const quelva::Json::Raw& samples = shops.raw().at("https://atlas.storeino.com");
  const quelva::Json::Raw& withVariants = samples.at(0);
  quelva::Json reply = quelva::Json::array();
  for (int i = 0; i < count; ++i) {
    quelva::Json::Raw product = samples.at(static_cast<std::size_t>(i % samples.size()));
    product["_id"] = QStringLiteral("st-%1").arg(i).toStdString();
    product["options"] = withVariants["options"];
    product["variants"] = withVariants["variants"];
    product["images"] = withVariants["images"];
    reply.raw().push_back(std::move(product));
  }
  return reply;
}

void BM_ReadAndConvertStoreinoReply2000(benchmark::State& state) {
  const QByteArray bytes = storeinoBenchReply(2000).dump();
  for (auto _ : state) {
    const quelva::Json reply = quelva::Json::parse(bytes);
    QList<quelva::ProductCreate> creates;
    creates.reserve(2000);
    for (const quelva::Json::Raw& object : reply.raw())
      creates.append(ravureda::storeinoProductCreate(ravureda::StoreinoProduct::fromJson(quelva::Json(object)),
                                                    QStringLiteral("sto_bench")));
    benchmark::DoNotOptimize(creates);
  }
}
BENCHMARK(BM_ReadAndConvertStoreinoReply2000)->Unit(benchmark::kMillisecond);

QString importBenchMegabyteHtml() {
  QString html;
  for (int i = 0; html.size() < 1024 * 1024; ++i) {
    html += QStringLiteral("<h2>Section %1</h2><p>Hand-made <strong>silk</strong> with <em>gold</em> thread, "
                           "<a href=\"https://shop.example/p/%1\">see more</a> &amp; care notes.</p>"
                           "<ul><li>One<ul><li>Nested</li></ul></li><li>Two</li></ul>"
                           "<blockquote>Quoted</blockquote><img src=\"https://shop.example/%1.jpg\" alt=\"photo\">")
                .arg(i);
  }
  return html;
}

void BM_ConvertMegabyteDescription(benchmark::State& state) {
  const QString html = importBenchMegabyteHtml();
  for (auto _ : state) benchmark::DoNotOptimize(ravureda::htmlToMarkdown(html));
}
BENCHMARK(BM_ConvertMegabyteDescription)->Unit(benchmark::kMillisecond);

void BM_ConvertMegabyteDescriptionFloorQTextDocument(benchmark::State& state) {
  const QString html = importBenchMegabyteHtml();
  for (auto _ : state) {
    QTextDocument document;
    document.setHtml(html);
    benchmark::DoNotOptimize(document.toMarkdown());
  }
}
BENCHMARK(BM_ConvertMegabyteDescriptionFloorQTextDocument)->Unit(benchmark::kMillisecond);

void BM_ImportGridOneToggle5000(benchmark::State& state) {
  fake_platform::FakePlatform& platform = bench_support::benchPlatform();
  const quelva::Json reply = importBenchReply(5000);
  platform.addRoute("GET", QStringLiteral("/v1/actions/fetchWoocommerceProductsByHost"),
                    [reply](const fake_platform::Request&) { return fake_platform::Reply::json(reply.raw()); });

  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* page = new ravureda::WooCommerceImportPage(quelva::qv().actions(), quelva::qv().products(), {});
  column->addWidget(page);
  window.resize(1400, 900);
  window.show();
  page->findChild<QLineEdit*>(QStringLiteral("importUrlField"))->setText(QStringLiteral("https://shop.example"));
  page->findChild<QPushButton*>(QStringLiteral("importPrimaryAction"))->click();
  bench_support::spinUntil([&] { return page->view().currentStep() == 1; });
  // The floor: a plain list of as many checkable lines, one ticked in turn
  // and the ticked ones counted on a button.
  bench_support::FloorTickList floor(5000, window.size());
  bench_support::untilQuiet();
  int index = 0;
  int floorIndex = 0;
  bench_support::timeBesideFloor(
      state, {[&] { page->provider().toggleProductSelection(QString::number(1000 + index++ % 5000)); }, {}, {}},
      {[&] { floor.tick(floor.list->item(floorIndex++ % 5000)); }, {}, {}});
}
BENCHMARK(BM_ImportGridOneToggle5000)->Unit(benchmark::kMillisecond)->Iterations(bench_support::quickSize(30, 1));

}  // namespace
