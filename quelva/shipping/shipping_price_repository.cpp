/*
 * Binds the generic repository to shipping price tables. The constructor fixes the resource name,
 * and modelFromJson turns a reply into a ShippingPrice. Listing is left to the base, while find
 * fetches raw JSON with findJson and decodes it here.
 */
#include "quelva/shipping/shipping_price_repository.h"

#include "quelva/core/model_repository_impl.h"

namespace quelva {

// Pairs with the extern template in the header, so units including it link to this instantiation.
template class ModelRepository<ShippingPrice, ShippingPriceCreate, ShippingPriceUpdate>;

ShippingPriceRepository::ShippingPriceRepository(HttpClient& client)
    : ShippingPriceRepositoryBase(QStringLiteral("shipping_prices"), client) {}

ShippingPriceRepository::~ShippingPriceRepository() = default;

ShippingPrice ShippingPriceRepository::modelFromJson(const Json& json) const { return ShippingPrice::fromJson(json); }

QCoro::Task<ListResponse<ShippingPrice>> ShippingPriceRepository::list(QString storeId, Json params,
                                                                       std::optional<CancelToken> token) {
  return ShippingPriceRepositoryBase::list(storeListOptions(storeId, params), std::move(token));
}

QCoro::Task<ShippingPrice> ShippingPriceRepository::find(QString id, std::optional<CancelToken> token) {
  const Json reply = co_await findJson(std::move(id), std::move(token));
  ShippingPrice price = modelFromJson(reply);
  co_return price;
}

}  // namespace quelva
