/*
 * Serves products over HTTP: generic resource operations run against "products", while the two
 * reports are GETs below a store's path whose reply bodies are parsed directly. Listing only folds
 * its options into a query and hands over to the base class. The reports go straight to the client
 * and let its errors reach the caller.
 */
#include "quelva/products/product_repository.h"

#include "quelva/core/http_client.h"
#include "quelva/core/model_repository_impl.h"
#include "quelva/reports/product_report.h"

namespace quelva {

// Pairs with the extern template declaration in the header: units that include it rely on this one
// instantiation when linking.
template class ModelRepository<Product, ProductCreate, ProductUpdate>;

// A product's metadata may hold its own storefront template.
ProductRepository::ProductRepository(HttpClient& client) : ResourceRepository(QStringLiteral("products"), client) {
  readRepliesToDepth(Json::kMaxTemplateCarrierNestingDepth);
}

ProductRepository::~ProductRepository() = default;

Product ProductRepository::modelFromJson(const Json& json) const { return Product::fromJson(json); }

QCoro::Task<ListResponse<Product>> ProductRepository::list(ProductListOptions options,
                                                          std::optional<CancelToken> token) {
  Json query = Json::object();
  // Merged first, so that the explicit storeId set next wins over a "store_id" among the params.
  mergeParams(query, options.params);
  if (options.storeId) query.set(QStringLiteral("store_id"), *options.storeId);
  ListOptions generic{options.page, options.limit, std::move(query)};
  return ResourceRepository::list(std::move(generic), std::move(token));
}

QCoro::Task<ProductReport> ProductRepository::report(QString productId, QString storeId,
                                                    std::optional<CancelToken> token) {
  // inStorePath takes the store first, the reverse of this method's parameters; both are QStrings,
  // so a swap would still compile.
  const QString path = inStorePath(storeId, productId) + QStringLiteral("/report");
  auto request = client().get(path, {}, std::move(token));
  const HttpResponse reply = co_await std::move(request);
  co_return ProductReport::fromJson(reply.data());
}

QCoro::Task<LiteOrdersReport> ProductRepository::liteOrdersReport(QString productId, QString storeId,
                                                                  std::optional<CancelToken> token) {
  const QString path = inStorePath(storeId, productId) + QStringLiteral("/analytics/lor");
  auto request = client().get(path, {}, std::move(token));
  const HttpResponse reply = co_await std::move(request);
  co_return LiteOrdersReport::fromApiResponse(reply.data());
}

}  // namespace quelva
