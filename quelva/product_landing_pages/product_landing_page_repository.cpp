/*
 * Compiles the landing page repository and adds one request of its own, for a page's lite orders
 * report. The generic operations come from the base and build their results through modelFromJson.
 */
#include "quelva/product_landing_pages/product_landing_page_repository.h"

#include "quelva/core/http_client.h"
#include "quelva/core/model_repository_impl.h"

namespace quelva {

template class ModelRepository<ProductLandingPage, ProductLandingPageCreate, ProductLandingPageUpdate>;

// A page's content is a storefront template.
ProductLandingPageRepository::ProductLandingPageRepository(HttpClient& client)
    : ResourceRepository(QStringLiteral("product_landing_pages"), client) {
  // Replies hold whole template documents, whose components nest inside children lists, so they
  // need this depth limit. It is set in the constructor so that it holds from the first request
  // on.
  readRepliesToDepth(Json::kMaxTemplateCarrierNestingDepth);
}

ProductLandingPageRepository::~ProductLandingPageRepository() = default;

ProductLandingPage ProductLandingPageRepository::modelFromJson(const Json& json) const {
  return ProductLandingPage::fromJson(json);
}

// The ids and the token are taken by value: the coroutine can be suspended after the caller's own
// variables are gone, and references to them would dangle.
QCoro::Task<LiteOrdersReport> ProductLandingPageRepository::liteOrdersReport(QString pageId, QString storeId,
                                                                             std::optional<CancelToken> token) {
  const QString path = inStorePath(storeId, pageId) + QStringLiteral("/analytics/lor");
  auto request = client().get(path, {}, std::move(token));
  const HttpResponse reply = co_await std::move(request);
  LiteOrdersReport report = LiteOrdersReport::fromApiResponse(reply.data());
  co_return report;
}

}  // namespace quelva
