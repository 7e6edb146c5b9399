/*
 * Compiles the template repository: its generic base for the three template types, the resource
 * name it works on, and the step that turns one JSON object into a template.
 */
#include "quelva/product_landing_page_templates/product_landing_page_template_repository.h"

#include "quelva/core/model_repository_impl.h"

namespace quelva {

// Pairs with the extern template declaration in the header; the three type arguments must match
// it.
template class ModelRepository<ProductLandingPageTemplate, ProductLandingPageTemplateCreate,
                               ProductLandingPageTemplateUpdate>;

ProductLandingPageTemplateRepository::ProductLandingPageTemplateRepository(HttpClient& client)
    : ResourceRepository(QStringLiteral("product_landing_page_templates"), client) {}

ProductLandingPageTemplateRepository::~ProductLandingPageTemplateRepository() = default;

ProductLandingPageTemplate ProductLandingPageTemplateRepository::modelFromJson(const Json& json) const {
  return ProductLandingPageTemplate::fromJson(json);
}

}  // namespace quelva
