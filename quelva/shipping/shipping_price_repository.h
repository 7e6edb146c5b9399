#pragma once
#include "quelva/core/model_repository.h"
#include "quelva/mixins/model_create_mixin.h"
#include "quelva/mixins/model_delete_mixin.h"
#include "quelva/mixins/model_list_mixin.h"
#include "quelva/mixins/model_update_mixin.h"
#include "quelva/shipping/shipping_price.h"

namespace quelva {

extern template class ModelRepository<ShippingPrice, ShippingPriceCreate, ShippingPriceUpdate>;

using ShippingPriceRepositoryBase =
    Compose<ModelRepository<ShippingPrice, ShippingPriceCreate, ShippingPriceUpdate>, ModelCreateMixin,
            ModelListMixin, ModelUpdateMixin, ModelDeleteMixin>;

// The client's shipping price tables over "shipping_prices": the generic
// create, update and delete, a list of one store's tables and a find of its
// own.
class ShippingPriceRepository final : public ShippingPriceRepositoryBase {
 public:
  explicit ShippingPriceRepository(HttpClient& client);
  ~ShippingPriceRepository() override;

  [[nodiscard]] ShippingPrice modelFromJson(const Json& json) const override;

  // GET "/shipping_prices" with "store_id" and then the entries of `params`
  // (one of the same key replaces it, as the order form's "in" adds one);
  // no page or page size.
  QCoro::Task<ListResponse<ShippingPrice>> list(QString storeId, Json params = {},
                                                std::optional<CancelToken> token = std::nullopt);

  // GET "/shipping_prices/id". Unlike the generic find it announces nothing.
  QCoro::Task<ShippingPrice> find(QString id, std::optional<CancelToken> token = std::nullopt);
};

}  // namespace quelva
