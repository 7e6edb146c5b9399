/*
 * Works out columns, texts, colours and numbers for the products table without painting anything.
 * Columns take two steps: activeProductColumns picks them by the window's width, then
 * productColumnWidths divides a row among them in the same order, so a width and its column share
 * an index. The stock cell comes from productStockLevel, which has colorByStockPercentage choose
 * the colour. The only things kept between calls are constant tables built at first use.
 */
#include "quelva_ravureda/src/products/list/models/product_table_cells.h"

#include "quelva/stores/store.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/src/widgets/for_screen.h"

#include <algorithm>
#include <cmath>

namespace ravureda {

const QList<ProductColumnSpec>& productColumnSpecs() {
  static const QList<ProductColumnSpec> specs{
      {ProductColumn::selection, 12, {40, 48, std::nullopt}}, {ProductColumn::picture, 11, {56, 48, std::nullopt}},
      {ProductColumn::name, 10, {std::nullopt, std::nullopt, 4}},  {ProductColumn::price, 9, {std::nullopt, std::nullopt, 2}},
      {ProductColumn::stock, 8, {std::nullopt, std::nullopt, 2}},  {ProductColumn::status, 7, {std::nullopt, std::nullopt, 2}},
  };
  return specs;
}

QList<ProductColumnSpec> activeProductColumns(double width) {
  QList<ProductColumnSpec> columns = productColumnSpecs();
  // The sort decides which columns survive the cut below; equal priorities would keep their
  // declared order. A window 600 wide gets a count of 4: selection, picture, name and price, then
  // the actions.
  std::stable_sort(columns.begin(), columns.end(),
                   [](const ProductColumnSpec& a, const ProductColumnSpec& b) { return a.priority > b.priority; });
  const int count = forScreen<int>(width, {3, 4, 5, 6, std::nullopt}).value_or(6);
  columns = columns.mid(0, count);
  // Added after the cut, so no width drops it. Its priority is not compared with the others, as
  // the sorting is already done.
  columns.append({ProductColumn::actions, 100, {40, 40, std::nullopt}});
  return columns;
}

QList<int> productColumnWidths(const QList<ProductColumnSpec>& columns, int rowWidth) {
  int fixed = 0;
  int flex = 0;
  for (const ProductColumnSpec& spec : columns) {
    if (spec.size.width)
      fixed += static_cast<int>(*spec.size.width);
    else
      flex += spec.size.flex.value_or(1);
  }
  // Fixed cells wider than the row leave nothing to share, and the flexible cells then get a width
  // of 0 instead of a negative one.
  const int rest = std::max(0, rowWidth - fixed);
  QList<int> widths;
  int given = 0;
  int flexSeen = 0;
  for (const ProductColumnSpec& spec : columns) {
    if (spec.size.width) {
      widths.append(static_cast<int>(*spec.size.width));
      continue;
    }
    // Shares rounded so that they add up to the rest exactly.
    flexSeen += spec.size.flex.value_or(1);
    // Each cell ends at the rounded share of all weights so far, and its width is the step from
    // the previous end. With 101 pixels for weights 4, 2 and 2 the ends are 50, 75 and 101, the
    // widths 50, 25 and 26.
    const int upTo = flex > 0 ? rest * flexSeen / flex : 0;
    widths.append(upTo - given);
    given = upTo;
  }
  return widths;
}

ProductPriceLines productPriceLines(const quelva::Product& product, const QString& currencySymbol) {
  const quelva::Number discount = product.discount.value_or(quelva::Number(0));
  // Two whole amounts are subtracted as integers, so 1500 less 200 stays the integer 1300. One
  // fractional amount is enough to send both through double.
  const bool whole = product.price.isInteger() && discount.isInteger();
  const quelva::Number net = whole ? quelva::Number(product.price.toInt() - discount.toInt())
                                   : quelva::Number(product.price.toDouble() - discount.toDouble());
  ProductPriceLines lines;
  lines.price = moneyText(MoneyForm::productsTablePrice, net, currencySymbol);
  if (discount.toDouble() > 0)
    lines.discount = signedMoneyText(MoneyForm::productsTablePrice, u'-', discount, currencySymbol);
  return lines;
}

std::optional<QColor> colorByStockPercentage(std::optional<double> ratio) {
  // Written as negated comparisons so that NaN, for which every comparison is false, is turned
  // away as well. A ratio of exactly 1 has no colour either.
  if (!ratio || !(*ratio >= 0) || !(*ratio < 1)) return std::nullopt;
  static const QColor colours[] = {QColor(0xB7, 0x1C, 0x1C), QColor(0xF4, 0x43, 0x36), QColor(0xFF, 0x98, 0x00),
                                   QColor(0x21, 0x96, 0xF3), QColor(0x4C, 0xAF, 0x50)};
  // Five bands of equal width: 0.5 gives 2.5, floored to 2, the orange.
  return colours[std::clamp(static_cast<int>(std::floor(*ratio * 5)), 0, 4)];
}

ProductStockLevel productStockLevel(const quelva::Product& product) {
  ProductStockLevel level;
  if (product.stock) level.text = product.stock->toText();
  std::optional<double> initial = 120;
  const QString key = QStringLiteral("initialStock");
  if (product.metadata.contains(key)) {
    const quelva::Json kept = product.metadata.value(key);
    // A key holding null counts as no key at all, and the 120 stays.
    if (!kept.isNull()) {
      bool ok = false;
      // A number is parsed from its JSON text, so 80 and "80" give the same. Text that is not a
      // number makes the initial stock unknown, which drops the bar and does not fall back to 120.
      const double parsed = kept.isString() ? kept.toString().toDouble(&ok) : kept.dump().toDouble(&ok);
      initial = ok ? std::optional<double>(parsed) : std::nullopt;
    }
  }
  if (!initial || !product.stock) return level;
  level.hasBar = true;
  const double stock = product.stock->toDouble();
  // 30 of an initial 120 gives 0.25, the red band. A stock of 150 raises the base to 150, so there
  // is no ratio and no colour, though hasBar stays true.
  const double base = std::max(*initial, stock);
  if (base > stock) level.ratio = stock / base;
  level.colour = colorByStockPercentage(level.ratio);
  // A ratio outside 0 to 1 has no colour, and the bar shows it held to its
  // ends: a negative stock draws an empty bar, not a moving one.
  if (level.ratio) level.ratio = std::clamp(*level.ratio, 0.0, 1.0);
  return level;
}

QColor productStatusColour(quelva::ProductStatus status) {
  switch (status) {
    case quelva::ProductStatus::draft:
      return {0xFF, 0x98, 0x00};
    case quelva::ProductStatus::published:
      return {0x4C, 0xAF, 0x50};
    case quelva::ProductStatus::archived:
      return {0x9E, 0x9E, 0x9E};
    case quelva::ProductStatus::unlisted:
      return {0x21, 0x96, 0xF3};
  }
  // Reached only by a value outside the enumerators. With no default case above, a compiler can
  // warn when a new status is not handled.
  return {0x9E, 0x9E, 0x9E};
}

QString productPageUrl(const quelva::Store& store, const quelva::Product& product) {
  return quelva::getPublicUrl(store) + QStringLiteral("/p/") + product.slug;
}

QString productVoiceOverPrompt() {
  return QStringLiteral(
      "generate clean non professional voice over in algeria dardja -3asima style- it must be atleast 15s, spear "
      "almost in french accent exept for R speak it as arabic \u0631");
}

QVariantMap productToolExtra(const quelva::Store& store, const quelva::Product& product, bool voiceOver) {
  QVariantMap extra{{QStringLiteral("initialStoreId"), store.id},
                    {QStringLiteral("initialProductId"), product.id},
                    {QStringLiteral("initialStoreName"), store.name},
                    {QStringLiteral("initialProductName"), product.name}};
  // For the other tool the key is absent, not empty.
  if (voiceOver) extra.insert(QStringLiteral("initialPrompt"), productVoiceOverPrompt());
  return extra;
}

}  // namespace ravureda
