#pragma once
// Fetches a WooCommerce shop's products through the platform's import action;
// the app never contacts the shop itself.
#include "quelva_ravureda/src/tools/import/models/woo_commerce_product.h"

#include <QCoro/QCoroTask>

namespace quelva {
class Actions;
struct ProductCreate;
struct ProductVariant;
}  // namespace quelva

namespace ravureda {

class WooCommerceService {
 public:
  explicit WooCommerceService(quelva::Actions& actions) : actions_(actions) {}

  // What names the shop to the platform: the lower-case host of `address`,
  // followed by its path with `exactPath`. A text without a scheme has no
  // host and is all path. Throws FormatException when it is no URI.
  [[nodiscard]] static QString extractDomain(const QString& address, bool exactPath);

  // The shop's products in reply order. Every failure (a bad address, the
  // request, a malformed product) becomes one LocalizedFailure "Failed to
  // fetch products: " and the cause's text.
  QCoro::Task<QList<WooCommerceProduct>> fetchProducts(QString address, bool exactPath);

 private:
  quelva::Actions& actions_;
};

// The typed address as the holder hands it to the service: trimmed, one
// trailing "/" dropped and, without the exact path, cut to scheme, host and a
// port other than the scheme's own. Throws FormatException when it is no URI.
[[nodiscard]] QString wooCommerceFormatUrl(const QString& address, bool exactPath);

// The create record of one source product (prices, variant, texts cut to
// their lengths).
[[nodiscard]] quelva::ProductCreate wooCommerceProductCreate(const WooCommerceProduct& product, const QString& storeId);

// The variant of the product from its attributes: the first with variations
// (else the first), its terms as options; none without attributes.
[[nodiscard]] std::optional<quelva::ProductVariant> wooCommerceConvertAttributes(
    const QList<WooCommerceProductAttribute>& attributes);

}  // namespace ravureda
