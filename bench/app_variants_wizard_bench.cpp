// The variants wizard's rebuild: 4 attributes of 10 values multiplied out
// into 10,000 leaves, carrying what was set on the tree before (every path
// survives, so every option looks up its old self and keeps its SKU and
// price), as one press of "Regenerate" on a large product does, timed from
// the press on the wizard until it shows the tree and the event loop is
// quiet. Target: under 16 ms in a release build. The floor beside it, in the
// same iterations: the same tree built by hand with fresh SKUs and nothing
// carried over, put into a plain tree widget.

#include "bench/bench_quiet.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/core/helpers/sku.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/product_variants_wizard.h"
#include "quelva_ravureda/src/stores/views/widgets/product_variants_wizard/variant_attribute.h"

#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTreeWidget>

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

// The tree's options as items under `parent`, their children below them.
void wizardBenchFloorItems(const quelva::ProductVariant& level, QTreeWidgetItem* parent) {
  for (const quelva::ProductVariantOption& option : level.options) {
    auto* item = new QTreeWidgetItem(parent, {option.name, option.sku.value_or(QString())});
    if (option.child) wizardBenchFloorItems(*option.child, item);
  }
}

// "Regenerate" pressed on the wizard of a product whose tree is already the
// 10,000 leaves, priced, until the wizard shows the rebuilt tree and the
// event loop is quiet; the floor: the same tree built by hand with fresh
// SKUs and nothing carried over, put into a plain tree widget.
void BM_VariantsWizardRebuildWithCarryOver(benchmark::State& state) {
  const QList<VariantAttribute> attributes = wizardBenchAttributes();
  QRandomGenerator random(1);
  std::optional<quelva::ProductVariant> previous = buildVariantFromAttributes(attributes, std::nullopt, random);
  wizardBenchPrice(*previous);
  int changes = 0;
  ProductVariantsWizard wizard(previous, {}, [&changes](const std::optional<quelva::ProductVariant>&) { ++changes; });
  wizard.resize(900, 900);
  wizard.show();
  QTreeWidget floor;
  floor.resize(900, 900);
  floor.show();
  bench_support::untilQuiet();
  if (!wizard.regenerateButton() || wizard.attributes().size() != kWizardBenchAttributes) {
    state.SkipWithError("the wizard did not read the product's attributes");
    return;
  }
  bench_support::timeBesideFloor(state, {[&] { QTest::mouseClick(wizard.regenerateButton(), Qt::LeftButton); }, {}, {}},
                                 {[&] {
                                    const quelva::ProductVariant built = wizardBenchFloorLevel(0, random);
                                    floor.clear();
                                    wizardBenchFloorItems(built, floor.invisibleRootItem());
                                  },
                                  {},
                                  {}});
  if (changes == 0) state.SkipWithError("the press rebuilt no tree");
}
BENCHMARK(BM_VariantsWizardRebuildWithCarryOver)->Unit(benchmark::kMillisecond);

}  // namespace
