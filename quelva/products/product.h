#pragma once
// A store's product as the platform sends it, its create and update payloads,
// and its parts: the variant tree, the quantity offers and the add-ons.
#include "quelva/categories/category.h"
#include "quelva/core/boxed.h"
#include "quelva/core/record.h"
#include "quelva/products/product_integrations.h"
#include "quelva/products/product_status.h"
#include "quelva/reports/lite_orders_report.h"

namespace quelva {

struct ProductVariant;

// One choice of a variant level; it may open a further level through child.
struct ProductVariantOption {
  QString name = QStringLiteral("option");
  bool hidden = false;
  VariantOptionType type = VariantOptionType::text;
  // A colour (a 32-bit ARGB integer), an image URL or a text, as type says;
  // taken as it comes.
  Json value;
  Boxed<ProductVariant> child;
  std::optional<QString> sku;
  std::optional<Number> price;
  std::optional<Number> discount;
  std::optional<Number> stock;
  std::optional<Number> sold;
  bool mustSelectChild = false;

  QUELVA_RECORD(ProductVariantOption, QF(name).orDefault(), QF(hidden).orDefault(), QF(type).orDefault(),
                QF(value), QF(child), QF(sku), QF(price), QF(discount), QF(stock), QF(sold),
                QF(mustSelectChild).orDefault())
};

// One level of the variant tree; a product has at most one root level.
struct ProductVariant {
  QString name = QStringLiteral("option");
  ProductVariantView view = ProductVariantView::chips;
  bool required = false;
  QList<ProductVariantOption> options;

  QUELVA_RECORD(ProductVariant, QF(name).orDefault(), QF(view).orDefault(), QF(required).orDefault(),
                QF(options).orDefault())
};

struct ProductOffer {
  QString code;
  QString title;
  std::optional<QString> subtitle;
  std::optional<Number> price;
  std::optional<Number> minQuantity;
  std::optional<Number> maxQuantity;
  bool freeShipping = false;

  QUELVA_RECORD(ProductOffer, QF(code), QF(title), QF(subtitle), QF(price), QF(minQuantity), QF(maxQuantity),
                QF(freeShipping).orDefault())
};

struct ProductAddon {
  std::optional<QString> photoUrl;
  // Also the addon's key in an order line's addons map.
  QString title;
  std::optional<QString> subtitle;
  std::optional<Number> stock;
  std::optional<Number> price;
  std::optional<Number> min;
  std::optional<Number> max;

  QUELVA_RECORD(ProductAddon, QF(photoUrl), QF(title), QF(subtitle), QF(stock), QF(price), QF(min), QF(max))
};

// Numbers (prices, stock, counters) keep the kind they came in: the server
// owns their units.
struct Product {
  QString id;
  DateTime createdAt;
  DateTime updatedAt;
  QString slug;
  Json decoration;
  QString name;
  std::optional<QString> photoUrl;
  QStringList media;
  QString storeId;
  std::optional<QString> shippingMethodId;
  std::optional<QString> shippingPriceId;
  std::optional<QString> categoryId;
  std::optional<EmbaddedCategory> category;
  std::optional<Category> categoryRelation;
  std::optional<QString> title;
  std::optional<QString> description;
  std::optional<QString> body;
  std::optional<QString> sku;
  std::optional<QString> barcode;
  Number price;
  std::optional<Number> cost;
  std::optional<Number> discount;
  std::optional<Number> stock;
  Number sold = 0;
  Number views = 0;
  Number likes = 0;
  std::optional<ProductVariant> variant;
  std::optional<QList<ProductOffer>> offers;
  std::optional<QList<ProductAddon>> addons;
  Number dislikes = 0;
  ProductStatus status = ProductStatus::draft;
  ProductType type = ProductType::physical;
  std::optional<IntegrationsData> integrationsData;
  std::optional<DateTime> verifiedAt;
  std::optional<DateTime> blockedAt;
  JsonObject metadata;
  // The product's lite orders report, fetched on its own: never part of the
  // product's JSON.
  std::optional<LiteOrdersReport> lor;

  QUELVA_RECORD(Product, QF(id), QF(createdAt), QF(updatedAt), QF(slug), QF(decoration), QF(name), QF(photoUrl),
                QF(media), QF(storeId), QF(shippingMethodId), QF(shippingPriceId), QF(categoryId), QF(category),
                QF(categoryRelation), QF(title), QF(description), QF(body), QF(sku), QF(barcode), QF(price),
                QF(cost), QF(discount), QF(stock), QF(sold).orDefault(), QF(views).orDefault(),
                QF(likes).orDefault(), QF(variant), QF(offers), QF(addons), QF(dislikes).orDefault(),
                QF(status).orDefault(), QF(type).orDefault(), QF(integrationsData),
                QF(verifiedAt), QF(blockedAt), QF(metadata).orDefault(), QF(lor).notInJson())
};

struct ProductCreate {
  // The caller may choose the new product's id.
  std::optional<QString> id;
  QString name;
  std::optional<QString> slug;
  Json decoration;
  std::optional<QString> photoUrl;
  QStringList media;
  QString storeId;
  std::optional<QString> shippingMethodId;
  std::optional<QString> shippingPriceId;
  std::optional<QString> categoryId;
  std::optional<EmbaddedCategory> category;
  std::optional<QString> title;
  std::optional<QString> description;
  std::optional<QString> body;
  std::optional<QString> sku;
  std::optional<QString> barcode;
  Number price;
  std::optional<Number> cost;
  std::optional<Number> discount;
  std::optional<Number> stock;
  std::optional<ProductVariant> variant;
  std::optional<QList<ProductOffer>> offers;
  std::optional<QList<ProductAddon>> addons;
  std::optional<IntegrationsData> integrationsData;
  ProductStatus status = ProductStatus::draft;
  ProductType type = ProductType::physical;
  JsonObject metadata;

  QUELVA_RECORD(ProductCreate, QF(id), QF(name), QF(slug), QF(decoration), QF(photoUrl), QF(media), QF(storeId),
                QF(shippingMethodId), QF(shippingPriceId), QF(categoryId), QF(category), QF(title),
                QF(description), QF(body), QF(sku), QF(barcode), QF(price), QF(cost), QF(discount), QF(stock),
                QF(variant), QF(offers), QF(addons), QF(integrationsData),
                QF(status).orDefault(), QF(type).orDefault(), QF(metadata).orDefault())
};

// Every field optional: the update sends the set ones plus, as null, the keys
// named in setToNull.
struct ProductUpdate {
  std::optional<QString> name;
  std::optional<QString> slug;
  Json decoration;
  std::optional<QString> photoUrl;
  std::optional<QStringList> media;
  std::optional<QString> storeId;
  std::optional<QString> shippingMethodId;
  std::optional<QString> shippingPriceId;
  std::optional<QString> categoryId;
  // No screen sets it: it reaches the server only as a null in setToNull.
  std::optional<EmbaddedCategory> category;
  std::optional<QString> title;
  std::optional<QString> description;
  std::optional<QString> body;
  std::optional<QString> sku;
  std::optional<QString> barcode;
  std::optional<Number> price;
  std::optional<Number> cost;
  std::optional<Number> discount;
  std::optional<Number> stock;
  std::optional<ProductVariant> variant;
  std::optional<QList<ProductOffer>> offers;
  std::optional<QList<ProductAddon>> addons;
  std::optional<IntegrationsData> integrationsData;
  std::optional<ProductStatus> status;
  std::optional<ProductType> type;
  std::optional<JsonObject> metadata;
  QStringList setToNull;

  QUELVA_RECORD(ProductUpdate, QF(name), QF(slug), QF(decoration), QF(photoUrl), QF(media), QF(storeId),
                QF(shippingMethodId), QF(shippingPriceId), QF(categoryId), QF(category), QF(title),
                QF(description), QF(body), QF(sku), QF(barcode), QF(price), QF(cost), QF(discount), QF(stock),
                QF(variant), QF(offers), QF(addons), QF(integrationsData),
                QF(status), QF(type), QF(metadata), QF(setToNull).notInJson())
};

}  // namespace quelva
