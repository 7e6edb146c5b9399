#pragma once
#include "quelva/core/resource_repository.h"
#include "quelva/products/product.h"

namespace quelva {

struct ProductReport;

extern template class ModelRepository<Product, ProductCreate, ProductUpdate>;

struct ProductListOptions {
  std::optional<qint64> page;
  std::optional<qint64> limit;
  Json params;
  // Sent as "store_id", replacing one that came with params.
  std::optional<QString> storeId;
};

// The client's products: the five generic operations over "products", a
// list that takes a store, and the product's report within a store.
class ProductRepository final : public ResourceRepository<Product, ProductCreate, ProductUpdate> {
 public:
  explicit ProductRepository(HttpClient& client);
  ~ProductRepository() override;

  [[nodiscard]] Product modelFromJson(const Json& json) const override;

  QCoro::Task<ListResponse<Product>> list(ProductListOptions options = {},
                                          std::optional<CancelToken> token = std::nullopt);

  // GET "/stores/<store>/products/<product>/report". Announces nothing and
  // converts no error.
  QCoro::Task<ProductReport> report(QString productId, QString storeId,
                                    std::optional<CancelToken> token = std::nullopt);

  // GET "/stores/<store>/products/<product>/analytics/lor", read tolerantly.
  // Announces nothing and converts no error.
  QCoro::Task<LiteOrdersReport> liteOrdersReport(QString productId, QString storeId,
                                                 std::optional<CancelToken> token = std::nullopt);
};

}  // namespace quelva
