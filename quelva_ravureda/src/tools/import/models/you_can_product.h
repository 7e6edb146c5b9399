#pragma once
// A YouCan store's products as the platform's import action returns them.
// Values of the importer only; never sent back.
#include "quelva/core/record.h"

namespace ravureda {

struct YouCanProductMeta {
  QString title;
  QString description;  // short, plain text
  QList<quelva::Json> images;

  QUELVA_RECORD(YouCanProductMeta, QF(title), QF(description), QF(images))
};

struct YouCanProductImageVariations {
  QString original;
  QString sm;
  QString md;
  QString lg;

  QUELVA_RECORD(YouCanProductImageVariations, QF(original), QF(sm), QF(md), QF(lg))
};

struct YouCanProductImage {
  QString id;
  QString name;
  qint64 type = 0;
  QString url;
  qint64 order = 0;
  YouCanProductImageVariations variations;

  QUELVA_RECORD(YouCanProductImage, QF(id), QF(name), QF(type), QF(url), QF(order), QF(variations))
};

struct YouCanProductVariantOptionValue {
  QString value;
  std::optional<QString> preview;  // a hexadecimal colour, as the source wrote it

  QUELVA_RECORD(YouCanProductVariantOptionValue, QF(value), QF(preview))
};

// The values of an option: each a plain text or an object with "value" and
// "preview"; anything else fails with "Invalid JSON format for variant option
// value: " and the element.
[[nodiscard]] QList<YouCanProductVariantOptionValue> youCanConvertValues(const quelva::Json::Raw& values);

struct YouCanProductVariantOption {
  QString name;
  qint64 type = 0;  // the source's option kind code
  QList<YouCanProductVariantOptionValue> values;

  QUELVA_RECORD(YouCanProductVariantOption, QF(name), QF(type), QF(values).readWith(&youCanConvertValues))
};

struct YouCanProduct {
  QString id;
  QString name;
  QString slug;
  QString publicUrl;
  QString thumbnail;
  std::optional<QString> description;  // HTML
  quelva::Number price;
  std::optional<quelva::Number> compareAtPrice;
  bool hasVariants = false;
  qint64 variantsCount = 0;
  QList<YouCanProductVariantOption> variantOptions;
  bool trackInventory = false;
  YouCanProductMeta meta;
  bool hasRelatedProducts = false;
  QList<quelva::Json> relatedProducts;
  QList<YouCanProductImage> images;

  QUELVA_RECORD(YouCanProduct, QF(id), QF(name), QF(slug), QFK("public_url", publicUrl), QF(thumbnail),
                QF(description), QF(price), QFK("compare_at_price", compareAtPrice), QFK("has_variants", hasVariants),
                QFK("variants_count", variantsCount), QFK("variant_options", variantOptions),
                QFK("track_inventory", trackInventory), QF(meta), QFK("has_related_products", hasRelatedProducts),
                QFK("related_products", relatedProducts), QF(images))
};

}  // namespace ravureda
