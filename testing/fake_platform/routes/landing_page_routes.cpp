// The lite orders report of a landing page: that of the product it sells.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"

#include <QDateTime>

namespace fake_platform {

Json liteOrdersReportOfProduct(const Json& product, const Json& orders, const QDateTime& now);

FAKE_PLATFORM_ROUTES(landing_pages) {
  FakePlatform* p = &platform;
  p->addRoute("GET", QStringLiteral("/v1/stores/:storeId/product_landing_pages/:id/analytics/lor"), [p](const Request& r) {
    const Json page = p->record(QStringLiteral("product_landing_pages"), r.param(QStringLiteral("id")));
    if (page.is_null() || page.value("storeId", Json()) != r.param(QStringLiteral("storeId")).toStdString())
      return Reply::notFound();
    const Json product = p->record(QStringLiteral("products"), QString::fromStdString(page.value("productId", std::string())));
    if (product.is_null()) return Reply::json(Json{{"lor", nullptr}});
    return Reply::json(
        liteOrdersReportOfProduct(product, p->collection(QStringLiteral("orders")), QDateTime::currentDateTimeUtc()));
  });
}

}  // namespace fake_platform
