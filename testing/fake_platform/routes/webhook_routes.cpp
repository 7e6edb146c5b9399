// The platform's test delivery of a store's webhook. The double calls no
// endpoint: an address that contains "fail" stands for an endpoint that
// answers 500, every other one for an endpoint that takes the call.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"
#include "testing/fake_platform/store_access.h"

namespace fake_platform {

FAKE_PLATFORM_ROUTES(webhooks) {
  FakePlatform* p = &platform;
  p->addRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/webhooks/test"), [p](const Request& r) {
    if (auto refused = refuseNonJsonObject(r)) return *refused;
    if (auto refused = refuseStoreAccess(*p, r, r.param(QStringLiteral("storeId")))) return *refused;
    const QString url = textMember(r.json, "url");
    if (url.trimmed().isEmpty())
      return Reply::validation(
          Json::array({violation(QStringLiteral("The url is required"), QStringLiteral("required"), QStringLiteral("url"))}));
    if (url.contains(QStringLiteral("fail")))
      return Reply::json(Json{{"success", false},
                              {"message", "Endpoint answered 500"},
                              {"result", Json{{"status", 500}, {"response_time", 12}}}});
    return Reply::json(
        Json{{"success", true}, {"message", "Delivered"}, {"result", Json{{"status", 200}, {"response_time", 87}}}});
  });
}

}  // namespace fake_platform
