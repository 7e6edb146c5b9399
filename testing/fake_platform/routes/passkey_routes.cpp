// The signed-in user's passkeys: listed and deleted (registering and signing
// in with one are the ceremonies of passkey_ceremony_routes.cpp).

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"

namespace fake_platform {

namespace {
// Answers the signed-in user's requests to see and remove passkeys, which are kept as records of
// one shared collection and told apart by their userId. Listing copies out three members of the
// caller's records; deleting erases one record in place.
const QString kPasskeys = QStringLiteral("passkeys");
}

FAKE_PLATFORM_ROUTES(passkeys) {
  FakePlatform* p = &platform;
  p->addRoute("GET", QStringLiteral("/v1/passkeys"), [p](const Request& r) {
    const std::string userId = p->authenticatedUser(r).value_or(QString()).toStdString();
    Json out = Json::array();
    if (p->hasCollection(kPasskeys))
      for (const Json& key : p->collection(kPasskeys))
        if (key.value("userId", "") == userId)
          out.push_back(Json{{"id", key.value("id", "")},
                             {"deviceName", key.value("deviceName", Json())},
                             {"createdAt", key.value("createdAt", Json())}});
    return Reply::json(Json{{"passkeys", out}});
  });

  p->addRoute("DELETE", QStringLiteral("/v1/passkeys/:id"), [p](const Request& r) {
    if (!p->hasCollection(kPasskeys)) return Reply::notFound();
    const std::string userId = p->authenticatedUser(r).value_or(QString()).toStdString();
    Json& keys = p->mutableCollection(kPasskeys);
    for (auto it = keys.begin(); it != keys.end(); ++it) {
      // The id alone is not enough: another user's passkey fails the second test, and the caller
      // gets the same not-found reply as for an unknown id.
      if (it->value("id", "") == r.param(QStringLiteral("id")).toStdString() && it->value("userId", "") == userId) {
        // Erasing invalidates the iterator, so the loop must end here.
        keys.erase(it);
        return Reply::noContent();
      }
    }
    return Reply::notFound();
  });
}

}  // namespace fake_platform
