/*
 * Binds the generic model repository to the "shipping_methods" resource, supplying the record
 * reader and a listing limited to one store.
 */
#include "quelva/shipping/shipping_method_repository.h"

#include "quelva/core/model_repository_impl.h"

namespace quelva {

// Instantiates the template's members here, from the implementation header included above.
template class ModelRepository<ShippingMethod, ShippingMethodCreate, ShippingMethodUpdate>;

ShippingMethodRepository::ShippingMethodRepository(HttpClient& client)
    : ShippingMethodRepositoryBase(QStringLiteral("shipping_methods"), client) {}

ShippingMethodRepository::~ShippingMethodRepository() = default;

ShippingMethod ShippingMethodRepository::modelFromJson(const Json& json) const {
  return ShippingMethod::fromJson(json);
}

QCoro::Task<ListResponse<ShippingMethod>> ShippingMethodRepository::list(QString storeId, Json params,
                                                                         std::optional<CancelToken> token) {
  // The base's name is spelled out because this class's own list hides it.
  return ShippingMethodRepositoryBase::list(storeListOptions(storeId, params), std::move(token));
}

}  // namespace quelva
