// The store update as the platform checks it: only the owner or a member may
// change a store, the body is a JSON object, and "integrations", when sent,
// is an object that replaces the stored one whole. A slug is the store's
// address on the storefront host: one that another store holds is refused
// with a 422 on "slug".

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/http_message.h"
#include "testing/fake_platform/route_registry.h"
#include "testing/fake_platform/store_access.h"

namespace fake_platform {

FAKE_PLATFORM_ROUTES(store_update) {
  FakePlatform* p = &platform;
  p->addRoute("PUT", QStringLiteral("/v1/stores/:storeId"), [p](const Request& r) {
    const QString id = r.param(QStringLiteral("storeId"));
    if (auto refused = refuseNonJsonObject(r)) return *refused;
    if (auto refused = refuseStoreAccess(*p, r, id)) return *refused;
    if (r.json.contains("integrations") && !r.json["integrations"].is_object())
      return Reply::error(400, QStringLiteral("integrations must be an object"));
    if (r.json.contains("slug") && r.json["slug"].is_string()) {
      for (const Json& other : p->collection(FakePlatform::kStores))
        if (other.value("id", "") != id.toStdString() && other.value("slug", Json()) == r.json["slug"])
          return Reply::validation(Json::array(
              {violation(QStringLiteral("This subdomain is already taken"), QStringLiteral("unique"), QStringLiteral("slug"))}));
    }
    Json found = p->record(FakePlatform::kStores, id);
    for (auto it = r.json.begin(); it != r.json.end(); ++it) {
      if (it.key() == "id" || it.key() == "createdAt" || it.key() == "userId") continue;
      found[it.key()] = it.value();
    }
    found["updatedAt"] = FakePlatform::nowText().toStdString();
    return Reply::json(p->putRecord(FakePlatform::kStores, std::move(found)));
  });
}

}  // namespace fake_platform
