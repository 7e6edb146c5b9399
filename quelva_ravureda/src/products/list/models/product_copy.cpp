/*
 * Turns a product that was read into the payload for creating its copy. The source's members are
 * carried over first and the ones that must differ are overwritten afterwards, so that order has
 * to stay. The short overload supplies a random suffix and the current time; the long one takes
 * both from the caller, which makes the slug and the copy time predictable.
 */
#include "quelva_ravureda/src/products/list/models/product_copy.h"

#include "quelva/core/create_from_read.h"
#include "quelva/core/date_time.h"
#include "quelva/products/product.h"
#include "quelva_ravureda/src/stores/views/product/body_write_rule.h"

#include <QRandomGenerator>

namespace ravureda {

quelva::ProductCreate productCopy(const quelva::Product& source, const QString& targetStoreId, const QString& suffix,
                                  const quelva::DateTime& copiedAt) {
  // From the product as read, so that what another client stored on it
  // reaches the copy too; the product's own times, counters, checks and the
  // category it joins by id stay with it.
  quelva::ProductCreate copy = quelva::record::createFromRead<quelva::ProductCreate>(
      source, {"createdAt", "updatedAt", "sold", "views", "likes", "dislikes", "verifiedAt", "blockedAt",
               "categoryRelation"});
  copy.id.reset();
  copy.shippingPriceId.reset();
  copy.categoryId.reset();
  // The slug mug with the suffix k3v9x2ab gives mug-k3v9x2ab.
  copy.slug = source.slug + QLatin1Char('-') + suffix;
  copy.storeId = targetStoreId;
  copy.body = bodyMarkdownForWrite(source.body);
  copy.status = quelva::ProductStatus::draft;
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
  // bounded(26) yields 0 to 25, so the array's closing null is never picked. One letter and seven
  // of 36 characters make about 2 × 10^12 possible suffixes.
  suffix += QLatin1Char(kLetters[random->bounded(26)]);
  while (suffix.size() < kCopySlugSuffixLength) suffix += QLatin1Char(kAlphabet[random->bounded(36)]);
  return suffix;
}

}  // namespace ravureda
