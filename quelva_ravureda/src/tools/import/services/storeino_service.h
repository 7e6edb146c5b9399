#pragma once
// Fetches a Storeino shop's products through the platform's import action
// (the address is sent as typed; the app never contacts the shop), and turns
// one of them into a product of the store.
#include "quelva_ravureda/src/tools/import/models/storeino_product.h"

#include <QCoro/QCoroTask>

namespace quelva {
class Actions;
struct ProductCreate;
struct ProductVariant;
}  // namespace quelva

namespace ravureda {

class StoreinoService {
 public:
  explicit StoreinoService(quelva::Actions& actions) : actions_(actions) {}

  // The shop's products in reply order; every failure becomes one
  // LocalizedFailure "Failed to fetch products: " and the cause's text.
  QCoro::Task<QList<StoreinoProduct>> fetchProducts(QString address);

 private:
  quelva::Actions& actions_;
};

[[nodiscard]] quelva::ProductCreate storeinoProductCreate(const StoreinoProduct& product, const QString& storeId);
// One level from the first option, one choice per variant; none without
// options or without variants. Image options take their picture from
// `images` by the variant's image id.
[[nodiscard]] std::optional<quelva::ProductVariant> storeinoConvertVariants(const QList<StoreinoOption>& options,
                                                                           const QList<StoreinoVariant>& variants,
                                                                           const QList<StoreinoImage>& images);

}  // namespace ravureda
