/*
 * Describes a WooCommerce product as nested structs without any custom field reader, so values
 * keep the types declared here and no lenient conversion is asked for. Fallbacks by orDefault are
 * declared in the outer WooCommerceProduct alone; the nested records have none. Initial values
 * such as 0 or false on the other members serve objects built in code and are not a declared
 * fallback for reading. Members are named after their JSON keys, so renaming one changes the key.
 */
#pragma once
// A WooCommerce shop's products as the platform's import action returns them:
// the shape of the shop's public store interface, snake-case keys kept letter
// for letter as member names. Values of the importer only; never sent back.
#include "quelva/core/record.h"

namespace ravureda {

// Amounts are texts, which keeps them digit for digit as received; calculating with them needs a
// conversion first. The separators, prefix and suffix describe how to display an amount.
struct WooCommerceProductPrices {
  QString price;
  QString regular_price;
  QString sale_price;
  std::optional<quelva::JsonObject> price_range;
  QString currency_code;
  QString currency_symbol;
  // Carried only: no price is scaled by it.
  qint64 currency_minor_unit = 0;
  QString currency_decimal_separator;
  QString currency_thousand_separator;
  QString currency_prefix;
  QString currency_suffix;

  QUELVA_RECORD(WooCommerceProductPrices, QF(price), QF(regular_price), QF(sale_price), QF(price_range),
                QF(currency_code), QF(currency_symbol), QF(currency_minor_unit), QF(currency_decimal_separator),
                QF(currency_thousand_separator), QF(currency_prefix), QF(currency_suffix))
};

// Both srcset and sizes are single texts, not split into their entries.
struct WooCommerceProductImage {
  qint64 id = 0;
  QString src;
  QString thumbnail;
  QString srcset;
  QString sizes;
  QString name;
  QString alt;

  QUELVA_RECORD(WooCommerceProductImage, QF(id), QF(src), QF(thumbnail), QF(srcset), QF(sizes), QF(name), QF(alt))
};

// Differs from a tag by its link; ids of the two are separate members and nothing here relates
// them.
struct WooCommerceProductCategory {
  qint64 id = 0;
  QString name;
  QString slug;
  QString link;

  QUELVA_RECORD(WooCommerceProductCategory, QF(id), QF(name), QF(slug), QF(link))
};

struct WooCommerceProductTag {
  qint64 id = 0;
  QString name;
  QString slug;

  QUELVA_RECORD(WooCommerceProductTag, QF(id), QF(name), QF(slug))
};

// One possible value of an attribute, held in the terms list of WooCommerceProductAttribute.
struct WooCommerceProductAttributeTerm {
  qint64 id = 0;
  QString name;
  QString slug;

  QUELVA_RECORD(WooCommerceProductAttributeTerm, QF(id), QF(name), QF(slug))
};

// Describes an attribute of the whole product with all its terms, while
// WooCommerceProductVariationAttribute holds the single value that one variation has.
struct WooCommerceProductAttribute {
  qint64 id = 0;
  QString name;
  std::optional<QString> taxonomy;
  // Tells attributes that make up variations from purely descriptive ones.
  bool has_variations = false;
  QList<WooCommerceProductAttributeTerm> terms;

  QUELVA_RECORD(WooCommerceProductAttribute, QF(id), QF(name), QF(taxonomy), QF(has_variations), QF(terms))
};

// Refers to its attribute by name, not by id. The value may be empty, so check it before comparing
// it with a term.
struct WooCommerceProductVariationAttribute {
  QString name;
  std::optional<QString> value;

  QUELVA_RECORD(WooCommerceProductVariationAttribute, QF(name), QF(value))
};

// Holds just an id and the attribute values; it has no price, stock or image of its own.
struct WooCommerceProductVariation {
  qint64 id = 0;
  QList<WooCommerceProductVariationAttribute> attributes;

  QUELVA_RECORD(WooCommerceProductVariation, QF(id), QF(attributes))
};

// The button's texts and target along with the quantity rules. The three quantities are stored as
// received, so a 0 in multiple_of must be ruled out before dividing by it.
struct WooCommerceAddToCart {
  QString text;
  QString description;
  QString url;
  qint64 minimum = 0;
  qint64 maximum = 0;
  qint64 multiple_of = 0;

  QUELVA_RECORD(WooCommerceAddToCart, QF(text), QF(description), QF(url), QF(minimum), QF(maximum), QF(multiple_of))
};

// The root record. Identity, prices, images, categories and stock flags have no default declared,
// while the descriptions, tags, attributes and variations may be missing and then read as empty.
struct WooCommerceProduct {
  qint64 id = 0;
  QString name;
  QString slug;
  qint64 parent = 0;
  QString type;
  // A text, not to be confused with the variations list further down.
  QString variation;
  QString permalink;
  QString sku;
  QString short_description;
  QString description;  // HTML
  bool on_sale = false;
  WooCommerceProductPrices prices;
  QString price_html;
  // A text like the prices, hence the default "0" in quotes; review_count beside it is a real
  // number.
  QString average_rating = QStringLiteral("0");
  qint64 review_count = 0;
  QList<WooCommerceProductImage> images;
  QList<WooCommerceProductCategory> categories;
  QList<WooCommerceProductTag> tags;
  QList<WooCommerceProductAttribute> attributes;
  // Empty for a product without variations as well as for a missing key; the two cases can't be
  // told apart afterwards.
  QList<WooCommerceProductVariation> variations;
  bool has_options = false;
  bool is_purchasable = false;
  bool is_in_stock = false;
  bool is_on_backorder = false;
  // Any JSON value, held and written back as it came.
  quelva::Json low_stock_remaining;
  bool sold_individually = false;
  WooCommerceAddToCart add_to_cart;

  QUELVA_RECORD(WooCommerceProduct, QF(id), QF(name), QF(slug), QF(parent).orDefault(), QF(type),
                QF(variation).orDefault(), QF(permalink), QF(sku), QF(short_description).orDefault(),
                QF(description).orDefault(), QF(on_sale), QF(prices), QF(price_html), QF(average_rating).orDefault(),
                QF(review_count).orDefault(), QF(images), QF(categories), QF(tags).orDefault(),
                QF(attributes).orDefault(), QF(variations).orDefault(), QF(has_options), QF(is_purchasable),
                QF(is_in_stock), QF(is_on_backorder), QF(low_stock_remaining), QF(sold_individually),
                QF(add_to_cart))
};

}  // namespace ravureda
