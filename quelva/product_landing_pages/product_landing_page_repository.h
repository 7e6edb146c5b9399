#pragma once
#include "quelva/core/resource_repository.h"
#include "quelva/product_landing_pages/product_landing_page.h"

namespace quelva {

// The client's landing pages: the five generic operations over
// "product_landing_pages" and a list that passes its parameters on.
class ProductLandingPageRepository final
    : public ResourceRepository<ProductLandingPage, ProductLandingPageCreate, ProductLandingPageUpdate> {
 public:
  explicit ProductLandingPageRepository(HttpClient& client)
      : ResourceRepository(QStringLiteral("product_landing_pages"), client) {}

  [[nodiscard]] ProductLandingPage modelFromJson(const Json& json) const override {
    return ProductLandingPage::fromJson(json);
  }
};

}  // namespace quelva
