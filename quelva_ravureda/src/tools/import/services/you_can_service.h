#pragma once
// Fetches a YouCan store's products through the platform's import action; the
// app never contacts the store itself.
#include "quelva_ravureda/src/tools/import/models/you_can_product.h"

#include <QCoro/QCoroTask>

namespace quelva {
class Actions;
struct ProductCreate;
struct ProductVariant;
}  // namespace quelva

namespace ravureda {

class YouCanService {
 public:
  explicit YouCanService(quelva::Actions& actions) : actions_(actions) {}

  // The host of `address` alone; empty for a text without a scheme. Throws
  // FormatException when it is no URI.
  [[nodiscard]] static QString extractDomain(const QString& address);

  // The store's products in reply order; every failure becomes one
  // LocalizedFailure "Failed to fetch products: " and the cause's text.
  QCoro::Task<QList<YouCanProduct>> fetchProducts(QString address);

 private:
  quelva::Actions& actions_;
};

[[nodiscard]] quelva::ProductCreate youCanProductCreate(const YouCanProduct& product, const QString& storeId);

// One variant level from the first option of type 3 (else the first option);
// none without options. Values with a preview become colour options.
[[nodiscard]] std::optional<quelva::ProductVariant> youCanConvertVariantOptions(
    const QList<YouCanProductVariantOption>& options);

}  // namespace ravureda
