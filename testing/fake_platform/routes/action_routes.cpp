// The platform's server actions: AI generations (each starts or answers a
// generation at once), spreadsheet set-up, catalogue feeds, Ecotrack, pixel
// events and product imports. Store-scoped actions check that the caller
// works in the store.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/fake_platform_data_dir.h"
#include "testing/fake_platform/image_generation_control.h"
#include "testing/fake_platform/landing_page_job_control.h"
#include "testing/fake_platform/route_registry.h"
#include "testing/fake_platform/store_access.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <memory>
#include <tuple>

namespace fake_platform {

namespace {

// Registers HTTP handlers on one FakePlatform, where a handler returns the first refusal it meets
// and writes records only after its checks have passed. Image runs are stored as pending
// generations by startGeneration and then handed by id to endAiRunAsPlanned. An AI landing page
// instead becomes a stored job that the status route moves on by one poll per request, following
// the plan copied into it at the start. What must outlast a request is kept in the platform's
// collections, while the import samples are read from disk again for every request that needs
// them.
const QString kImageGenerations = QStringLiteral("image_generations");
// The AI landing-page jobs as started, and how they end.
const QString kLandingPageJobs = QStringLiteral("__ai_landing_page_jobs");
// The plan is looked up under the fixed id "plan". With no such record, a job has no pending polls
// and ends at its first one.
const QString kLandingPageJobPlan = QStringLiteral("__ai_landing_page_job_plan");
// The spreadsheets of each store's linked Google account.
const QString kGoogleSheetsFiles = QStringLiteral("google_sheets_files");

// Wraps a single violation in a validation reply. Its second argument is "required" even when a
// value was sent but not accepted, such as an unknown language, so the message and the field tell
// the cases apart.
Reply actionRefused(const QString& message, const char* field) {
  return Reply::validation(Json::array({violation(message, QStringLiteral("required"), QString::fromLatin1(field))}));
}

// The sample products of one source shop system (data/import/<file>).
Json importSampleProducts(const QString& file) {
  // The path is built and the file read on every call, so a caller gets its own copy and may
  // change it without touching later replies.
  QFile source(defaultDataDir() + QStringLiteral("/import/") + file);
  if (!source.open(QIODevice::ReadOnly)) return Json::array();
  // With exceptions turned off, malformed text parses to a discarded value. That is not an array,
  // so a damaged file gives the same empty list as a missing one.
  Json products = Json::parse(source.readAll().toStdString(), nullptr, false);
  return products.is_array() ? products : Json::array();
}

// Text made only of whitespace counts as blank, because it is trimmed before the test. The
// handlers still use the untrimmed value afterwards.
bool isBlankText(const Json& body, const char* key) { return textMember(body, key).trimmed().isEmpty(); }

// A new generation of the caller, pending until the pipeline runs.
Json startGeneration(FakePlatform& p, const Request& r, const char* kind, const std::string& prompt) {
  Json generation = Json::object();
  // A request without a known user does not stop here: the generation is stored with an empty
  // userId.
  generation["userId"] = p.authenticatedUser(r).value_or(QString()).toStdString();
  generation["type"] = kind;
  generation["status"] = "pending";
  generation["prompt"] = prompt;
  // generateLogo hands this run id back in its metadata, next to the record's own id, so the two
  // must not be confused.
  generation["configs"] = Json{{"runId", "run_" + p.newId().toStdString()}};
  generation["tags"] = Json::array();
  generation["output"] = nullptr;
  // Callers must go on with the returned record and not with what they passed in: no id is set
  // above, yet they read "id" from the result.
  return p.putRecord(kImageGenerations, std::move(generation));
}

// Compares the whole name, case included, so "purchase" does not match "Purchase". A body without
// "event" gives an empty name, which neither list holds, and is refused.
bool knownEvent(const Json& body, std::initializer_list<const char*> events) {
  const std::string event = body.value("event", "");
  for (const char* e : events)
    if (event == e) return true;
  return false;
}

// The array behind a braced initializer_list lives as long as the list object it initialises. At
// namespace scope it is therefore still there when handlers run long after registration.
const std::initializer_list<const char*> kMetaEvents = {"Lead", "Purchase", "ViewContent", "AddToCart",
                                                        "InitiateCheckout"};
// The two lists overlap only in part: "Purchase" is in both, but "Lead" is refused on the TikTok
// routes and "PlaceAnOrder" on the Meta ones.
const std::initializer_list<const char*> kTiktokEvents = {"ViewContent",      "AddToWishlist", "Search",
                                                          "AddPaymentInfo",   "AddToCart",     "InitiateCheckout",
                                                          "PlaceAnOrder",     "CompleteRegistration", "Purchase"};

}  // namespace

// Jobs copy the plan when they start, so this must be called before generateAiLandingPage to have
// an effect on that job. With pendingPolls 2 and no failure, two polls answer "pending" and the
// third ends the job. The "failure" key is left out when none is given, because the job code tests
// for its presence.
void setAiLandingPageJobPlan(FakePlatform& platform, int pendingPolls, std::optional<QString> failure) {
  Json plan{{"id", "plan"}, {"pendingPolls", pendingPolls}};
  if (failure) plan["failure"] = failure->toStdString();
  platform.putRecord(kLandingPageJobPlan, std::move(plan));
}

FAKE_PLATFORM_ROUTES(actions) {
  // Handlers run after this function has returned, so they capture this pointer by value. The
  // platform must outlive the routes registered on it.
  FakePlatform* p = &platform;

  // A JSON action whose body names a store the caller works in.
  auto storeAction = [p](const char* path, std::function<Reply(const Request&)> handler) {
    // The handler is copied into the route, as the std::function passed in is gone after
    // registration. The body must be known to be a JSON object before storeId is read from it, and
    // the wrapped handler runs only when both checks let the request through, so it need not
    // repeat them.
    p->addRoute("POST", QStringLiteral("/v1/actions/") + QLatin1String(path), [p, handler](const Request& r) {
      if (auto refused = refuseNonJsonObject(r)) return *refused;
      if (auto refused = refuseStoreAccess(*p, r, textMember(r.json, "storeId"))) return *refused;
      return handler(r);
    });
  };

  p->addRoute("POST", QStringLiteral("/v1/actions/generateLogo"), [p](const Request& r) {
    if (auto refused = refuseNonJsonObject(r)) return *refused;
    if (isBlankText(r.json, "logoName")) return actionRefused(QStringLiteral("The logo name is required"), "logoName");
    // An absent colour is read as null and fails the integer test. The number 255 passes, while
    // 255.0 and "255" do not.
    if (!r.json.value("color1", Json()).is_number_integer() || !r.json.value("color2", Json()).is_number_integer())
      return actionRefused(QStringLiteral("The colours must be integers"), "color1");
    const Json generation = startGeneration(*p, r, "logo", r.json.value("description", ""));
    // The generation has to be stored before this call, which is given nothing but its id. The
    // local copy is not read back afterwards; the reply takes only the ids from it.
    endAiRunAsPlanned(*p, QString::fromStdString(generation["id"].get<std::string>()), false);
    return Reply::json(Json{{"success", true}, {"id", generation["id"]}, {"message", "Logo generation started"},
                            {"metadata", Json{{"runId", generation["configs"]["runId"]}}}});
  });

  storeAction("generateSimpleCode", [](const Request& r) {
    const std::string language = r.json.value("language", "");
    if (language != "html" && language != "css" && language != "javascript" && language != "markdown")
      return actionRefused(QStringLiteral("The language is not supported"), "language");
    if (isBlankText(r.json, "input")) return actionRefused(QStringLiteral("The input is required"), "input");
    // The input is echoed inside a wrapper chosen by the language: "Sale" becomes "**Sale**" for
    // markdown and "<!-- Sale -->" for html.
    const std::string code = language == "markdown" ? "**" + r.json.value("input", "") + "**"
                                                    : "<!-- " + r.json.value("input", "") + " -->";
    return Reply::json(Json{{"success", true}, {"data", code}, {"message", "Code generated"}});
  });

  p->addRoute("GET", QStringLiteral("/v1/oauth2/google/sheets/auth-url"), [p](const Request& r) {
    // A request without the parameter goes through the store check with an empty id instead of
    // having a refusal of its own.
    const QString storeId = r.queryValue(QStringLiteral("storeId")).value_or(QString());
    if (auto refused = refuseStoreAccess(*p, r, storeId)) return *refused;
    // Encoding keeps the id one single parameter value: "a&b" becomes "a%26b", where a bare "&"
    // would end the state and begin another parameter.
    const QByteArray state = QUrl::toPercentEncoding(storeId);
    return Reply::json(Json{{"authUrl", "https://accounts.google.com/o/oauth2/v2/auth?scope=spreadsheets&state=" +
                                            state.toStdString()}});
  });

  // The store is named by the path and not by the body, so this route makes its own checks instead
  // of going through storeAction.
  p->addRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/google-sheets/sync-headers"), [p](const Request& r) {
    if (auto refused = refuseNonJsonObject(r)) return *refused;
    if (auto refused = refuseStoreAccess(*p, r, r.param(QStringLiteral("storeId")))) return *refused;
    if (!r.json.value("columns", Json()).is_array()) return actionRefused(QStringLiteral("The columns are required"), "columns");
    if (isBlankText(r.json, "sheetId")) return actionRefused(QStringLiteral("The sheet is required"), "sheetId");
    // "headers" is the number of columns, not their names: three columns give 3, and an empty list
    // is accepted and gives 0. Nothing is written.
    return Reply::json(Json{{"success", true}, {"sheetId", r.json["sheetId"]}, {"headers", r.json["columns"].size()}});
  });

  p->addRoute("GET", QStringLiteral("/v1/actions/fetchGoogleSheetsFilesByStoreId"), [p](const Request& r) {
    if (auto refused = refuseStoreAccess(*p, r, r.queryValue(QStringLiteral("storeId")).value_or(QString())))
      return *refused;
    // The files of the store's linked account, as Drive lists them; a file
    // marked "listed": false (one without its modification time) is listed
    // only once a test sets the mark to true.
    const QString storeId = r.queryValue(QStringLiteral("storeId")).value_or(QString());
    Json files = Json::array();
    // When no such collection exists, the reply is an empty list, not an error.
    if (p->hasCollection(kGoogleSheetsFiles))
      for (Json file : p->collection(kGoogleSheetsFiles)) {
        // The loop variable is a copy, so the erasures below leave the stored record as it is. A
        // file without the "listed" mark counts as listed.
        if (textMember(file, "storeId") != storeId || !file.value("listed", true)) continue;
        // The store id and the mark serve only this filter and are taken out, so that a client
        // does not see them as part of the file.
        file.erase("storeId");
        file.erase("listed");
        files.push_back(std::move(file));
      }
    return Reply::json(files);
  });

  p->addRoute("GET", QStringLiteral("/v1/actions/fetchGoogleSheetsTabsByFileId"), [p](const Request& r) {
    if (auto refused = refuseStoreAccess(*p, r, r.queryValue(QStringLiteral("storeId")).value_or(QString())))
      return *refused;
    // The id is not looked up among the stored files: any text that is not empty gets tabs.
    const std::string fileId = r.queryValue(QStringLiteral("fileId")).value_or(QString()).toStdString();
    if (fileId.empty()) return actionRefused(QStringLiteral("The file is required"), "fileId");
    // The second tab bears the requested file id as its title, so replies for different files can
    // be told apart. Its id and its index differ, so a client that mixes them up picks no tab or
    // the wrong one.
    return Reply::json(Json::array({Json{{"id", 0}, {"index", 0}, {"title", "Sheet1"}},
                                    Json{{"id", 918273}, {"index", 1}, {"title", fileId}}}));
  });

  storeAction("generateCatalogCsv", [p](const Request& r) {
    const std::string platformName = r.json.value("platform", "");
    if (platformName != "tiktok" && platformName != "facebook" && platformName != "both")
      return actionRefused(QStringLiteral("The platform is not supported"), "platform");
    // The address is put together from the request alone, and no file is written here. Store "s1"
    // with platform "both" gives one address ending in "/storage/catalog/s1-both.csv", not one for
    // each platform.
    return Reply::json(Json{{"downloadUrl", p->hostUrl().toStdString() + "/storage/catalog/" +
                                                r.json.value("storeId", "") + "-" + platformName + ".csv"},
                            {"description", "Refreshed every day"}});
  });

  p->addRoute("POST", QStringLiteral("/v1/actions/createTokenForEcotrackByEmailAndPassword"), [](const Request& r) {
    if (auto refused = refuseNonJsonObject(r)) return *refused;
    if (isBlankText(r.json, "baseUrl")) return actionRefused(QStringLiteral("The carrier host is required"), "baseUrl");
    // The sample carrier account.
    if (r.json.value("email", "") != "depot@ecotrack.example" || r.json.value("password", "") != "carrier-pass")
      return Reply::json(Json{{"success", false}, {"message", "Invalid e-mail or password"}});
    // The token has a space at each end. A client that uses it exactly as received passes those
    // spaces on.
    return Reply::json(Json{{"success", true},
                            {"message", "Connected"},
                            {"apiToken", " eco_token_1 "},
                            {"profile", Json{{"name", "Atlas depot"}}}});
  });

  // "data" is an object, so its size is its number of distinct keys: entries for two orders give
  // "updated" 2. No stored order is read or changed, and an empty object is accepted with 0.
  storeAction("syncEcotrackOrders", [](const Request& r) {
    if (!r.json.value("data", Json()).is_object()) return actionRefused(QStringLiteral("The data is required"), "data");
    const std::string by = r.json.value("by", "");
    if (by != "id" && by != "customerPhone") return actionRefused(QStringLiteral("Unknown key field"), "by");
    return Reply::json(Json{{"updated", r.json["data"].size()}});
  });

  for (const auto& [path, bulk, meta] : {std::tuple{"sendEventToMetaPixel", false, true},
                                         std::tuple{"sendEventToTiktokPixel", false, false},
                                         std::tuple{"sendEventsToMetaPixel", true, true},
                                         std::tuple{"sendEventsToTiktokPixel", true, false}}) {
    // Init-captures copy the two flags into the handler. The loop's bindings refer to a tuple that
    // is gone by the time a request arrives.
    storeAction(path, [bulk = bulk, meta = meta](const Request& r) {
      // The event is checked before the order ids, so a body wrong in both is refused for its
      // event. The single and bulk routes of one network share the same list.
      if (!knownEvent(r.json, meta ? kMetaEvents : kTiktokEvents))
        return actionRefused(QStringLiteral("The event is not supported"), "event");
      if (!bulk) {
        if (isBlankText(r.json, "orderId")) return actionRefused(QStringLiteral("The order is required"), "orderId");
        return Reply::json(Json{{"success", true}, {"event", r.json["event"]}});
      }
      const Json ids = r.json.value("orderIds", Json());
      if (!ids.is_array()) return actionRefused(QStringLiteral("The orders are required"), "orderIds");
      // Every id counts as sent, whether or not such an order exists: three ids give 3 successes,
      // 0 failures and 3 orders. An empty list passes and gives zeros.
      return Reply::json(Json{{"totalSuccessfulEvents", ids.size()}, {"totalFailedEvents", 0}, {"totalOrders", ids.size()}});
    });
  }

  for (const auto& [path, secret, code] : {std::tuple{"sendMetaPixelTestEvent", "key", "code"},
                                           std::tuple{"sendTiktokPixelTestEvent", "accessToken", "testCode"}}) {
    // These bodies name a pixel and no store, so the route is added directly and has no store
    // check. The member names are captured as pointers to string literals, which stay valid for
    // the whole run.
    p->addRoute("POST", QStringLiteral("/v1/actions/") + QLatin1String(path), [secret = secret, code = code](const Request& r) {
      if (auto refused = refuseNonJsonObject(r)) return *refused;
      if (isBlankText(r.json, "id")) return actionRefused(QStringLiteral("The pixel is required"), "id");
      // Only the presence of both members is tested here. A null secret gets past this line and is
      // answered below with "success" false, since it is not a string.
      if (!r.json.contains(secret) || !r.json.contains(code))
        return actionRefused(QStringLiteral("The test event is incomplete"), code);
      return Reply::json(Json{{"success", r.json[secret].is_string()}, {"testCode", r.json[code]}});
    });
  }

  // One Lightfunnels product by its address: the sample of
  // data/import/lightfunnels/ named by the address's last path segment
  // ("sneaker", "hoodie", "coat", and "wrong-types", whose price is a text);
  // 404 for any other product.
  p->addRoute("GET", QStringLiteral("/v1/actions/fetchLightfunnelsProductByUrl"), [](const Request& r) {
    const QString url = r.queryValue(QStringLiteral("url")).value_or(QString());
    if (url.isEmpty()) return actionRefused(QStringLiteral("The url is required"), "url");
    static const QRegularExpression slugPattern(QStringLiteral("^[a-z0-9-]{1,64}$"));
    // QUrl leaves the query out of the path, so a path of "/products/coat" followed by "?ref=1"
    // still gives "coat". A trailing slash gives an empty last segment, which the pattern refuses.
    const QString slug = QUrl(url).path().section(u'/', -1);
    // The test must come before the file name is built: the pattern admits neither dots nor
    // slashes, so the slug cannot name a file outside the samples' directory.
    if (!slugPattern.match(slug).hasMatch()) return Reply::notFound();
    QFile source(defaultDataDir() + QStringLiteral("/import/lightfunnels/") + slug + QStringLiteral(".json"));
    if (!source.open(QIODevice::ReadOnly)) return Reply::notFound();
    const Json product = Json::parse(source.readAll().toStdString(), nullptr, false);
    return product.is_object() ? Reply::json(product) : Reply::notFound();
  });
  // The shops' products, read by the platform from the shop named by "host"
  // (a host, or a host and path for WooCommerce): the sample replies of
  // data/import/. The host "empty.example" has no products; "broken.example"
  // answers one product that lacks required keys; "reject.example" names its
  // second product "REJECT-ME", which product creation refuses;
  // "hostile.example" describes every product with a document on which the
  // HTML5 parser's assertions end the process that parses it.
  for (const auto& [path, file, slug] : {std::tuple{"fetchWoocommerceProductsByHost", "woocommerce.json", "sku"},
                                         std::tuple{"fetchYoucanProductsByHost", "youcan.json", "thumbnail"}}) {
    // The file name and the key to leave out are captured as owned strings, since the handler uses
    // them long after the loop has ended.
    p->addRoute("GET", QStringLiteral("/v1/actions/") + QLatin1String(path),
                [file = QString::fromLatin1(file), lacking = std::string(slug)](const Request& r) {
                  const QString host = r.queryValue(QStringLiteral("host")).value_or(QString());
                  if (host.isEmpty()) return actionRefused(QStringLiteral("The host is required"), "host");
                  if (host == QLatin1String("empty.example")) return Reply::json(Json::array());
                  // This is a fresh copy for each request, so the changes made below for one host
                  // never show up in the reply for another.
                  Json products = importSampleProducts(file);
                  // The second product bears the name that product creation refuses.
                  if (host == QLatin1String("reject.example") && products.size() > 1)
                    products[1]["name"] = "REJECT-ME";
                  if (host == QLatin1String("hostile.example"))
                    for (Json& product : products)
                      product["description"] = "<p>Robe</p><template><td><tr ><math><mtext><![CDATA[)]]>;";
                  if (host == QLatin1String("broken.example")) {
                    // With no samples to take from, an empty object stands in, so the reply still
                    // holds one incomplete product. Otherwise the first product loses "sku" on the
                    // WooCommerce route or "thumbnail" on the YouCan one.
                    Json broken = products.empty() ? Json::object() : products.front();
                    broken.erase(lacking);
                    return Reply::json(Json::array({broken}));
                  }
                  return Reply::json(products);
                });
  }
  // Foorweb shops by sub-domain and Storeino shops by address: the samples of
  // data/import/foorweb.json and storeino.json, one list per shop; 404 for
  // a shop not there. The sub-domain "reject" is "myshop" with its second
  // product named "REJECT-ME".
  for (const auto& [path, key, file] : {std::tuple{"fetchFoorwebProductsBySubdomain", "subdomain", "foorweb.json"},
                                        std::tuple{"fetchStoreinoProductsByUrl", "url", "storeino.json"}}) {
    p->addRoute("GET", QStringLiteral("/v1/actions/") + QLatin1String(path),
                [key = key, file = QString::fromLatin1(file)](const Request& r) {
                  std::string source = r.queryValue(QString::fromLatin1(key)).value_or(QString()).toStdString();
                  if (source.empty()) return actionRefused(QStringLiteral("The source is required"), key);
                  // The special name counts for Foorweb only. On the Storeino route "reject" is
                  // looked up like any other address.
                  const bool reject = source == "reject" && file == QLatin1String("foorweb.json");
                  // The name is swapped before the lookup, so that the samples of "myshop" are
                  // found; the flag remembers that the rename below is still due.
                  if (reject) source = "myshop";
                  QFile data(defaultDataDir() + QStringLiteral("/import/") + file);
                  if (!data.open(QIODevice::ReadOnly)) return Reply::notFound();
                  const Json shops = Json::parse(data.readAll().toStdString(), nullptr, false);
                  // A damaged file parses to a discarded value, which is no object and so gives
                  // 404 too. The key must be tested first, because reading an absent key of a
                  // const Json is undefined.
                  if (!shops.is_object() || !shops.contains(source)) return Reply::notFound();
                  Json products = shops[source];
                  if (reject && products.size() > 1) products[1]["name"] = "REJECT-ME";
                  return Reply::json(products);
                });
  }

  // ---- AI generations that answer with a started job or a finished file ----

  p->addRoute("POST", QStringLiteral("/v1/actions/generateImageLandingPage"), [p](const Request& r) {
    if (auto refused = refuseNonJsonObject(r)) return *refused;
    // Text may be blank as long as the "attachments" member is there, even if its list is empty.
    if (isBlankText(r.json, "text") && !r.json.contains("attachments"))
      return actionRefused(QStringLiteral("The text is required"), "text");
    if (r.json.contains("templateData") && !r.json["templateData"].is_object())
      return actionRefused(QStringLiteral("The template data must be an object"), "templateData");
    // The pipeline downloads every reference picture: it needs a web address.
    for (const Json& attachment : r.json.value("attachments", Json::array()))
      if (attachment.value("type", "") == "image") {
        const std::string value = attachment.value("value", "");
        if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0)
          return actionRefused(QStringLiteral("A reference image address cannot be read"), "attachments");
      }
    // This already stores the generation once. The record that comes back carries its id, so the
    // changes below are saved under that id by the second putRecord.
    Json generation = startGeneration(*p, r, "landing_page_image", r.json.value("text", ""));
    // The landing-page screens find their generations by this tag, and the
    // run keeps what it was asked for.
    generation["tags"] = Json::array({"image_landing_page"});
    // Only settings that were sent are copied, so a missing one stays absent and does not become
    // null.
    for (const char* key : {"text", "aspectRatio", "imageModel", "textModel", "mediaResolution", "imageSize"})
      if (r.json.contains(key)) generation["configs"][key] = r.json[key];
    // A landing-page run keeps its prompt in its settings, as the platform
    // does (the screens title the run with it), not beside them.
    generation["configs"]["prompt"] = r.json.value("text", "");
    generation.erase("prompt");
    // The tag and settings must be stored before the run is ended, because endAiRunAsPlanned
    // receives just the id and not this local copy.
    generation = p->putRecord(kImageGenerations, std::move(generation));
    endAiRunAsPlanned(*p, QString::fromStdString(generation["id"].get<std::string>()), true);
    return Reply::json(Json{{"success", true}, {"id", generation["id"]}, {"message", "Generation started"}});
  });

  storeAction("generateAiLandingPage", [p](const Request& r) {
    const Json product = p->record(QStringLiteral("products"), textMember(r.json, "productId"));
    // storeAction has shown that the caller works in the store; this line ties the product to that
    // same store. An unknown product and one of another store get the same answer.
    if (product.is_null() || product.value("storeId", Json()) != r.json["storeId"])
      return actionRefused(QStringLiteral("The product is not in this store"), "productId");
    if (r.json.contains("attachments") && !r.json["attachments"].is_array())
      return actionRefused(QStringLiteral("The attachments must be a list"), "attachments");
    Json job{{"id", "job_" + p->newId().toStdString()},
             {"storeId", r.json["storeId"]},
             {"productId", r.json["productId"]},
             {"name", r.json.value("name", "AI landing page")},
             {"polls", 0}};
    // The plan when the job starts is the one it follows.
    const Json plan = p->record(kLandingPageJobPlan, QStringLiteral("plan"));
    job["pendingPolls"] = plan.is_null() ? 0 : plan.value("pendingPolls", 0);
    // A failure in the plan wins over the general AI ending. A plan without one does not shield
    // the job: it still fails if AI runs are set to fail at this moment. Both are read only now,
    // so a later change does not reach a job already started.
    if (!plan.is_null() && plan.contains("failure")) job["failure"] = plan["failure"];
    else if (aiRunEnding(*p) == AiRunEnding::failed) job["failure"] = "The landing page could not be written";
    job = p->putRecord(kLandingPageJobs, std::move(job));
    return Reply::json(Json{{"success", true}, {"jobId", job["id"]}, {"message", "Started"}});
  });

  // A job is asked about by a member of its store; it runs for the planned
  // number of polls, then ends once and for all.
  p->addRoute("GET", QStringLiteral("/v1/actions/getAiLandingPageJobStatus"), [p](const Request& r) {
    const QString jobId = r.queryValue(QStringLiteral("jobId")).value_or(QString());
    Json job = p->record(kLandingPageJobs, jobId);
    // The job has to be found before access can be checked, because the request names no store and
    // only the job knows its own.
    if (job.is_null()) return Reply::notFound();
    if (auto refused = refuseStoreAccess(*p, r, textMember(job, "storeId"))) return *refused;
    const int pending = job.value("pendingPolls", 0);
    job["polls"] = job.value("polls", 0) + 1;
    // The current poll is already counted. With pendingPolls 2, polls 1 and 2 answer "pending" and
    // poll 3 goes on to the end; with 0 the first poll ends the job.
    if (job["polls"].get<int>() <= pending) {
      p->putRecord(kLandingPageJobs, job);
      return Reply::json(Json{{"success", true}, {"status", "pending"}});
    }
    // The failure stays in the job record, so every later poll gives the same error and no page is
    // created.
    if (job.contains("failure")) {
      p->putRecord(kLandingPageJobs, job);
      return Reply::json(Json{{"success", true}, {"status", "failed"}, {"error", job["failure"]}});
    }
    // Only the first completed poll creates a page. Later polls find the id kept in the job and
    // answer with the same page.
    if (!job.contains("landingPageId")) {
      // The page is created as the platform creates it: with empty content
      // ("defaults": {}), which a client opens with its template's defaults.
      Json page{{"id", "lpg_" + p->newId().toStdString()},
                {"createdAt", FakePlatform::nowText().toStdString()},
                {"updatedAt", FakePlatform::nowText().toStdString()},
                {"name", job["name"]},
                {"description", nullptr},
                {"templateId", nullptr},
                {"schema", nullptr},
                {"defaults", Json::object()},
                {"productId", job["productId"]},
                {"storeId", job["storeId"]},
                {"template", nullptr},
                {"product", nullptr},
                {"store", nullptr}};
      job["landingPageId"] = p->putRecord(QStringLiteral("product_landing_pages"), std::move(page))["id"];
    }
    // Without this write the new page's id would be lost, and the next poll would create a second
    // page.
    p->putRecord(kLandingPageJobs, job);
    return Reply::json(Json{{"success", true}, {"status", "completed"}, {"landingPageId", job["landingPageId"]}});
  });

  storeAction("updateProductUsingAi", [](const Request& r) {
    if (isBlankText(r.json, "input")) return actionRefused(QStringLiteral("The input is required"), "input");
    const std::string mode = r.json.value("mode", "");
    // This refusal has a shape of its own, with a message and errors listed by field, so a client
    // cannot read it like the replies of actionRefused. Other modes, unknown ones included, go
    // through and are echoed.
    if (mode == "update" && !r.json.contains("productId"))
      return Reply::json(Json{{"message", "The product to update is missing"},
                              {"validationErrors", Json{{"productId", Json::array({"required"})}}}}, 422);
    return Reply::json(Json{{"success", true},
                            {"message", "Product ready"},
                            {"mode", mode},
                            {"product", Json{{"name", r.json["input"]}, {"price", 3500}}}});
  });

  storeAction("generateCustomComponentCode", [](const Request& r) {
    if (isBlankText(r.json, "input")) return actionRefused(QStringLiteral("The input is required"), "input");
    // The parts of this reply depend on each other by name. The code reads props.title, which
    // propsSchema declares and props fills with the input; slotsLayout places the slot "items",
    // which slotsSchema declares and slots fills. Renaming one means renaming the others.
    return Reply::json(Json{{"success", true},
                            {"code", "<section>{{ props.title }}</section>"},
                            {"propsSchema", Json{{"title", Json{{"type", "string"}}}}},
                            {"props", Json{{"title", r.json["input"]}}},
                            {"message", "Component generated"},
                            {"title", "Hero"},
                            {"slotsSchema", Json{{"items", Json{{"name", "Items"}, {"maxChildren", 4}}}}},
                            // Slot lists hold component maps; a slot that is not a list reads as empty.
                            {"slots", Json{{"items", Json::array({Json{{"type", "text"},
                                                                       {"instanceId", "text_1"},
                                                                       {"props", Json{{"label", "One"}}}}})},
                                           {"extra", "none"}}},
                            {"slotsLayout", Json{{"sm", Json{{"type", "stack"}, {"children", Json::array({"items"})}}}}}});
  });

  p->addRoute("POST", QStringLiteral("/v1/actions/generateVoiceover"), [p](const Request& r) {
    if (auto refused = refuseNonJsonObject(r)) return *refused;
    // The flag is mandatory: when absent it is read as null and refused, as are 0 and "true".
    if (!r.json.value("enhanceScript", Json()).is_boolean())
      return actionRefused(QStringLiteral("enhanceScript must be a boolean"), "enhanceScript");
    if (isBlankText(r.json, "text") && !r.json.contains("attachments"))
      return actionRefused(QStringLiteral("A script or an attachment is required"), "text");
    // A planned failure is an ordinary JSON reply with "success" false, not a validation error. It
    // returns before a voice-over is recorded, so no file name is left behind.
    if (aiRunEnding(*p) == AiRunEnding::failed)
      return Reply::json(Json{{"success", false}, {"message", "The voice service could not read this script"}});
    // The extension is part of the record's id, so the id equals the last segment of both the
    // address and the path in the reply.
    const std::string name = p->newId().toStdString() + ".wav";
    // The storage routes serve a tone under that name from now on.
    p->putRecord(QStringLiteral("voiceovers"), Json{{"id", name}});
    return Reply::json(Json{{"success", true},
                            {"message", "Voice-over ready"},
                            {"audioUrl", p->hostUrl().toStdString() + "/storage/voiceovers/" + name},
                            {"audioPath", "voiceovers/" + name}});
  });

  p->addRoute("POST", QStringLiteral("/v1/actions/editOrGenerateSimpleImage"), [p](const Request& r) {
    // The body is a form and not JSON, so storeAction cannot serve this route and the store id has
    // to be picked out of the parts.
    const auto parts = parseMultipart(r);
    if (!parts) return Reply::error(400, QStringLiteral("The body must be multipart/form-data"));
    QString storeId;
    bool hasPrompt = false, hasImage = false;
    // Parts may come in any order, so the loop only gathers and the checks wait until it is done.
    // If a field is repeated, its last part decides.
    for (const FormPart& part : *parts) {
      if (part.name == u"storeId") storeId = QString::fromUtf8(part.body);
      if (part.name == u"prompt") hasPrompt = !part.body.trimmed().isEmpty();
      // A part counts as an image only if it has a file name and at least one byte; an "imageFile"
      // sent as a plain field is ignored.
      if (part.name == u"imageFile" && part.fileName) hasImage = !part.body.isEmpty();
    }
    if (auto refused = refuseStoreAccess(*p, r, storeId)) return *refused;
    if (!hasPrompt && !hasImage) return actionRefused(QStringLiteral("A prompt or an image is required"), "prompt");
    const std::string name = p->newId().toStdString() + ".png";
    // An image decides the wording even when a prompt came with it. The file name is new for each
    // request, and no record of the image is stored here.
    return Reply::json(Json{{"success", true},
                            {"message", hasImage ? "Image edited" : "Image generated"},
                            {"imageUrl", p->hostUrl().toStdString() + "/storage/ai/" + name},
                            {"imagePath", "ai/" + name}});
  });
}

}  // namespace fake_platform
