/*
 * Installs routes that create and delete parcels, list delivery fees and serve a label, with the
 * host's collections as their only storage. The create, delete and fee handlers first require a
 * JSON object, then match the guid and token in it against the stored accounts, and only then do
 * their work. Created parcels go into the collection that the delete handler searches. Refused
 * credentials and an unknown parcel are answered as ordinary replies whose "success" is false, so
 * a client has to read the body and not just the status.
 */
#include "testing/fake_platform/noest_host.h"

#include "testing/fake_platform/carrier_host_controls.h"
#include "testing/fake_platform/fake_platform.h"

namespace fake_platform {

namespace {

const QString kNoestParcels = QStringLiteral("noest_parcels");

bool noestAccountKnown(const FakePlatform& host, const std::string& guid, const std::string& token) {
  for (const Json& account : host.collection(QStringLiteral("noest_accounts")))
    if (account.value("guid", "") == guid && account.value("token", "") == token) return true;
  return false;
}

// A missing member and one that is not text both come back as "", so callers need just one test
// for "not given".
std::string noestText(const Json& body, const char* key) {
  const auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Like a careless carrier, every answer repeats the credentials it was sent,
// in its message and beside it: a client must keep them out of its logs, its
// error texts and whatever it stores of the reply.
Json noestEcho(const Json& body) { return {{"api_token", noestText(body, "api_token")}}; }

// Noest answers a refused token with 200 and "success" false.
std::optional<Reply> refuseNoestCaller(const FakePlatform& host, const Json& body) {
  // A set result is the refusal to send back; nothing means that the caller may go on.
  if (!noestAccountKnown(host, noestText(body, "user_guid"), noestText(body, "api_token")))
    return Reply::json({{"success", false},
                        {"message", "Token ou GUID invalide (" + noestText(body, "api_token") + ")"},
                        {"request", noestEcho(body)}});
  return std::nullopt;
}

}  // namespace

void installNoestHostRoutes(FakePlatform& host) {
  // The handlers keep this pointer and use it on each request, so the host must outlive its
  // routes.
  FakePlatform* p = &host;

  p->addRoute("POST", QStringLiteral("/api/public/create/order"), [p](const Request& r) {
    if (!r.jsonValid || !r.json.is_object()) return Reply::error(400, QStringLiteral("JSON expected"));
    if (auto refused = refuseNoestCaller(*p, r.json)) return *refused;
    // Errors are gathered for all fields before answering, so one 422 reply names each bad field
    // at once.
    Json errors = Json::object();
    // A value of the wrong type counts as missing: a phone sent as a number is reported just like
    // an empty one.
    for (const char* required : {"client", "phone", "adresse", "commune", "produit"})
      if (noestText(r.json, required).empty()) errors[required] = Json::array({std::string("Le champ est obligatoire.")});
    if (!r.json.value("wilaya_id", Json()).is_number_integer()) errors["wilaya_id"] = Json::array({"Wilaya invalide."});
    // Noest takes the weight in whole kilograms only.
    if (!r.json.value("poids", Json()).is_number_integer()) errors["poids"] = Json::array({"Le poids doit être un entier."});
    if (!errors.empty())
      return Reply::json({{"message", "Données invalides"}, {"errors", errors}, {"request", noestEcho(r.json)}}, 422);
    // The number follows from how many parcels are stored: with none, count is 1 and the tracking
    // number is NST100001.
    const int count = int(p->collection(kNoestParcels).size()) + 1;
    const std::string tracking = "NST" + std::to_string(100000 + count);
    Json body = r.json;
    // The token is dropped from the copy that is stored, while the reply below still echoes it
    // from the untouched request.
    body.erase("api_token");
    p->putRecord(kNoestParcels, {{"tracking", tracking}, {"reference", r.json.value("reference", Json())}, {"body", body}});
    // The parcel is stored before this call, so it stays in the collection whatever reply comes
    // out. Refusals and validation errors have returned earlier and do not pass through here.
    return controlledCarrierReply(
        *p, QStringLiteral("noest"), Reply::json({{"success", true}, {"tracking", tracking}, {"request", noestEcho(r.json)}}, 201));
  }, Access::Public);

  p->addRoute("POST", QStringLiteral("/api/public/delete/order"), [p](const Request& r) {
    if (!r.jsonValid || !r.json.is_object()) return Reply::error(400, QStringLiteral("JSON expected"));
    if (auto refused = refuseNoestCaller(*p, r.json)) return *refused;
    Json& parcels = p->mutableCollection(kNoestParcels);
    for (auto it = parcels.begin(); it != parcels.end(); ++it)
      if ((*it)["tracking"] == noestText(r.json, "tracking")) {
        // Erasing invalidates the iterator, so the handler returns at once instead of going on
        // with the loop.
        parcels.erase(it);
        return Reply::json({{"success", true}, {"request", noestEcho(r.json)}});
      }
    return Reply::json({{"success", false},
                        {"message", "Colis introuvable pour " + noestText(r.json, "api_token")},
                        {"request", noestEcho(r.json)}});
  }, Access::Public);

  // The fee list: a GET that carries its credentials in a JSON body.
  p->addRoute("GET", QStringLiteral("/api/public/fees"), [p](const Request& r) {
    // Lower-casing and matching only the start accepts "Application/JSON; charset=utf-8" too.
    if (!r.header("Content-Type").toLower().startsWith("application/json") || !r.jsonValid || !r.json.is_object())
      return Reply::error(400, QStringLiteral("JSON expected"));
    if (auto refused = refuseNoestCaller(*p, r.json)) return *refused;
    Json delivery = Json::object();
    // The two prices differ in type on purpose of the data shape: for 16, "tarif" is the text
    // "716" and "tarif_stopdesk" the number 416, so a client must read both forms.
    for (int wilaya = 1; wilaya <= 58; ++wilaya)
      delivery[std::to_string(wilaya)] = {{"tarif", std::to_string(700 + wilaya)}, {"tarif_stopdesk", 400 + wilaya}};
    return Reply::json({{"tarifs", {{"delivery", delivery}}}});
  }, Access::Public);

  p->addRoute("GET", QStringLiteral("/api/public/get/order/label"), [](const Request& r) {
    // Only the presence of a tracking number matters; the label is the same fixed text for each
    // one.
    if (!r.queryValue(QStringLiteral("tracking"))) return Reply::error(400, QStringLiteral("tracking expected"));
    Reply reply;
    reply.headers << qMakePair(QByteArray("Content-Type"), QByteArray("application/pdf"));
    reply.body = "%PDF-1.4\n%label\n";
    return reply;
  }, Access::Public);
}

}  // namespace fake_platform
