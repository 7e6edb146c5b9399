#pragma once
// Fetches a Foorweb shop's products through the platform's import action (by
// the shop's sub-domain; the app never contacts the shop), and turns one of
// them into a product of the store.
#include "quelva_ravureda/src/tools/import/models/foorweb_product.h"

#include <QCoro/QCoroTask>

namespace quelva {
class Actions;
struct ProductCreate;
struct ProductOffer;
struct ProductVariant;
}  // namespace quelva

namespace ravureda {

class FoorwebService {
 public:
  explicit FoorwebService(quelva::Actions& actions) : actions_(actions) {}

  // The first label of a host "<label>.foorweb.<...>" (lower case, as URLs
  // read); anything else, an address without a scheme included, throws
  // ImportFormatFailure "Invalid Foorweb store URL".
  [[nodiscard]] static QString extractSubdomain(const QString& address);

  // The shop's products in reply order; every failure, the address's
  // included, becomes one LocalizedFailure "Failed to fetch products: " and
  // the cause's text.
  QCoro::Task<QList<FoorwebProduct>> fetchProducts(QString address);

 private:
  quelva::Actions& actions_;
};

[[nodiscard]] quelva::ProductCreate foorwebProductCreate(const FoorwebProduct& product, const QString& storeId);
// One chips level from the values of the first option; none without options.
[[nodiscard]] std::optional<quelva::ProductVariant> foorwebConvertOptions(const QList<FoorwebProductOption>& options);
[[nodiscard]] QList<quelva::ProductOffer> foorwebConvertOffers(const QList<FoorwebProductOffer>& offers);

}  // namespace ravureda
