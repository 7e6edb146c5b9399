#pragma once
#include "quelva/core/resource_repository.h"
#include "quelva/product_landing_page_templates/product_landing_page_template.h"

namespace quelva {

extern template class ModelRepository<ProductLandingPageTemplate, ProductLandingPageTemplateCreate,
                                      ProductLandingPageTemplateUpdate>;

// The client's landing-page templates over "product_landing_page_templates";
// the template picker lists them with "store_id" set to the open store.
class ProductLandingPageTemplateRepository final
    : public ResourceRepository<ProductLandingPageTemplate, ProductLandingPageTemplateCreate,
                                ProductLandingPageTemplateUpdate> {
 public:
  explicit ProductLandingPageTemplateRepository(HttpClient& client);
  ~ProductLandingPageTemplateRepository() override;

  [[nodiscard]] ProductLandingPageTemplate modelFromJson(const Json& json) const override;
};

}  // namespace quelva
