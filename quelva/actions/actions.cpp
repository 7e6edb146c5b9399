/*
 * Sends store actions through client_ and turns the replies into JSON objects, lists or typed
 * records. Each request is a coroutine that builds a query or body, awaits the client and, where a
 * result is wanted, reads it from the reply. A reply of the wrong kind raises TypeError, which
 * reaches the awaiting caller just as the client's own exceptions do. Some methods also log a
 * failure before passing it on, mostly by way of postLogged. Texts and JSON are taken by value, so
 * they live in the coroutine's frame while it is suspended.
 */
#include "quelva/actions/actions.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/quelva_log.h"
#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(GoogleSheetsTab)

namespace {

// `what` opens the error text, so a failure names its request: "The product reply: expected an
// object, got ..." for a product.
JsonObject replyObject(const HttpResponse& reply, const char* what) {
  const Json& data = reply.data();
  if (!data.isObject())
    throw TypeError(QStringLiteral("%1: expected an object, got %2").arg(QLatin1String(what), QLatin1String(data.kindName())));
  return JsonObject(data);
}

// Only the first character changes: "addToCart" would become "AddToCart". The check for empty is
// needed because name[0] must exist. The parameter is a copy, so the caller's text stays as it
// was.
QString raisedFirstLetter(QString name) {
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  return name;
}

// Keeps a null member apart from an empty text: the first gives nullopt, the second an empty
// QString.
std::optional<QString> optionalTextMember(const Json& json, const char* key) {
  const Json value = json.value(QLatin1String(key));
  if (value.isNull()) return std::nullopt;
  return value.toString();
}

}  // namespace

QString pixelEventWireName(SendEventToMetaPixelActionEvents event) { return raisedFirstLetter(enumText(event)); }
QString pixelEventWireName(SendEventToTiktokPixelActionEvents event) { return raisedFirstLetter(enumText(event)); }

// Null passes the check as an object does; an array or a text is refused.
EcotrackLoginTokenResult EcotrackLoginTokenResult::fromJson(const Json& json) {
  if (!json.isNull() && !json.isObject())
    throw TypeError(QStringLiteral("EcotrackLoginTokenResult: expected an object, got %1").arg(QLatin1String(json.kindName())));
  EcotrackLoginTokenResult r;
  const Json success = json.value(QStringLiteral("success"));
  // A null "success" counts as false, and toBool is not called on it.
  r.success = !success.isNull() && success.toBool();
  // A null message becomes an empty text, but apiToken stays optional, so a caller can tell a
  // missing token from an empty one.
  r.message = optionalTextMember(json, "message").value_or(QString());
  r.apiToken = optionalTextMember(json, "apiToken");
  const Json profile = json.value(QStringLiteral("profile"));
  // A profile of another kind is left unset rather than treated as an error.
  if (profile.isObject()) r.profile = JsonObject(profile);
  return r;
}

// logPrefix is a bare pointer read after the suspension, so it must outlive the whole request; the
// callers pass string literals.
QCoro::Task<JsonObject> Actions::postLogged(QString path, Json body, const char* logPrefix,
                                            std::optional<CancelToken> token) {
  try {
    const HttpResponse reply = co_await client_->post(path, std::move(body), std::move(token));
    // Checked inside the try, so a reply that is not an object is logged like a failed request.
    co_return replyObject(reply, "The action's reply");
  } catch (const std::exception& error) {
    QUELVA_CO_INFO(lcQuelva).noquote() << QLatin1String(logPrefix) + QString::fromUtf8(error.what());
    // A bare throw passes on the same exception with its own type, so callers can still catch the
    // specific kind.
    throw;
  }
}

QCoro::Task<QList<JsonObject>> Actions::getObjectList(QString path, Json query, std::optional<CancelToken> token) {
  // path is not moved, unlike the other arguments, because the error text below still needs it.
  const HttpResponse reply = co_await client_->get(path, std::move(query), std::move(token));
  const Json& data = reply.data();
  if (!data.isArray())
    throw TypeError(QStringLiteral("%1: expected an array, got %2").arg(path, QLatin1String(data.kindName())));
  QList<JsonObject> out;
  // Keeps the order of the reply; an empty array gives an empty list, not an error.
  for (qsizetype i = 0; i < data.size(); ++i) out.append(JsonObject(data.at(i)));
  co_return out;
}

QCoro::Task<QString> Actions::getGoogleSheetsAuthUrl(QString storeId, std::optional<CancelToken> token) {
  // The store id travels as an encoded query value: an id holding "&" or
  // "#" must not add parameters to the consent request.
  Json query = Json::object();
  query.set(QStringLiteral("storeId"), storeId);
  const HttpResponse reply =
      co_await client_->get(QStringLiteral("/oauth2/google/sheets/auth-url"), std::move(query), std::move(token));
  const Json url = reply.data().value(QStringLiteral("authUrl"));
  // Without this check a reply lacking the address would not be told apart from a usable one; here
  // it raises instead.
  if (!url.isString()) throw TypeError(QStringLiteral("The consent reply holds no \"authUrl\" text"));
  co_return url.toString();
}

QCoro::Task<JsonObject> Actions::syncHeaders(QList<Json> columns, QString sheetId, QString sheetName, QString storeId,
                                             std::optional<CancelToken> token) {
  try {
    // The store id is part of the path here, not a query or body value, so it goes through
    // pathSegment first.
    const QString path = QStringLiteral("/stores/") + pathSegment(storeId) +
                         QStringLiteral("/integrations/google-sheets/sync-headers");
    Json list = Json::array();
    // columns is this coroutine's own copy, so its elements can be moved out; their order is kept.
    for (Json& column : columns) list.append(std::move(column));
    Json body = Json::object();
    body.set(QStringLiteral("sheetId"), sheetId);
    body.set(QStringLiteral("sheetName"), sheetName);
    body.set(QStringLiteral("columns"), std::move(list));
    const HttpResponse reply = co_await client_->post(path, std::move(body), std::move(token));
    co_return replyObject(reply, "The header synchronisation reply");
  } catch (const std::exception& error) {
    // Logged here rather than through postLogged, but to the same effect: the text is written and
    // the exception goes on to the caller.
    QUELVA_CO_INFO(lcQuelva).noquote() << QStringLiteral("Error syncing Google Sheets headers: ") + QString::fromUtf8(error.what());
    throw;
  }
}

QCoro::Task<QList<JsonObject>> Actions::fetchGoogleSheetsFilesByStoreId(QString storeId,
                                                                        std::optional<CancelToken> token) {
  Json query = Json::object();
  query.set(QStringLiteral("storeId"), storeId);
  // A QCoro task starts when it is called, so the request is under way before the co_await below,
  // which only waits for its result.
  auto files = getObjectList(QStringLiteral("/actions/fetchGoogleSheetsFilesByStoreId"), std::move(query), std::move(token));
  co_return co_await std::move(files);
}

QCoro::Task<QList<GoogleSheetsTab>> Actions::fetchGoogleSheetsTabsByFileId(QString storeId, QString fileId,
                                                                           std::optional<CancelToken> token) {
  Json query = Json::object();
  query.set(QStringLiteral("storeId"), storeId);
  query.set(QStringLiteral("fileId"), fileId);
  const HttpResponse reply = co_await client_->get(QStringLiteral("/actions/fetchGoogleSheetsTabsByFileId"),
                                                   std::move(query), std::move(token));
  // The reply is read straight into typed records, without the JsonObject step that getObjectList
  // takes.
  co_return record::read<QList<GoogleSheetsTab>>(reply.data(), "GoogleSheetsTab list");
}

QCoro::Task<JsonObject> Actions::generateCatalogCsv(QString platform, QString storeId, std::optional<CancelToken> token) {
  Json body = Json::object();
  body.set(QStringLiteral("storeId"), storeId);
  body.set(QStringLiteral("platform"), platform);
  // postLogged does both the logging and the check of the reply, so nothing is caught here.
  auto reply = postLogged(QStringLiteral("/actions/generateCatalogCsv"), std::move(body),
                          "Error getting catalog CSV download link: ", std::move(token));
  co_return co_await std::move(reply);
}

QCoro::Task<EcotrackLoginTokenResult> Actions::createTokenForEcotrackByEmailAndPassword(
    QString baseUrl, QString email, QString password, std::optional<CancelToken> token) {
  Json body = Json::object();
  body.set(QStringLiteral("baseUrl"), baseUrl);
  body.set(QStringLiteral("email"), email);
  body.set(QStringLiteral("password"), password);
  // Nothing is caught or logged in this method; an exception goes straight to the caller.
  const HttpResponse reply = co_await client_->post(QStringLiteral("/actions/createTokenForEcotrackByEmailAndPassword"),
                                                    std::move(body), std::move(token));
  co_return EcotrackLoginTokenResult::fromJson(reply.data());
}

QCoro::Task<void> Actions::syncEcotrackOrders(QString by, Json data, QString storeId, std::optional<CancelToken> token) {
  try {
    Json body = Json::object();
    body.set(QStringLiteral("storeId"), storeId);
    body.set(QStringLiteral("data"), std::move(data));
    body.set(QStringLiteral("by"), by);
    // The reply's content is not looked at: finishing without an exception is the only sign of
    // success.
    co_await client_->post(QStringLiteral("/actions/syncEcotrackOrders"), std::move(body), std::move(token));
  } catch (const std::exception& error) {
    QUELVA_CO_INFO(lcQuelva).noquote() << QStringLiteral("Error syncing Ecotrack orders: ") + QString::fromUtf8(error.what());
    throw;
  }
}

namespace {

// {"event", "storeId", then the orders under `ordersKey`}.
Json pixelEventBody(const QString& event, const QString& storeId, const char* ordersKey, Json orders) {
  Json body = Json::object();
  body.set(QStringLiteral("event"), event);
  body.set(QStringLiteral("storeId"), storeId);
  // The key goes with the kind of value: the single-order methods send "orderId" with one text,
  // the bulk ones "orderIds" with an array, such as ["7", "8"] for the orders 7 and 8.
  body.set(QLatin1String(ordersKey), std::move(orders));
  return body;
}

Json orderIdList(const QStringList& ids) {
  // No ids give an empty array, and the bulk methods still send their request with it.
  Json list = Json::array();
  for (const QString& id : ids) list.append(id);
  return list;
}

}  // namespace

QCoro::Task<JsonObject> Actions::sendEventToMetaPixel(SendEventToMetaPixelActionEvents event, QString orderId,
                                                      QString storeId, std::optional<CancelToken> token) {
  auto reply = postLogged(QStringLiteral("/actions/sendEventToMetaPixel"),
                          pixelEventBody(pixelEventWireName(event), storeId, "orderId", Json(orderId)),
                          "Error sending Meta Pixel event: ", std::move(token));
  co_return co_await std::move(reply);
}

QCoro::Task<JsonObject> Actions::sendEventToTiktokPixel(SendEventToTiktokPixelActionEvents event, QString orderId,
                                                        QString storeId, std::optional<CancelToken> token) {
  auto reply = postLogged(QStringLiteral("/actions/sendEventToTiktokPixel"),
                          pixelEventBody(pixelEventWireName(event), storeId, "orderId", Json(orderId)),
                          "Error sending TikTok Pixel event: ", std::move(token));
  co_return co_await std::move(reply);
}

QCoro::Task<JsonObject> Actions::sendEventsToMetaPixel(SendEventToMetaPixelActionEvents event, QStringList orderIds,
                                                       QString storeId, std::optional<CancelToken> token) {
  // All orders travel in one request, so a failure is raised and logged once for the whole batch,
  // not for each order.
  auto reply = postLogged(QStringLiteral("/actions/sendEventsToMetaPixel"),
                          pixelEventBody(pixelEventWireName(event), storeId, "orderIds", orderIdList(orderIds)),
                          "Error sending bulk Meta Pixel events: ", std::move(token));
  co_return co_await std::move(reply);
}

QCoro::Task<JsonObject> Actions::sendEventsToTiktokPixel(SendEventToTiktokPixelActionEvents event, QStringList orderIds,
                                                         QString storeId, std::optional<CancelToken> token) {
  auto reply = postLogged(QStringLiteral("/actions/sendEventsToTiktokPixel"),
                          pixelEventBody(pixelEventWireName(event), storeId, "orderIds", orderIdList(orderIds)),
                          "Error sending bulk TikTok Pixel events: ", std::move(token));
  co_return co_await std::move(reply);
}

QCoro::Task<JsonObject> Actions::sendMetaPixelTestEvent(MetaPixel pixel, QString code, std::optional<CancelToken> token) {
  Json body = Json::object();
  body.set(QStringLiteral("id"), pixel.id);
  // The optional is read only when it holds a key; otherwise a default Json takes its place.
  body.set(QStringLiteral("key"), pixel.key ? Json(*pixel.key) : Json());
  body.set(QStringLiteral("code"), code);
  auto reply = postLogged(QStringLiteral("/actions/sendMetaPixelTestEvent"), std::move(body),
                          "Error sending Meta Pixel test event: ", std::move(token));
  co_return co_await std::move(reply);
}

QCoro::Task<JsonObject> Actions::sendTiktokPixelTestEvent(TiktokPixel pixel, QString testCode,
                                                          std::optional<CancelToken> token) {
  Json body = Json::object();
  body.set(QStringLiteral("id"), pixel.id);
  // As with the Meta pixel's key, an unset token is replaced by a default Json. The member names
  // differ between the two test requests ("key" and "code" there, "accessToken" and "testCode"
  // here), so the bodies are not interchangeable.
  body.set(QStringLiteral("accessToken"), pixel.accessToken ? Json(*pixel.accessToken) : Json());
  body.set(QStringLiteral("testCode"), testCode);
  auto reply = postLogged(QStringLiteral("/actions/sendTiktokPixelTestEvent"), std::move(body),
                          "Error sending TikTok Pixel test event: ", std::move(token));
  co_return co_await std::move(reply);
}

QCoro::Task<JsonObject> Actions::fetchLightfunnelsProductByUrl(QString url, std::optional<CancelToken> token) {
  Json query = Json::object();
  query.set(QStringLiteral("url"), url);
  const HttpResponse reply = co_await client_->get(QStringLiteral("/actions/fetchLightfunnelsProductByUrl"),
                                                   std::move(query), std::move(token));
  // A reply that is not an object raises TypeError, but unlike the postLogged requests it leaves
  // no log line here.
  co_return replyObject(reply, "The product reply");
}

// Defines one import method whose name is also the last part of its path, through #Method;
// renaming a method therefore changes the address it asks. `key` has to be a string literal,
// because QStringLiteral takes nothing else.
#define QUELVA_PRODUCT_IMPORT(Method, key)                                                              \
  QCoro::Task<QList<JsonObject>> Actions::Method(QString value, std::optional<CancelToken> token) {    \
    Json query = Json::object();                                                                        \
    query.set(QStringLiteral(key), value);                                                              \
    auto products = getObjectList(QStringLiteral("/actions/" #Method), std::move(query), std::move(token)); \
    co_return co_await std::move(products);                                                             \
  }

// This line defines fetchYoucanProductsByHost, which asks "/actions/fetchYoucanProductsByHost"
// with its argument as the query value "host" and gives back the reply's array as a list of
// objects.
QUELVA_PRODUCT_IMPORT(fetchYoucanProductsByHost, "host")
QUELVA_PRODUCT_IMPORT(fetchWoocommerceProductsByHost, "host")
QUELVA_PRODUCT_IMPORT(fetchFoorwebProductsBySubdomain, "subdomain")
QUELVA_PRODUCT_IMPORT(fetchStoreinoProductsByUrl, "url")

#undef QUELVA_PRODUCT_IMPORT

}  // namespace quelva
