#pragma once
// What the cells of the products table show, worked out from the product
// alone so that the painted rows, the menus and the tests agree: the columns
// a width shows, the price lines, the stock level and its colour, the
// status colours, the product page address and the AI tools' extras.

#include "quelva/products/product.h"
#include "quelva_ravureda/src/core/flex_table_item_config.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace quelva {
struct Store;
}

namespace ravureda {

enum class ProductColumn { selection, picture, name, price, stock, status, actions };

struct ProductColumnSpec {
  ProductColumn column;
  int priority;
  FlexTableItemConfig size;
};

// The six data columns in declared order (selection, picture, name, price,
// stock, status), each with its priority and cell size.
[[nodiscard]] const QList<ProductColumnSpec>& productColumnSpecs();
// The columns a window `width` wide shows, by priority: 3 below 500, 4 from
// 500, 5 from 960, 6 from 1280, then always the actions column.
[[nodiscard]] QList<ProductColumnSpec> activeProductColumns(double width);
// The cells' widths across `rowWidth`: fixed cells their width, the rest
// shared by flex weight.
[[nodiscard]] QList<int> productColumnWidths(const QList<ProductColumnSpec>& columns, int rowWidth);

// The price less the discount directly followed by the currency symbol, in
// the numbers' plain text without grouping; the second line "-" discount
// symbol when the discount is above 0.
struct ProductPriceLines {
  QString price;
  std::optional<QString> discount;
  bool operator==(const ProductPriceLines&) const = default;
};
[[nodiscard]] ProductPriceLines productPriceLines(const quelva::Product& product, const QString& currencySymbol);

// Stock against the initial stock of the metadata (120 when none is kept).
struct ProductStockLevel {
  // The stock's plain text; empty without stock.
  QString text;
  // Both the stock and the initial stock are known: a bar follows the text.
  bool hasBar = false;
  // The bar's value; none leaves it moving (indeterminate).
  std::optional<double> ratio;
  std::optional<QColor> colour;
};
[[nodiscard]] ProductStockLevel productStockLevel(const quelva::Product& product);
// Below 0.2 dark red, then red, orange, blue and from 0.8 green; none
// outside 0 to 1.
[[nodiscard]] std::optional<QColor> colorByStockPercentage(std::optional<double> ratio);

[[nodiscard]] QColor productStatusColour(quelva::ProductStatus status);

// The store's public address, "/p/" and the product's slug.
[[nodiscard]] QString productPageUrl(const quelva::Store& store, const quelva::Product& product);

// The routes of the AI tools and the prompt the voice-over starts with.
inline constexpr const char* kImageLandingPageToolPath = "/tools/imageLandingPageGen";
inline constexpr const char* kVoiceOverToolPath = "/tools/voiceGen";
[[nodiscard]] QString productVoiceOverPrompt();
// "initialStoreId", "initialProductId", "initialStoreName",
// "initialProductName", and "initialPrompt" for the voice-over.
[[nodiscard]] QVariantMap productToolExtra(const quelva::Store& store, const quelva::Product& product, bool voiceOver);

}  // namespace ravureda
