/*
 * Holds the single instantiation that the header's extern template refers to, and binds the
 * repository to "categories" and to Category's own JSON reader.
 */
#include "quelva/categories/category_repository.h"

#include "quelva/core/model_repository_impl.h"

namespace quelva {

template class ModelRepository<Category, CategoryCreate, CategoryUpdate>;

CategoryRepository::CategoryRepository(HttpClient& client)
    : CategoryRepositoryBase(QStringLiteral("categories"), client) {}

CategoryRepository::~CategoryRepository() = default;

Category CategoryRepository::modelFromJson(const Json& json) const { return Category::fromJson(json); }

}  // namespace quelva
