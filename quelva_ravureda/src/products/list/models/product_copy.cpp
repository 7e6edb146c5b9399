#include "quelva_ravureda/src/products/list/models/product_copy.h"

#include "quelva/core/date_time.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/stores/views/product/body_write_rule.h"

#include <QRandomGenerator>

namespace ravureda {

quelva::ProductCreate productCopy(const quelva::Product& source, const QString& targetStoreId, const QString& suffix,
                                  const quelva::DateTime& copiedAt) {
  quelva::ProductCreate copy;
  copy.name = source.name;
  copy.slug = source.slug + QLatin1Char('-') + suffix;
  copy.decoration = source.decoration;
  copy.photoUrl = source.photoUrl;
  copy.media = source.media;
  copy.storeId = targetStoreId;
  copy.shippingMethodId = source.shippingMethodId;
  copy.category = source.category;
  copy.title = source.title;
  copy.description = source.description;
  copy.body = bodyMarkdownForWrite(source.body);
  copy.sku = source.sku;
  copy.barcode = source.barcode;
  copy.price = source.price;
  copy.cost = source.cost;
  copy.discount = source.discount;
  copy.stock = source.stock;
  copy.variant = source.variant;
  copy.offers = source.offers;
  copy.addons = source.addons;
  copy.integrationsData = source.integrationsData;
  copy.status = quelva::ProductStatus::draft;
  copy.type = source.type;
  copy.metadata = source.metadata;
  copy.metadata.set(QStringLiteral("copiedFrom"), quelva::Json(source.id));
  copy.metadata.set(QStringLiteral("copiedAt"), quelva::Json(copiedAt.toLocal().toIso8601()));
  return copy;
}

quelva::ProductCreate productCopy(const quelva::Product& source, const QString& targetStoreId) {
  return productCopy(source, targetStoreId, copySlugSuffix(), quelva::DateTime::now());
}

QString copySlugSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  QRandomGenerator* random = QRandomGenerator::system();
  QString suffix;
  suffix.reserve(kCopySlugSuffixLength);
  suffix += QLatin1Char(kLetters[random->bounded(26)]);
  while (suffix.size() < kCopySlugSuffixLength) suffix += QLatin1Char(kAlphabet[random->bounded(36)]);
  return suffix;
}

}  // namespace ravureda
