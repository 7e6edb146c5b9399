#include "quelva/products/product_repository.h"

#include "quelva/reports/product_report.h"

namespace quelva {

ProductRepository::ProductRepository(HttpClient& client) : ResourceRepository(QStringLiteral("products"), client) {}

Product ProductRepository::modelFromJson(const Json& json) const { return Product::fromJson(json); }

QCoro::Task<ListResponse<Product>> ProductRepository::list(ProductListOptions options) {
  Json query = Json::object();
  if (options.params.isObject())
    for (const QString& key : options.params.keys()) query.set(key, options.params.value(key));
  if (options.storeId) query.set(QStringLiteral("store_id"), *options.storeId);
  // Built before the co_await: g++ 12 destroys a temporary argument of a
  // co_await expression twice.
  ListOptions generic{options.page, options.limit, std::move(query)};
  auto listing = ResourceRepository::list(std::move(generic));
  co_return co_await std::move(listing);
}

QCoro::Task<ProductReport> ProductRepository::report(QString productId, QString storeId) {
  const QString path = inStorePath(storeId, productId) + QStringLiteral("/report");
  const HttpResponse reply = co_await client().get(path);
  co_return ProductReport::fromJson(reply.data());
}

QCoro::Task<LiteOrdersReport> ProductRepository::liteOrdersReport(QString productId, QString storeId) {
  const QString path = inStorePath(storeId, productId) + QStringLiteral("/analytics/lor");
  const HttpResponse reply = co_await client().get(path);
  co_return LiteOrdersReport::fromApiResponse(reply.data());
}

}  // namespace quelva
