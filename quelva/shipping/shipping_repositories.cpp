/*
 * Runs the lists of one store's shipping methods and price tables, and the lookup of a single
 * price table. Both lists build their query with storeQuery and pass it to the base list, while
 * find asks the client directly and decodes the reply.
 */
#include "quelva/shipping/shipping_method_repository.h"
#include "quelva/shipping/shipping_price_repository.h"

namespace quelva {

namespace {

// The entries go in after store_id, so a "store_id" in `params` wins over the argument. Anything
// but an object adds nothing.
Json storeQuery(const QString& storeId, const Json& params) {
  Json query = Json::object();
  query.set(QStringLiteral("store_id"), storeId);
  if (params.isObject())
    for (const QString& key : params.keys()) query.set(key, params.value(key));
  return query;
}

}  // namespace

QCoro::Task<ListResponse<ShippingMethod>> ShippingMethodRepository::list(QString storeId, Json params) {
  ListOptions options{.params = storeQuery(storeId, params)};  // apart: see OrderRepository::list
  co_return co_await ShippingMethodRepositoryBase::list(std::move(options));
}

QCoro::Task<ListResponse<ShippingPrice>> ShippingPriceRepository::list(QString storeId, Json params) {
  ListOptions options{.params = storeQuery(storeId, params)};  // apart: see OrderRepository::list
  co_return co_await ShippingPriceRepositoryBase::list(std::move(options));
}

QCoro::Task<ShippingPrice> ShippingPriceRepository::find(QString id) {
  const HttpResponse reply = co_await client().get(recordPath(id), {}, modelFindCancelToken());
  co_return modelFromJson(reply.data());
}

}  // namespace quelva
