#pragma once
#include "quelva/core/resource_repository.h"
#include "quelva/product_landing_pages/product_landing_page.h"

namespace quelva {

// The client's landing pages: the five generic operations over
// "product_landing_pages", a list that passes its parameters on, and the
// page's lite orders report.
class ProductLandingPageRepository final
    : public ResourceRepository<ProductLandingPage, ProductLandingPageCreate, ProductLandingPageUpdate> {
 public:
  explicit ProductLandingPageRepository(HttpClient& client)
      : ResourceRepository(QStringLiteral("product_landing_pages"), client) {}

  [[nodiscard]] ProductLandingPage modelFromJson(const Json& json) const override {
    return ProductLandingPage::fromJson(json);
  }

  // GET "/stores/<store>/product_landing_pages/<page>/analytics/lor", read
  // tolerantly. Announces nothing and converts no error.
  QCoro::Task<LiteOrdersReport> liteOrdersReport(QString pageId, QString storeId) {
    const QString path = inStorePath(storeId, pageId) + QStringLiteral("/analytics/lor");
    const HttpResponse reply = co_await client().get(path);
    co_return LiteOrdersReport::fromApiResponse(reply.data());
  }
};

}  // namespace quelva
