// Ecotrack's delivery record of phone numbers, as the platform relays it for
// a store with an active Ecotrack integration. The double counts the store's
// own orders of each number: completed ones as delivered, cancelled ones as
// failed; numbers without any order are left out of the result.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"
#include "testing/fake_platform/store_access.h"

namespace fake_platform {

FAKE_PLATFORM_ROUTES(ecotrack_scoring) {
  FakePlatform* p = &platform;
  p->addRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/ecotrack/scoring"), [p](const Request& r) {
    const QString storeId = r.param(QStringLiteral("storeId"));
    const Json store = p->record(FakePlatform::kStores, storeId);
    if (auto refused = refuseStoreAccess(*p, r, store)) return *refused;
    if (auto refused = refuseNonJsonObject(r)) return *refused;
    const Json ecotrack = store.value("integrations", Json::object()).value("ecotrack", Json());
    if (!ecotrack.is_object() || !ecotrack.value("active", true))
      return Reply::error(422, QStringLiteral("Ecotrack is not enabled for this store"));
    const Json phones = r.json.value("phones", Json());
    if (!phones.is_array())
      return Reply::validation(Json::array({violation(QStringLiteral("The phones field must be an array"),
                                                      QStringLiteral("array"), QStringLiteral("phones"))}));
    if (phones.size() > 50)
      return Reply::validation(Json::array({violation(QStringLiteral("The phones field must not have more than 50 items"),
                                                      QStringLiteral("maxLength"), QStringLiteral("phones"))}));
    Json result = Json::object();
    for (const Json& phone : phones) {
      if (!phone.is_string()) continue;
      int delivered = 0;
      int failed = 0;
      for (const Json& order : p->collection(QStringLiteral("orders"))) {
        if (order.value("storeId", "") != storeId.toStdString() || order.value("customerPhone", "") != phone) continue;
        if (order.value("status", "") == "completed") ++delivered;
        if (order.value("status", "") == "cancelled") ++failed;
      }
      if (delivered + failed > 0) result[phone.get<std::string>()] = Json{{"delivered", delivered}, {"failed", failed}};
    }
    return Reply::json(Json{{"result", result}});
  });
}

}  // namespace fake_platform
