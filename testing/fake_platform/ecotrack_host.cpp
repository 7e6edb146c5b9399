#include "testing/fake_platform/ecotrack_host.h"

#include "testing/fake_platform/fake_platform.h"

namespace fake_platform {

void installEcotrackHostRoutes(FakePlatform& host) {
  FakePlatform* p = &host;

  // The fee list of the merchant's account: one row per wilaya, prices as
  // texts the way the carriers write them.
  p->addRoute("GET", QStringLiteral("/api/v1/get/fees"), [p](const Request& r) {
    const std::string token = r.queryValue(QStringLiteral("api_token")).value_or(QString()).toStdString();
    bool known = false;
    for (const Json& account : p->collection(QStringLiteral("ecotrack_accounts")))
      known = known || (!token.empty() && account.value("token", "") == token);
    if (!known) return Reply::json({{"message", "Unauthenticated."}}, 401);
    Json rows = Json::array();
    for (int wilaya = 1; wilaya <= 58; ++wilaya)
      rows.push_back({{"wilaya_id", wilaya}, {"tarif", std::to_string(650 + wilaya)}, {"tarif_stopdesk", 350 + wilaya}});
    return Reply::json({{"livraison", rows}});
  }, Access::Public);
}

}  // namespace fake_platform
