// The product editor's save step for a large product: the update record
// built from the editor's values (500 media, a variant tree of three levels
// of five options), turned into its update body and written as JSON text,
// as one press of Update does before the request leaves. Target: under
// 1 ms. The press is timed as one event until the loop is quiet, beside
// its floor in the same iterations: the same 500 media and the tree's
// names written straight into a JSON object and dumped.

#include "bench/bench_quiet.h"
#include "quelva/core/json.h"
#include "quelva/core/model_repository.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/stores/views/product/product_editor_values.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ravureda;

constexpr int kEditorBenchMedia = 500;
constexpr int kEditorBenchOptions = 5;

quelva::ProductVariant editorBenchTree(int depth) {
  quelva::ProductVariant level;
  level.name = QStringLiteral("level %1").arg(depth);
  for (int i = 0; i < kEditorBenchOptions; ++i) {
    quelva::ProductVariantOption option;
    option.name = QStringLiteral("option %1.%2").arg(depth).arg(i);
    option.value = quelva::Json(QStringLiteral("value %1").arg(i));
    option.price = quelva::Number(1500 + i);
    if (depth < 3) option.child = editorBenchTree(depth + 1);
    level.options.append(option);
  }
  return level;
}

ProductEditorValues editorBenchValues() {
  ProductEditorValues values;
  values.name = QStringLiteral("Blue shirt");
  values.slug = QStringLiteral("blue-shirt");
  values.price = 1500;
  for (int i = 0; i < kEditorBenchMedia; ++i)
    values.media.append(QStringLiteral("https://storage.example/stores/sto_atlas01/products/%1.webp").arg(i));
  values.variant = editorBenchTree(1);
  values.integrationsData = quelva::IntegrationsData{};
  return values;
}

void BM_ProductEditorUpdateBody(benchmark::State& state) {
  const ProductEditorValues values = editorBenchValues();
  QByteArray body;
  const bench_support::Step press{[&] {
                                    const quelva::ProductUpdate update =
                                        productUpdateFrom(values, QStringLiteral("sto_atlas01"));
                                    body = quelva::updateBodyOf(update).dump();
                                  },
                                  {}, {}};
  const bench_support::Step floor{[&] {
                                    quelva::Json json = quelva::Json::object();
                                    json.set(QStringLiteral("name"), quelva::Json(values.name));
                                    quelva::Json media = quelva::Json::array();
                                    for (const QString& url : values.media) media.append(quelva::Json(url));
                                    json.set(QStringLiteral("media"), std::move(media));
                                    json.set(QStringLiteral("variant"), values.variant->toJson());
                                    body = json.dump();
                                  },
                                  {}, {}};
  bench_support::timeBesideFloor(state, press, floor);
  benchmark::DoNotOptimize(body.data());
}
BENCHMARK(BM_ProductEditorUpdateBody)->Unit(benchmark::kMicrosecond);

}  // namespace
