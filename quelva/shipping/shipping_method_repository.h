#pragma once
#include "quelva/core/model_repository.h"
#include "quelva/mixins/model_create_mixin.h"
#include "quelva/mixins/model_delete_mixin.h"
#include "quelva/mixins/model_find_mixin.h"
#include "quelva/mixins/model_list_mixin.h"
#include "quelva/mixins/model_update_mixin.h"
#include "quelva/shipping/shipping_method.h"

namespace quelva {

extern template class ModelRepository<ShippingMethod, ShippingMethodCreate, ShippingMethodUpdate>;

using ShippingMethodRepositoryBase =
    Compose<ModelRepository<ShippingMethod, ShippingMethodCreate, ShippingMethodUpdate>, ModelCreateMixin,
            ModelFindMixin, ModelListMixin, ModelUpdateMixin, ModelDeleteMixin>;

// The client's shipping methods over "shipping_methods": the generic create,
// find, update and delete, and a list of one store's methods.
class ShippingMethodRepository final : public ShippingMethodRepositoryBase {
 public:
  explicit ShippingMethodRepository(HttpClient& client);
  ~ShippingMethodRepository() override;

  [[nodiscard]] ShippingMethod modelFromJson(const Json& json) const override;

  // GET "/shipping_methods" with "store_id" and then the entries of `params`
  // (one of the same key replaces it); no page or page size.
  QCoro::Task<ListResponse<ShippingMethod>> list(QString storeId, Json params = {},
                                                 std::optional<CancelToken> token = std::nullopt);
};

}  // namespace quelva
