#pragma once
#include "quelva/core/resource_repository.h"
#include "quelva/product_landing_pages/product_landing_page.h"

namespace quelva {

extern template class ModelRepository<ProductLandingPage, ProductLandingPageCreate, ProductLandingPageUpdate>;

// The client's landing pages: the five generic operations over
// "product_landing_pages", a list that passes its parameters on, and the
// page's lite orders report.
class ProductLandingPageRepository final
    : public ResourceRepository<ProductLandingPage, ProductLandingPageCreate, ProductLandingPageUpdate> {
 public:
  explicit ProductLandingPageRepository(HttpClient& client);
  ~ProductLandingPageRepository() override;

  [[nodiscard]] ProductLandingPage modelFromJson(const Json& json) const override;

  // GET "/stores/<store>/product_landing_pages/<page>/analytics/lor", read
  // tolerantly. Announces nothing and converts no error.
  QCoro::Task<LiteOrdersReport> liteOrdersReport(QString pageId, QString storeId,
                                                 std::optional<CancelToken> token = std::nullopt);
};

}  // namespace quelva
