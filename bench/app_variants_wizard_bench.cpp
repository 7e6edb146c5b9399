// The variants wizard's rebuild: 4 attributes of 10 values multiplied out
// into 10,000 leaves, carrying what was set on the tree before (every path
// survives, so every option looks up its old self and keeps its SKU and
// price), as one press of "Regenerate" on a large product does. Target:
// under 16 ms in a release build. The floor beside it: the same tree built
// by hand with fresh SKUs and nothing carried over.

#include "quelva/products/product.h"
#include "quelva_ravureda/src/core/helpers/sku.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variant_attribute.h"

#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

using namespace ravureda;

constexpr int kWizardBenchAttributes = 4;
constexpr int kWizardBenchValues = 10;

QList<VariantAttribute> wizardBenchAttributes() {
  QList<VariantAttribute> attributes;
  for (int a = 0; a < kWizardBenchAttributes; ++a) {
    VariantAttribute attribute;
    attribute.name = QStringLiteral("Attribute %1").arg(a);
    attribute.type = a == 0 ? quelva::VariantOptionType::color : quelva::VariantOptionType::text;
    for (int v = 0; v < kWizardBenchValues; ++v)
      attribute.values.append(a == 0 ? QStringLiteral("Colour %1|%2").arg(v).arg(0xFF000000u + v)
                                     : QStringLiteral("Value %1").arg(v));
    attributes.append(attribute);
  }
  return attributes;
}

// Prices on every leaf, so that the rebuild has something to carry.
void wizardBenchPrice(quelva::ProductVariant& level) {
  for (quelva::ProductVariantOption& option : level.options) {
    if (option.child) {
      quelva::ProductVariant child = *option.child;
      wizardBenchPrice(child);
      option.child = child;
    } else {
      option.price = quelva::Number(1500);
    }
  }
}

void BM_VariantsWizardRebuildWithCarryOver(benchmark::State& state) {
  const QList<VariantAttribute> attributes = wizardBenchAttributes();
  QRandomGenerator random(1);
  std::optional<quelva::ProductVariant> previous = buildVariantFromAttributes(attributes, std::nullopt, random);
  wizardBenchPrice(*previous);
  for (auto _ : state) {
    const std::optional<quelva::ProductVariant> rebuilt = buildVariantFromAttributes(attributes, previous, random);
    benchmark::DoNotOptimize(rebuilt->options.size());
  }
}
BENCHMARK(BM_VariantsWizardRebuildWithCarryOver)->Unit(benchmark::kMillisecond);

quelva::ProductVariant wizardBenchFloorLevel(int depth, QRandomGenerator& random) {
  quelva::ProductVariant level;
  level.name = QStringLiteral("Attribute %1").arg(depth);
  for (int v = 0; v < kWizardBenchValues; ++v) {
    quelva::ProductVariantOption option;
    option.name = QStringLiteral("Value %1").arg(v);
    option.value = quelva::Json(option.name);
    option.sku = skug(random);
    if (depth + 1 < kWizardBenchAttributes) option.child = wizardBenchFloorLevel(depth + 1, random);
    level.options.append(std::move(option));
  }
  return level;
}

void BM_VariantsWizardRebuildFloor(benchmark::State& state) {
  QRandomGenerator random(1);
  for (auto _ : state) {
    const quelva::ProductVariant built = wizardBenchFloorLevel(0, random);
    benchmark::DoNotOptimize(built.options.size());
  }
}
BENCHMARK(BM_VariantsWizardRebuildFloor)->Unit(benchmark::kMillisecond);

}  // namespace
