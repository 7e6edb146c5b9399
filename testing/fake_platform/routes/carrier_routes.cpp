// The store-scoped carrier endpoints that the platform forwards to the
// carriers: sends (single and bulk, with partial failures and 422 refusals
// in each carrier's shape), deletions, labels, fees, statistics and sync.
// Zimou Express answers in its own shapes.
// Every parcel created is kept in the "carrier_parcels" collection
// {id, carrier, storeId, reference, tracking, body} so tests can count them;
// a test may change or hold the answers of the sends that create parcels
// (carrier_host_controls.h).
// A parcel without a phone is refused, as the carriers refuse it.

#include "testing/fake_platform/carrier_host_controls.h"
#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"
#include "testing/fake_platform/store_access.h"

#include <cstdlib>

namespace fake_platform {

namespace {

// The parcels of all the carriers share this one collection. Only the "carrier" field keeps them
// apart, so code that lists or deletes parcels must compare it.
const QString kCarrierParcels = QStringLiteral("carrier_parcels");

// Gives empty text when the key is missing, when its value is not a string, and when "object" is
// not a JSON object at all, since find() then returns end(). Callers rely on this to treat odd
// input as a missing field: a phone sent as the number 555 counts as no phone.
std::string carrierText(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Stores a parcel and gives back its record.
Json createCarrierParcel(FakePlatform& p, const QString& carrier, const Request& r, const std::string& reference,
                         const Json& body) {
  // The number is taken before the parcel is stored and counts the parcels of all carriers
  // together. With an empty collection, an Ecotrack send followed by a Yalidine send gives
  // ECO-00001 and YAL-00002.
  const int count = int(p.collection(kCarrierParcels).size()) + 1;
  Json parcel = Json::object();
  parcel["carrier"] = carrier.toStdString();
  parcel["storeId"] = r.param(QStringLiteral("storeId")).toStdString();
  parcel["reference"] = reference;
  // The prefix is the first three letters of the carrier's route name in capitals, so "zrexpress"
  // gives ZRE and "maystroDelivery" gives MAY. The number is padded with zeros to five digits.
  parcel["tracking"] = (carrier.left(3).toUpper() + QStringLiteral("-%1").arg(count, 5, 10, QLatin1Char('0'))).toStdString();
  parcel["body"] = body;
  // No "id" is set above; callers that need one must read it from the record returned here, not
  // from the body they passed in.
  return p.putRecord(kCarrierParcels, parcel);
}

// Removes the first parcel of this carrier that matches and tells whether there was one. The key
// may be the tracking or the record's id, because some routes delete by tracking while ZR Express
// and Maystro clients send back the id they got from the send.
bool removeCarrierParcel(FakePlatform& p, const QString& carrier, const std::string& key) {
  Json& parcels = p.mutableCollection(kCarrierParcels);
  for (auto it = parcels.begin(); it != parcels.end(); ++it) {
    if ((*it)["carrier"] != carrier.toStdString()) continue;
    if ((*it)["tracking"] == key || (*it)["id"] == key) {
      // Erasing invalidates the iterator, so the function must return at once and not go on with
      // the loop.
      parcels.erase(it);
      return true;
    }
  }
  return false;
}

// The store check and the JSON body check of every carrier route.
std::optional<Reply> refuseCarrierRequest(const FakePlatform& p, const Request& r, bool needsBody) {
  // The body is checked before the store, so a request wrong in both ways gets the body's refusal.
  // An empty optional means that the route may go on. Routes that later call value() on the body
  // need this check, since value() throws on anything but a JSON object.
  if (needsBody)
    if (auto refused = refuseNonJsonObject(r)) return refused;
  return refuseStoreAccess(p, r, r.param(QStringLiteral("storeId")));
}

// One field is at fault, and its messages are a list even when there is just one: the field
// "telephone" gives "errors": {"telephone": ["The telephone field is required."]}. Json::array is
// spelled out so that the single message becomes a list and not plain text.
Json laravelRefusal(const std::string& field, const std::string& message) {
  return Json{{"message", "The given data was invalid."}, {"errors", {{field, Json::array({message})}}}};
}

// Sorts the trackings into files and failures by their form alone; the stored parcels are not
// consulted, so an unknown but non-empty tracking still gets a file address.
Json labelBody(const FakePlatform& p, const Json& trackings) {
  Json files = Json::array();
  Json failed = Json::array();
  for (const Json& tracking : trackings) {
    if (!tracking.is_string() || tracking.get<std::string>().empty()) {
      // The faulty value goes back as it came, whatever its type, so the caller can tell which
      // entry failed.
      failed.push_back(tracking);
      continue;
    }
    files.push_back({{"trackingNumber", tracking},
                     {"fileUrl", p.hostUrl().toStdString() + "/labels/" + tracking.get<std::string>() + ".pdf"}});
  }
  return Json{{"parcelLabelFiles", files}, {"failedTrackingNumbers", failed}};
}

// One row for each of the 58 wilayas, found by position: row 0 is wilaya 1. The prices run from
// [301, 501] to [358, 558], so no two rows are alike and a reader that is off by one row shows up
// in a test.
Json sampleFeeRows() {
  Json rows = Json::array();
  for (int wilaya = 1; wilaya <= 58; ++wilaya) rows.push_back(Json::array({300 + wilaya, 500 + wilaya}));
  return rows;
}

// The handlers here and in the other install functions keep the plain pointer "p", so the platform
// object must outlive the routes added to it.
void installEcotrackRoutes(FakePlatform* p) {
  const QString base = QStringLiteral("/v1/stores/:storeId/integrations/ecotrack");

  p->addRoute("POST", base + QStringLiteral("/send"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, true)) return *refused;
    // A refusal leaves before anything is stored, so refused sends do not add to the parcel count.
    // It also goes past controlledCarrierReply, so a test's control does not touch it here.
    if (carrierText(r.json, "telephone").empty())
      return Reply::json(laravelRefusal("telephone", "The telephone field is required."), 422);
    const Json parcel = createCarrierParcel(*p, QStringLiteral("ecotrack"), r, carrierText(r.json, "reference"), r.json);
    // The parcel is already stored when the answer is handed over. A test that changes or holds
    // the answer can therefore still find the parcel, as when a carrier accepts a send but the
    // client does not learn of it.
    return controlledCarrierReply(*p, QStringLiteral("ecotrack"),
                                  Reply::json({{"success", true}, {"tracking", parcel["tracking"]}}, 201));
  });

  p->addRoute("POST", base + QStringLiteral("/sendMany"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, true)) return *refused;
    Json created = Json::array();
    Json failed = Json::array();
    // The list is a temporary returned by value(), and the range-for keeps it alive for the whole
    // loop. A body without "orders" gives an empty list and so an answer with nothing created and
    // nothing failed.
    for (const Json& order : r.json.value("orders", Json::array())) {
      const std::string reference = carrierText(order, "reference");
      // An entry that is not an object also ends up here, with an empty reference, because
      // carrierText gives empty text for it.
      if (carrierText(order, "telephone").empty()) {
        failed.push_back({{"reference", reference},
                          {"message", "Numéro de téléphone invalide"},
                          {"fields", {{"telephone", Json::array({"The telephone field is required."})}}}});
        continue;
      }
      const Json parcel = createCarrierParcel(*p, QStringLiteral("ecotrack"), r, reference, order);
      created.push_back({{"reference", reference}, {"tracking", parcel["tracking"]}});
    }
    // "success" stays true even when each order was refused, so a client must read "failed" to
    // learn about single orders. "skipped" is there for the shape and stays empty.
    return controlledCarrierReply(
        *p, QStringLiteral("ecotrack"),
        Reply::json({{"success", true}, {"data", {{"created", created}, {"failed", failed}, {"skipped", Json::array()}}}}));
  });

  // Scores come from the "ecotrack_scores" collection {phone, delivered, failed}.
  p->addRoute("POST", base + QStringLiteral("/scoring"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, true)) return *refused;
    // The default is null and not an empty list, so that a missing "phones" fails the array check
    // below. An empty list that was really sent passes and gives an empty result.
    const Json phones = r.json.value("phones", Json());
    if (!phones.is_array())
      return Reply::validation(Json::array({violation(QStringLiteral("The phones field must be an array"),
                                                      QStringLiteral("array"), QStringLiteral("phones"))}));
    // Exactly 50 phones are accepted and 51 are refused. The refusals of this route use the
    // platform's validation answer, not the Laravel shape of the sends.
    if (phones.size() > 50)
      return Reply::validation(Json::array({violation(QStringLiteral("The phones field must not have more than 50 items"),
                                                      QStringLiteral("maxLength"), QStringLiteral("phones"))}));
    // A number's record is the carrier's own when the double holds one, else
    // what the store's orders of that number tell (completed ones delivered,
    // cancelled ones failed); a number nobody knows gets null.
    const std::string storeId = r.param(QStringLiteral("storeId")).toStdString();
    // The result is keyed by phone, so a number listed twice gives one entry.
    Json result = Json::object();
    for (const Json& phone : phones) {
      // An entry that is not text cannot be a key, so it is left out of the result without an
      // error.
      if (!phone.is_string()) continue;
      // Null marks that no score record was found yet. A record with 0 delivered and 0 failed
      // still fills the answer and so keeps the orders from being counted.
      Json answer = nullptr;
      // The loop does not stop at a match, so with several records for one phone the last one
      // wins.
      for (const Json& score : p->collection(QStringLiteral("ecotrack_scores")))
        if (score.value("phone", "") == phone.get<std::string>())
          answer = {{"delivered", score.value("delivered", 0)}, {"failed", score.value("failed", 0)}};
      if (answer.is_null()) {
        int delivered = 0;
        int failed = 0;
        for (const Json& order : p->collection(QStringLiteral("orders"))) {
          // Phones are compared as exact text, so the same number written in another form does not
          // match. Orders of other stores are passed over.
          if (order.value("storeId", "") != storeId || order.value("customerPhone", "") != phone.get<std::string>()) continue;
          if (order.value("status", "") == "completed") ++delivered;
          if (order.value("status", "") == "cancelled") ++failed;
        }
        // Orders in other states do not count. Two completed, one cancelled and one pending order
        // give 2 delivered and 1 failed; a lone pending order leaves the answer null, the same as
        // an unknown number.
        if (delivered + failed > 0) answer = {{"delivered", delivered}, {"failed", failed}};
      }
      result[phone.get<std::string>()] = answer;
    }
    return Reply::json({{"result", result}});
  });

  p->addRoute("GET", base + QStringLiteral("/statistics"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, false)) return *refused;
    // Fixed figures, not tied to the stored parcels. The second wilaya has no "wilaya_name", so a
    // reader must cope without it. The global total is the sum of its parts: 7 + 120 + 14 = 141.
    return Reply::json({{"top_wilaya",
                         Json::array({{{"wilaya_id", 16}, {"total", 40}, {"retours", 4}, {"livred", 30},
                                       {"wilaya_name", "Alger"}},
                                      {{"wilaya_id", 31}, {"total", 12}, {"retours", 2}, {"livred", 9}}})},
                        {"today_act", {{"expedie", 5}, {"delivered", 3}, {"returned", 1}, {"suspended", 0}}},
                        {"global", {{"enTraitement", 7}, {"livred", 120}, {"retours", 14}, {"total", 141}}}});
  });

  p->addRoute("GET", base + QStringLiteral("/finance"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, false)) return *refused;
    // The token comes in the query, not in a body. value_or makes a missing token and an empty one
    // the same case.
    if (r.queryValue(QStringLiteral("api_token")).value_or(QString()).isEmpty())
      return Reply::json(laravelRefusal("api_token", "The api token field is required."), 422);
    // In each group the net amount is the amounts less the fees: 12000 - 1200 = 10800, 50000 -
    // 5000 = 45000 and 8000 - 800 = 7200. Keep this when changing a figure, or tests that add them
    // up will disagree.
    return Reply::json({{"success", true},
                        {"amounts_not_encaissed", 12000.0}, {"fees_not_encaissed", 1200.0}, {"not_encaissed", 10800.0},
                        {"amounts_encaissed", 50000.0}, {"fees_encaissed", 5000.0}, {"encaissed", 45000.0},
                        {"amounts_payment_ready", 8000.0}, {"fees_payment_ready", 800.0}, {"payment_ready", 7200.0}});
  });

  p->addRoute("DELETE", base + QStringLiteral("/orders/:tracking"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, false)) return *refused;
    // The path part is matched against the tracking or the record's id. When nothing matches, the
    // answer is not found and the collection is unchanged.
    if (!removeCarrierParcel(*p, QStringLiteral("ecotrack"), r.param(QStringLiteral("tracking")).toStdString()))
      return Reply::notFound();
    return Reply::json({{"success", true}});
  });

  p->addRoute("POST", base + QStringLiteral("/orders/deleteMany"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, true)) return *refused;
    Json results = Json::array();
    int succeeded = 0;
    // Each tracking is tried on its own and one failure does not stop the rest. When a parcel's
    // tracking is listed twice, the first entry removes it and the second finds nothing: total 2,
    // succeeded 1, failed 1.
    for (const Json& tracking : r.json.value("trackings", Json::array())) {
      const bool removed = tracking.is_string() && removeCarrierParcel(*p, QStringLiteral("ecotrack"), tracking.get<std::string>());
      succeeded += removed ? 1 : 0;
      // One result is added per entry, in the order of the request and with the entry as sent, so
      // "failed" can be worked out from the size of this list.
      results.push_back({{"tracking", tracking}, {"success", removed}});
    }
    return Reply::json({{"results", results},
                        {"summary", {{"total", results.size()}, {"succeeded", succeeded},
                                     {"failed", int(results.size()) - succeeded}}}});
  });

  p->addRoute("GET", base + QStringLiteral("/orders/:tracking/label"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, false)) return *refused;
    // The address is built from the path alone; no parcel is looked up and no file is made here.
    return Reply::json({{"url", p->hostUrl().toStdString() + "/labels/" +
                                    r.param(QStringLiteral("tracking")).toStdString() + ".pdf"}});
  });

  // One document of the labels of many parcels, by tracking.
  p->addRoute("POST", base + QStringLiteral("/labels"), [p](const Request& r) {
    // The content type is tested first, so a wrong type gets 415 whatever the body or the store.
    // startsWith lets a charset after the type through.
    if (!r.header("Content-Type").startsWith("application/json"))
      return Reply::error(415, QStringLiteral("The body must be JSON"));
    if (auto refused = refuseCarrierRequest(*p, r, true)) return *refused;
    const Json trackings = r.json.value("trackings", Json());
    // A missing list, a value of another type and an empty list all get the same 422.
    if (!trackings.is_array() || trackings.empty())
      return Reply::json(laravelRefusal("trackings", "The trackings field is required."), 422);
    std::string joined;
    for (const Json& tracking : trackings) {
      // One bad entry refuses the whole request, since the answer is a single document. This
      // differs from labelBody, which reports bad entries one by one.
      if (!tracking.is_string() || tracking.get<std::string>().empty())
        return Reply::json(laravelRefusal("trackings", "Every tracking must be a text."), 422);
      // The underscore goes in front of each tracking but the first: ECO-00001 and ECO-00004 give
      // merged-ECO-00001_ECO-00004.pdf. The name lets a test see which labels were asked for, and
      // in which order.
      joined += (joined.empty() ? "" : "_") + tracking.get<std::string>();
    }
    return Reply::json({{"url", p->hostUrl().toStdString() + "/labels/merged-" + joined + ".pdf"}});
  });

  // The parcels of the store, paged by "page" (20 a page), for the status sync.
  p->addRoute("GET", base + QStringLiteral("/orders"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, false)) return *refused;
    if (r.queryValue(QStringLiteral("api_token")).value_or(QString()).isEmpty())
      return Reply::json(laravelRefusal("api_token", "The api token field is required."), 422);
    // All the store's parcels are gathered before the page is cut, because "last_page" needs the
    // full count. A parcel is stored without a "status", so it reads "en_preparation" until a test
    // puts one on its record.
    Json all = Json::array();
    for (const Json& parcel : p->collection(kCarrierParcels))
      if (parcel["carrier"] == "ecotrack" && parcel["storeId"] == r.param(QStringLiteral("storeId")).toStdString())
        all.push_back({{"tracking", parcel["tracking"]},
                       {"reference", parcel["reference"]},
                       {"phone", parcel["body"].value("telephone", "")},
                       {"status", parcel.value("status", "en_preparation")}});
    const int page = r.queryValue(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt();
    const int perPage = 20;
    // Division rounded up: 41 parcels give (41 + 19) / 20 = 3 pages. No parcels would give 0,
    // which is raised to 1 so that the first page exists.
    const int lastPage = std::max(1, int((all.size() + perPage - 1) / perPage));
    Json data = Json::array();
    // Page 3 of 41 parcels runs from index 40 to 40. A page past the last starts beyond the end,
    // so the loop does not run and "data" is empty.
    for (int i = (page - 1) * perPage; i < std::min<int>(int(all.size()), page * perPage); ++i) data.push_back(all[i]);
    return Reply::json({{"data", data}, {"current_page", page}, {"last_page", lastPage}});
  });

  p->addRoute("GET", base + QStringLiteral("/fees"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, false)) return *refused;
    // This route reads "token", while the finance and order lists read "api_token".
    if (r.queryValue(QStringLiteral("token")).value_or(QString()).isEmpty())
      return Reply::json(laravelRefusal("token", "The token field is required."), 422);
    return Reply::json(sampleFeeRows());
  });

  p->addRoute("POST", base + QStringLiteral("/sync"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, true)) return *refused;
    // A fixed summary in which the fetched parcels are the updated and the skipped ones: 3 = 2 +
    // 1. No parcel is changed; only "syncedAt" differs from call to call.
    return Reply::json({{"success", true}, {"message", "Synchronisation terminée"}, {"syncId", "sync_0001"},
                        {"totalFetched", 3}, {"totalUpdated", 2}, {"totalSkipped", 1},
                        {"syncedAt", FakePlatform::nowText().toStdString()}, {"errors", Json::array()}});
  });
}

void installYalidineRoutes(FakePlatform* p) {
  const QString base = QStringLiteral("/v1/stores/:storeId/integrations/yalidine");

  // One parcel in a list; the reply is keyed by the order id.
  p->addRoute("POST", base + QStringLiteral("/send"), [p](const Request& r) {
    // The body of this send is a list, so the shared check, which asks for a JSON object, does not
    // fit. The store is checked directly, and here it comes before the body.
    if (auto refused = refuseStoreAccess(*p, r, r.param(QStringLiteral("storeId")))) return *refused;
    // Exactly one parcel is accepted; an empty list or a list of two gets 400. jsonValid is tested
    // first, so the body is looked at only if it could be parsed.
    if (!r.jsonValid || !r.json.is_array() || r.json.size() != 1) return Reply::error(400, QStringLiteral("Expected one parcel"));
    const Json& parcel = r.json[0];
    if (carrierText(parcel, "contact_phone").empty())
      return Reply::json(laravelRefusal("contact_phone", "The contact phone field is required."), 422);
    const Json stored = createCarrierParcel(*p, QStringLiteral("yalidine"), r, carrierText(parcel, "order_id"), parcel);
    Json answer = {{"success", true}, {"order_id", parcel["order_id"]}, {"tracking", stored["tracking"]},
                   {"label", p->hostUrl().toStdString() + "/labels/" + stored["tracking"].get<std::string>() + ".pdf"},
                   {"import_id", 1}};
    // The order id is itself the key of the answer: a send for "A7" is answered with {"A7":
    // {"success": true, ...}}. A client must look its own id up and not expect a fixed field.
    return controlledCarrierReply(*p, QStringLiteral("yalidine"), Reply::json({{carrierText(parcel, "order_id"), answer}}));
  });

  p->addRoute("POST", base + QStringLiteral("/sendMany"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, true)) return *refused;
    Json created = Json::array();
    Json failed = Json::array();
    // Counts only the parcels created in this request. Of three parcels with the second refused,
    // the first gets 1 and the third gets 2; the next request starts at 1 again.
    int importId = 0;
    for (const Json& parcel : r.json.value("parcels", Json::array())) {
      if (carrierText(parcel, "contact_phone").empty()) {
        failed.push_back({{"order_id", parcel.value("order_id", Json())}, {"error", "Invalid contact phone"}});
        continue;
      }
      const Json stored = createCarrierParcel(*p, QStringLiteral("yalidine"), r, carrierText(parcel, "order_id"), parcel);
      created.push_back({{"order_id", parcel["order_id"]}, {"tracking", stored["tracking"]}, {"import_id", ++importId},
                         {"label", p->hostUrl().toStdString() + "/labels/" + stored["tracking"].get<std::string>() + ".pdf"}});
    }
    // The summary is worked out from the two lists, so it agrees with them: two created and one
    // failed give a total of 3.
    return controlledCarrierReply(*p, QStringLiteral("yalidine"),
                                  Reply::json({{"success", true},
                                               {"data", {{"created", created}, {"failed", failed}}},
                                               {"summary", {{"total", created.size() + failed.size()},
                                                            {"created", created.size()},
                                                            {"failed", failed.size()}}}}));
  });

  p->addRoute("DELETE", base + QStringLiteral("/orders/:tracking"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, false)) return *refused;
    if (!removeCarrierParcel(*p, QStringLiteral("yalidine"), r.param(QStringLiteral("tracking")).toStdString()))
      return Reply::notFound();
    // Here "deleted" is a boolean, while ZR Express and Maystro put a count under the same name.
    return Reply::json({{"deleted", true}});
  });
}

// ZR Express and Maystro share their shapes: parcels {"externalId", "customer"
// {"phone"}, ...}, deletion by {"parcelIds"}, labels by {"trackingNumbers"}.
void installParcelCarrierRoutes(FakePlatform* p, const QString& carrier, const char* idKey) {
  // The carrier's name is both the path part and the value stored in the parcel's "carrier" field,
  // so a change of its spelling moves the routes and the records together.
  const QString base = QStringLiteral("/v1/stores/:storeId/integrations/") + carrier;
  // This flag covers the differences between the two carriers: where the phone is found, how a
  // faulty batch is refused, and whether the batch label route exists.
  const bool zr = carrier == QLatin1String("zrexpress");
  const std::string id(idKey);

  // ZR Express nests the phone one level deeper: {"customer": {"phone": {"number1": "..."}}}
  // against {"customer": {"phone": "..."}}. A plain text phone sent to ZR Express therefore reads
  // as missing. The handlers take a copy of this lambda, since it is gone once the install
  // function returns.
  auto phoneOf = [zr](const Json& parcel) {
    const Json customer = parcel.value("customer", Json::object());
    if (zr) return carrierText(customer.value("phone", Json::object()), "number1");
    return carrierText(customer, "phone");
  };

  p->addRoute("POST", base + QStringLiteral("/send"), [p, carrier, phoneOf, id, zr](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, true)) return *refused;
    if (phoneOf(r.json).empty())
      return Reply::json(laravelRefusal(zr ? "customer.phone.number1" : "customer.phone", "The phone is required."), 422);
    const Json stored = createCarrierParcel(*p, carrier, r, carrierText(r.json, "externalId"), r.json);
    // The record's id goes out under the key the carrier uses, "parcelId" or "orderId". A client
    // can send it back in "parcelIds" to delete the parcel, as removeCarrierParcel accepts the id
    // too.
    return controlledCarrierReply(*p, carrier,
                                  Reply::json({{id, stored["id"]},
                                               {"trackingNumber", stored["tracking"]},
                                               {"externalId", r.json.value("externalId", Json())}},
                                              201));
  });

  p->addRoute("POST", base + QStringLiteral("/sendMany"), [p, carrier, phoneOf, id, zr](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, true)) return *refused;
    const Json parcels = r.json.value("parcels", Json::array());
    // ZR Express refuses the whole batch with field keys naming the parcel.
    if (zr) {
      // All the parcels are checked before the first is stored, so one bad parcel means that none
      // is created. The index counts from 0: if the second of three lacks a phone, the key is
      // parcels.1.customer.phone.number1. All the faulty parcels are named in one answer.
      Json errors = Json::object();
      for (size_t i = 0; i < parcels.size(); ++i)
        if (phoneOf(parcels[i]).empty())
          errors["parcels." + std::to_string(i) + ".customer.phone.number1"] = Json::array({"The phone is required."});
      if (!errors.empty()) return Reply::json({{"message", "The given data was invalid."}, {"errors", errors}}, 422);
    }
    Json created = Json::array();
    Json failed = Json::array();
    for (const Json& parcel : parcels) {
      const std::string reference = carrierText(parcel, "externalId");
      // Only Maystro parcels get into this branch, because a ZR Express batch with a missing phone
      // has already been refused as a whole.
      if (phoneOf(parcel).empty()) {
        failed.push_back({{"reference", reference}, {"externalId", reference}, {"error", "Invalid phone"},
                          {"message", "Invalid phone"}});
        continue;
      }
      const Json stored = createCarrierParcel(*p, carrier, r, reference, parcel);
      // The same value goes out as "reference" and "externalId", and the id is stored under the
      // carrier's own key as in the single send.
      created.push_back({{"reference", reference}, {"externalId", reference}, {id, stored["id"]},
                         {"trackingNumber", stored["tracking"]}});
    }
    return controlledCarrierReply(
        *p, carrier, Reply::json({{"data", {{"created", created}, {"failed", failed}, {"skipped", Json::array()}}}}));
  });

  p->addRoute("DELETE", base + QStringLiteral("/orders"), [p, carrier](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, true)) return *refused;
    int removed = 0;
    // Entries that are not text or match no parcel of this carrier are passed over, so a partly
    // known list still succeeds: three ids with one unknown give "deleted": 2.
    for (const Json& parcelId : r.json.value("parcelIds", Json::array()))
      if (parcelId.is_string() && removeCarrierParcel(*p, carrier, parcelId.get<std::string>())) ++removed;
    // Not found is answered only when nothing at all was removed, which includes an empty or
    // missing list.
    if (removed == 0) return Reply::notFound();
    return Reply::json({{"deleted", removed}});
  });

  p->addRoute("POST", base + QStringLiteral("/labelIndividual"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, true)) return *refused;
    // A body without "trackingNumbers" is not refused; it gives two empty lists.
    return Reply::json(labelBody(*p, r.json.value("trackingNumbers", Json::array())));
  });

  // Only ZR Express has this route. The file address is the same whatever the body lists, and no
  // tracking is reported as failed.
  if (zr)
    p->addRoute("POST", base + QStringLiteral("/labels"), [p](const Request& r) {
      if (auto refused = refuseCarrierRequest(*p, r, true)) return *refused;
      return Reply::json({{"fileUrl", p->hostUrl().toStdString() + "/labels/batch.pdf"},
                          {"failedTrackingNumbers", Json::array()}});
    });
}

// Zimou Express in its own shapes: wilayas {"id", "name"} from the platform's
// states, communes {"id", "name", "wilaya_id", "zip_code", "wilaya"} from its
// cities (id: the wilaya's number times 1000 plus the commune's place), and
// parcels {"tracking_code", "order_id"}.
Json zimouWilayaOf(const Json& state) {
  // The platform keeps the code as text while Zimou's id is a number, so "05" becomes 5. atoi
  // gives 0 when the code is missing or does not start with a number.
  const std::string code = carrierText(state, "code");
  return Json{{"id", std::atoi(code.c_str())}, {"name", carrierText(state, "name")}};
}

// Unlike laravelRefusal, the field's own message also stands at the top level in place of the
// general sentence.
Json zimouRefusal(const std::string& field, const std::string& message) {
  return Json{{"message", message}, {"errors", {{field, Json::array({message})}}}};
}

void installZimouRoutes(FakePlatform* p) {
  const QString base = QStringLiteral("/v1/stores/:storeId/integrations/zimou");
  p->addRoute("GET", base + QStringLiteral("/states"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, false)) return *refused;
    Json wilayas = Json::array();
    for (const Json& state : p->collection(QStringLiteral("states")))
      if (carrierText(state, "countryCode") == "DZ") wilayas.push_back(zimouWilayaOf(state));
    return Reply::json({{"data", wilayas}});
  });
  p->addRoute("GET", base + QStringLiteral("/cities"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, false)) return *refused;
    bool ok = false;
    // A missing, empty or non-numeric "wilayaId" leaves ok false, so all three get the 422.
    // Testing for 0 instead could not tell a real 0 from a failed conversion.
    const int wilaya = r.queryValue(QStringLiteral("wilayaId")).value_or(QString()).toInt(&ok);
    if (!ok) return Reply::json(zimouRefusal("wilayaId", "The wilaya id field is required."), 422);
    // Stays null when no state has this number; the request is not refused for that. Codes are
    // compared as numbers, so "05" matches 5.
    Json wilayaRecord;
    for (const Json& state : p->collection(QStringLiteral("states")))
      if (carrierText(state, "countryCode") == "DZ" && std::atoi(carrierText(state, "code").c_str()) == wilaya)
        wilayaRecord = zimouWilayaOf(state);
    Json communes = Json::array();
    // Counts only the communes of the wilaya asked for, which is why it is raised after the
    // filter. The third commune of wilaya 16 gets 16 * 1000 + 3 = 16003. The ids follow the order
    // of the "cities" collection, so reordering that data changes them.
    int place = 0;
    for (const Json& city : p->collection(QStringLiteral("cities"))) {
      if (carrierText(city, "countryCode") != "DZ" || std::atoi(carrierText(city, "stateCode").c_str()) != wilaya) continue;
      ++place;
      communes.push_back({{"id", wilaya * 1000 + place}, {"name", carrierText(city, "name")}, {"wilaya_id", wilaya},
                          {"zip_code", nullptr}, {"wilaya", wilayaRecord}});
    }
    return Reply::json({{"data", communes}});
  });
  p->addRoute("POST", base + QStringLiteral("/send"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, true)) return *refused;
    if (carrierText(r.json, "client_phone").empty())
      return Reply::json(zimouRefusal("client_phone", "The client phone field is required."), 422);
    const Json stored = createCarrierParcel(*p, QStringLiteral("zimou"), r, carrierText(r.json, "order_id"), r.json);
    // The order id is echoed with the type it was sent in, while the stored reference is text
    // only: an order_id of 42 comes back as 42 but is stored with an empty reference.
    return controlledCarrierReply(
        *p, QStringLiteral("zimou"),
        Reply::json({{"success", true},
                     {"data", {{"tracking_code", stored["tracking"]}, {"order_id", r.json.value("order_id", Json())}}}}));
  });
  p->addRoute("POST", base + QStringLiteral("/sendMany"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, true)) return *refused;
    Json created = Json::array();
    Json failed = Json::array();
    for (const Json& package : r.json.value("packages", Json::array())) {
      const Json orderId = package.value("order_id", Json());
      if (carrierText(package, "client_phone").empty()) {
        // Each refused package carries its own message and field errors, so the caller can treat
        // it like a refusal of a single send. The other packages go on.
        failed.push_back({{"order_id", orderId},
                          {"message", "The given data was invalid."},
                          {"errors", {{"client_phone", Json::array({"The client phone field is required."})}}}});
        continue;
      }
      const Json stored = createCarrierParcel(*p, QStringLiteral("zimou"), r, carrierText(package, "order_id"), package);
      // The tracking is called "tracking_id" here and "tracking_code" in the answer to a single
      // send, so a reader needs a case for each.
      created.push_back({{"order_id", orderId}, {"tracking_id", stored["tracking"]}});
    }
    return controlledCarrierReply(*p, QStringLiteral("zimou"),
                                  Reply::json({{"data", {{"created", created}, {"failed", failed}}}}));
  });
}

void installProcolisRoutes(FakePlatform* p) {
  const QString base = QStringLiteral("/v1/stores/:storeId/integrations/procolis");
  p->addRoute("POST", base + QStringLiteral("/send"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, true)) return *refused;
    // The key and the token travel in the body, and the lack of either is reported under the field
    // "token".
    if (carrierText(r.json, "key").empty() || carrierText(r.json, "token").empty())
      return Reply::json(laravelRefusal("token", "The token field is required."), 422);
    const Json stored = createCarrierParcel(*p, QStringLiteral("procolis"), r, carrierText(r.json, "orderId"), r.json);
    // Even for one parcel the answer is a list under "Colis", so a client must read its first
    // item.
    return controlledCarrierReply(
        *p, QStringLiteral("procolis"),
        Reply::json({{"Colis", Json::array({{{"Tracking", stored["tracking"]}, {"MessageRetour", "Good"}}})}}));
  });
  p->addRoute("GET", base + QStringLiteral("/fees"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, false)) return *refused;
    if (r.queryValue(QStringLiteral("key")).value_or(QString()).isEmpty())
      return Reply::json(laravelRefusal("key", "The key field is required."), 422);
    return Reply::json(sampleFeeRows());
  });
}

// A JSON body must say so, as the platform's body parser insists.
std::optional<Reply> refuseNonJsonType(const Request& r) {
  // The type is lowered first, so its letter case does not matter, and a charset may follow it. A
  // request without the header has an empty type and gets 415 too.
  if (!r.header("Content-Type").toLower().startsWith("application/json"))
    return Reply::error(415, QStringLiteral("Content-Type must be application/json"));
  return std::nullopt;
}

// The fee lists and webhook set-up that the carrier settings use. Zimou
// Express keys are the "zimou_accounts" collection {apiKey}.
void installCarrierSettingsRoutes(FakePlatform* p) {
  const QString base = QStringLiteral("/v1/stores/:storeId/integrations/");

  p->addRoute("GET", base + QStringLiteral("zimou/fees"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, false)) return *refused;
    // A key must be present, but it is not looked up in "zimou_accounts"; only the test route
    // below does that.
    if (r.queryValue(QStringLiteral("apiKey")).value_or(QString()).isEmpty())
      return Reply::json(laravelRefusal("apiKey", "The api key field is required."), 422);
    return Reply::json(sampleFeeRows());
  });

  p->addRoute("POST", base + QStringLiteral("zimou/test"), [p](const Request& r) {
    // The type is checked before the body, so a valid JSON body sent under another type gets 415
    // and not a verdict on the key.
    if (auto refused = refuseNonJsonType(r)) return *refused;
    if (auto refused = refuseCarrierRequest(*p, r, true)) return *refused;
    // The key must equal that of an account which a test put in the collection. With no accounts
    // there, every key gets 401.
    for (const Json& account : p->collection(QStringLiteral("zimou_accounts")))
      if (account.value("apiKey", "") == carrierText(r.json, "apiKey")) return Reply::json({{"valid", true}});
    return Reply::json({{"message", "Invalid API key"}}, 401);
  });

  // Wilaya rates by delivery type, with a commune-level rate and a wilaya
  // code out of range that a reader must pass over.
  p->addRoute("GET", base + QStringLiteral("zrexpress/fees"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, false)) return *refused;
    Json rates = Json::array();
    // The types are mixed on purpose of the format: odd codes are numbers and even ones text, home
    // prices are numbers and pickup prices text. Wilaya 2 has the code "2", home 602 and pickup
    // "402". A reader must accept both forms.
    for (int wilaya = 1; wilaya <= 58; ++wilaya)
      rates.push_back({{"toTerritoryLevel", "Wilaya"},
                       {"toTerritoryCode", wilaya % 2 ? Json(wilaya) : Json(std::to_string(wilaya))},
                       {"deliveryPrices", Json::array({{{"deliveryType", "home"}, {"price", 600 + wilaya}},
                                                       {{"deliveryType", "pickup-point"}, {"price", std::to_string(400 + wilaya)}}})}});
    // Shares the code 3 with a real wilaya. A reader that ignores the level would replace the home
    // price 603 of wilaya 3 with 1.
    rates.push_back({{"toTerritoryLevel", "commune"}, {"toTerritoryCode", 3},
                     {"deliveryPrices", Json::array({{{"deliveryType", "home"}, {"price", 1}}})}});
    // The level is written in small letters here and with a capital in the rows above. A reader
    // that ignores the case has to turn this row down by its code, as 59 is past the last wilaya,
    // 58.
    rates.push_back({{"toTerritoryLevel", "wilaya"}, {"toTerritoryCode", 59},
                     {"deliveryPrices", Json::array({{{"deliveryType", "home"}, {"price", 1}}})}});
    return Reply::json({{"rates", rates}});
  });

  // The platform copies Maystro's rates itself and answers an empty object.
  p->addRoute("GET", base + QStringLiteral("maystroDelivery/fees"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, false)) return *refused;
    return Reply::json(Json::object());
  });

  p->addRoute("GET", base + QStringLiteral("maystroDelivery/webhookUrl"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, false)) return *refused;
    return Reply::json({{"webhookUrl", p->apiBaseUrl().toStdString() + "/stores/" +
                                           r.param(QStringLiteral("storeId")).toStdString() +
                                           "/integrations/maystroDelivery/webhook"}});
  });

  p->addRoute("POST", base + QStringLiteral("maystroDelivery/setupWebhook"), [p](const Request& r) {
    // No body is asked for, although this is a POST: the store in the path is all that the set-up
    // needs.
    if (auto refused = refuseCarrierRequest(*p, r, false)) return *refused;
    // The record names the store, so a test can tell that the set-up was called and for which
    // store.
    p->putRecord(QStringLiteral("maystro_webhooks"), {{"storeId", r.param(QStringLiteral("storeId")).toStdString()}});
    return Reply::json({{"message", "Webhook registered"}});
  });

  // ZR Express answers with the address alone; a store put in
  // "zrexpress_webhook_empty" gets an empty body, as the platform may send.
  p->addRoute("GET", base + QStringLiteral("zrexpress/webhookUrl"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, false)) return *refused;
    const std::string storeId = r.param(QStringLiteral("storeId")).toStdString();
    for (const Json& empty : p->collection(QStringLiteral("zrexpress_webhook_empty")))
      if (empty.value("storeId", "") == storeId) return Reply{};
    return Reply::json({{"webhookUrl", p->apiBaseUrl().toStdString() + "/stores/" + storeId +
                                           "/integrations/zrexpress/webhook"}});
  });

  p->addRoute("POST", base + QStringLiteral("zrexpress/setupWebhook"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, false)) return *refused;
    // ZR Express set-ups have a collection of their own, apart from Maystro's. The answer is an
    // empty object, so success shows in the status and not in a message.
    p->putRecord(QStringLiteral("zrexpress_webhooks"), {{"storeId", r.param(QStringLiteral("storeId")).toStdString()}});
    return Reply::json(Json::object());
  });
}


// The mark the platform itself records on an order it handed to OrderDZ or
// Ecomanager: metadata[key] = {"status": "sent", "sentAt"}. An order the
// double does not hold is left alone.
void markRelayedDispatch(FakePlatform& p, const std::string& orderId, const char* key) {
  // This is a copy of the order, so the changes below take effect only through putRecord at the
  // end.
  Json order = p.record(QStringLiteral("orders"), QString::fromStdString(orderId));
  if (!order.is_object()) return;
  // A missing, null or otherwise unusable "metadata" becomes an empty object, so that a key can be
  // set in it. An existing object keeps its other keys, including the mark of the other carrier.
  if (!order["metadata"].is_object()) order["metadata"] = Json::object();
  // A second dispatch to the same carrier replaces its mark, so "sentAt" tells the latest one.
  order["metadata"][key] = {{"status", "sent"}, {"sentAt", FakePlatform::nowText().toStdString()}};
  p.putRecord(QStringLiteral("orders"), order);
}

// OrderDZ and Ecomanager are reached through the platform, which answers
// for the carrier and records the dispatch on the order. Ecomanager's reply
// names each order under "successes" or "failures"; an order without a
// telephone is refused with the carrier's field key for its place in the
// request.
void installPlatformRelayedCarrierRoutes(FakePlatform* p) {
  const QString base = QStringLiteral("/v1/stores/:storeId/integrations/");
  p->addRoute("POST", base + QStringLiteral("orderdz/send"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, true)) return *refused;
    // The order id must be text, since it serves both as the parcel's reference and as the key of
    // the order to mark.
    if (carrierText(r.json, "orderId").empty())
      return Reply::json(laravelRefusal("orderId", "The order id field is required."), 422);
    createCarrierParcel(*p, QStringLiteral("orderdz"), r, carrierText(r.json, "orderId"), r.json);
    // The mark is set before the answer is handed over, so a client whose answer is changed or
    // held still finds the order marked as sent.
    markRelayedDispatch(*p, carrierText(r.json, "orderId"), "orderdz");
    return controlledCarrierReply(*p, QStringLiteral("orderdz"), Reply::json({{"success", true}}));
  });
  p->addRoute("POST", base + QStringLiteral("ecomanager/send"), [p](const Request& r) {
    if (auto refused = refuseCarrierRequest(*p, r, true)) return *refused;
    // Null as the default lets the array check catch a missing "orders". An empty list passes and
    // is answered with two empty lists.
    const Json orders = r.json.value("orders", Json());
    if (!orders.is_array()) return Reply::json(laravelRefusal("orders", "The orders field is required."), 422);
    Json successes = Json::array();
    Json failures = Json::array();
    // Goes by index because the refusal key names the order's place in the request, counting the
    // accepted orders too.
    for (size_t i = 0; i < orders.size(); ++i) {
      const Json& entry = orders[i];
      // value() throws on anything but an object, so an entry of another type is given a null id
      // and an empty payload. It then fails the telephone check and is listed under "failures"
      // instead of breaking the request.
      const Json orderId = entry.is_object() ? entry.value("orderId", Json()) : Json();
      const Json payload = entry.is_object() ? entry.value("payload", Json::object()) : Json::object();
      if (carrierText(payload, "telephone").empty()) {
        // The third order of the request gives orders.2.payload.telephone. The key is built at run
        // time, so a client must take the place out of it or use the "orderId" beside it.
        const std::string key = "orders." + std::to_string(i) + ".payload.telephone";
        failures.push_back({{"orderId", orderId},
                            {"message", "The given data was invalid."},
                            {"validationErrors", {{key, Json::array({"The telephone field is required."})}}}});
        continue;
      }
      // Only the inner payload is kept as the parcel's body; the order id goes into the reference.
      createCarrierParcel(*p, QStringLiteral("ecomanager"), r, orderId.is_string() ? orderId.get<std::string>() : "",
                          payload);
      // An id that is not text cannot name an order, so nothing is marked for it. The parcel is
      // still stored, with an empty reference, and the entry is still listed under "successes".
      if (orderId.is_string()) markRelayedDispatch(*p, orderId.get<std::string>(), "ecomanager");
      successes.push_back({{"orderId", orderId}});
    }
    return controlledCarrierReply(*p, QStringLiteral("ecomanager"),
                                  Reply::json({{"results", {{"successes", successes}, {"failures", failures}}}}));
  });
}

}  // namespace

FAKE_PLATFORM_ROUTES(carriers) {
  installCarrierSettingsRoutes(&platform);
  installEcotrackRoutes(&platform);
  installYalidineRoutes(&platform);
  // The last argument is the key under which the sends give the record's id: "parcelId" for ZR
  // Express and "orderId" for Maystro. The name before it must match the path that clients call,
  // capital letter included.
  installParcelCarrierRoutes(&platform, QStringLiteral("zrexpress"), "parcelId");
  installParcelCarrierRoutes(&platform, QStringLiteral("maystroDelivery"), "orderId");
  installProcolisRoutes(&platform);
  installZimouRoutes(&platform);
  installPlatformRelayedCarrierRoutes(&platform);
}

}  // namespace fake_platform
