#pragma once
#include "quelva/categories/category.h"
#include "quelva/core/model_repository.h"
#include "quelva/mixins/model_create_mixin.h"
#include "quelva/mixins/model_delete_mixin.h"
#include "quelva/mixins/model_list_mixin.h"
#include "quelva/mixins/model_update_mixin.h"

namespace quelva {

extern template class ModelRepository<Category, CategoryCreate, CategoryUpdate>;

using CategoryRepositoryBase = Compose<ModelRepository<Category, CategoryCreate, CategoryUpdate>, ModelCreateMixin,
                                       ModelListMixin, ModelUpdateMixin, ModelDeleteMixin>;

// The client's categories over "categories": create, list, update and
// delete; the platform offers no find. The screens list a store's categories
// with "store_id".
class CategoryRepository final : public CategoryRepositoryBase {
 public:
  explicit CategoryRepository(HttpClient& client);
  ~CategoryRepository() override;

  [[nodiscard]] Category modelFromJson(const Json& json) const override;
};

}  // namespace quelva
