#pragma once
#include "quelva/core/model_repository.h"
#include "quelva/mixins/model_create_mixin.h"
#include "quelva/mixins/model_delete_mixin.h"
#include "quelva/mixins/model_find_mixin.h"
#include "quelva/mixins/model_list_mixin.h"
#include "quelva/mixins/model_update_mixin.h"

namespace quelva {

// A repository with all five operation groups, in the order create, find,
// list, update, delete. The endpoint word is given at construction.
template <typename M, typename C = JsonPayload, typename U = JsonPayload>
using ResourceRepositoryBase = Compose<ModelRepository<M, C, U>, ModelCreateMixin, ModelFindMixin,
                                       ModelListMixin, ModelUpdateMixin, ModelDeleteMixin>;

template <typename M, typename C = JsonPayload, typename U = JsonPayload>
class ResourceRepository : public ResourceRepositoryBase<M, C, U> {
  using Base = ResourceRepositoryBase<M, C, U>;

 public:
  using Base::Base;
};

extern template class ModelRepository<Json, JsonPayload, JsonPayload>;

// Records kept as their JSON object, for resources whose record type is not
// declared.
template <template <typename> class... Mixins>
class JsonRepository : public Compose<ModelRepository<Json>, Mixins...> {
  using Base = Compose<ModelRepository<Json>, Mixins...>;

 public:
  using Base::Base;

  [[nodiscard]] Json modelFromJson(const Json& json) const override {
    return this->requireObject(json, QStringLiteral("A %1 record").arg(this->resource()));
  }
};

}  // namespace quelva
