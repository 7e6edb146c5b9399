#include "quelva_ravureda/src/stores/views/product/product_editor_values.h"

#include "quelva/core/slugify.h"

namespace ravureda {

std::optional<QString> getPhotoUrl(const std::optional<QString>& photoUrl, const QStringList& media) {
  if (!photoUrl) {
    if (media.isEmpty()) return std::nullopt;
    return media.first();
  }
  if (media.contains(*photoUrl)) return photoUrl;
  return std::nullopt;
}

std::optional<QString> getPhotoUrl(const ProductEditorValues& values) {
  return getPhotoUrl(values.photoUrl, values.media);
}

QString generateSlug(const QString& slug, const QString& name) {
  return quelva::slugify(slug.isEmpty() ? name : slug);
}

QString generateSlug(const ProductEditorValues& values) { return generateSlug(values.slug, values.name); }

void changeProductName(ProductEditorValues& values, const QString& name) {
  values.name = name;
  if (!values.slugEdited) values.slug = generateSlug(values);
}

void saveProductSlug(ProductEditorValues& values, const QString& text) {
  const QString typed = text.trimmed().toLower();
  values.slug = typed.isEmpty() ? generateSlug(values) : quelva::slugify(typed);
  values.slugEdited = true;
}

ProductEditorValues productEditorValuesFrom(const quelva::Product& product) {
  ProductEditorValues values;
  values.name = product.name;
  values.slug = product.slug;
  values.decoration = product.decoration;
  values.photoUrl = product.photoUrl;
  values.media = product.media;
  values.categoryId = product.categoryId;
  values.title = product.title;
  values.description = product.description;
  values.body = product.body;
  values.sku = product.sku;
  values.barcode = product.barcode;
  values.price = product.price;
  values.discount = product.discount;
  values.stock = product.stock;
  values.cost = product.cost;
  values.variant = product.variant;
  values.offers = product.offers;
  values.addons = product.addons;
  values.status = product.status;
  values.type = product.type;
  values.metadata = product.metadata;
  values.shippingMethodId = product.shippingMethodId;
  values.shippingPriceId = product.shippingPriceId;
  values.integrationsData = product.integrationsData.value_or(quelva::IntegrationsData{});
  return values;
}

namespace {

// A blank slug would give the product no address: the name's slug stands in.
QString productEditorSentSlug(const ProductEditorValues& values) {
  return values.slug.isEmpty() ? generateSlug(values) : values.slug;
}

}  // namespace

quelva::ProductCreate productCreateFrom(const ProductEditorValues& values, const QString& id, const QString& storeId) {
  quelva::ProductCreate create;
  create.id = id;
  create.name = values.name;
  create.slug = productEditorSentSlug(values);
  create.decoration = values.decoration;
  create.photoUrl = getPhotoUrl(values);
  create.media = values.media;
  create.storeId = storeId;
  create.shippingMethodId = values.shippingMethodId;
  create.shippingPriceId = values.shippingPriceId;
  create.categoryId = values.categoryId;
  create.title = values.title;
  create.description = values.description;
  create.body = values.body;
  create.sku = values.sku;
  create.barcode = values.barcode;
  create.price = values.price;
  create.cost = values.cost;
  create.discount = values.discount;
  create.stock = values.stock;
  create.variant = values.variant;
  create.offers = values.offers;
  create.addons = values.addons;
  create.integrationsData = values.integrationsData;
  create.status = values.status;
  create.type = values.type;
  create.metadata = values.metadata;
  return create;
}

quelva::ProductUpdate productUpdateFrom(const ProductEditorValues& values, const QString& storeId) {
  quelva::ProductUpdate update;
  update.name = values.name;
  update.slug = productEditorSentSlug(values);
  update.decoration = values.decoration;
  update.photoUrl = getPhotoUrl(values);
  update.media = values.media;
  update.storeId = storeId;
  update.shippingMethodId = values.shippingMethodId;
  update.shippingPriceId = values.shippingPriceId;
  update.categoryId = values.categoryId;
  update.title = values.title;
  update.description = values.description;
  update.body = values.body;
  update.sku = values.sku;
  update.barcode = values.barcode;
  update.price = values.price;
  update.cost = values.cost;
  update.discount = values.discount;
  update.stock = values.stock;
  update.variant = values.variant;
  update.offers = values.offers;
  update.addons = values.addons;
  update.integrationsData = values.integrationsData;
  update.status = values.status;
  update.type = values.type;
  update.metadata = values.metadata;
  // The fields the merchant can empty; "category" (the embedded copy) is
  // never sent, so the platform keeps no stale one beside a new categoryId.
  update.setToNull = {QStringLiteral("shippingMethodId"), QStringLiteral("shippingPriceId"), QStringLiteral("variant"),
                      QStringLiteral("offers"),           QStringLiteral("addons"),          QStringLiteral("discount"),
                      QStringLiteral("stock"),            QStringLiteral("sku"),             QStringLiteral("barcode"),
                      QStringLiteral("category")};
  if (!values.categoryId) update.setToNull.append(QStringLiteral("categoryId"));
  return update;
}

}  // namespace ravureda
