/*
 * Creates and deletes parcels over Noest's HTTP API and builds label addresses, adding the
 * merchant's token to each body or query. A send passes its reply through masking, the success
 * check and the tracking check, in that order, before recording it on the order. Deletion masks
 * and checks its reply the same way, and detach clears the dispatch only after that. Deletion and
 * the label address both start from the tracking id the order already carries.
 */
#include "quelva/integrations/noest/noest_delivery_service.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/quelva_log.h"
#include "quelva/core/record_codec.h"
#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva/orders/order.h"

namespace quelva {

QUELVA_DEFINE_RECORD(NoestOrderCreateRequest)

namespace {

// Anything but the JSON value true counts as a refusal, a reply without the member included. A
// text message "Bad phone" gives "Error!: Bad phone"; a message of another type, such as an object
// of field errors, is shown as its JSON.
void refuseUnlessNoestSuccess(const Json& reply) {
  if (reply.value(QStringLiteral("success")) == Json(true)) return;
  const Json message = reply.value(QStringLiteral("message"));
  throw DeliveryException(QStringLiteral("Error!: ") + (message.isString() ? message.toString() : message.dumpString()));
}

// Both callers ask for the id first, so an order without one fails before a request or an address
// is made.
QString noestTrackingOrFail(const Order& order) {
  const auto tracking = noestTrackingId(order);
  if (!tracking) throw DeliveryException(QStringLiteral("Order has no Noest tracking ID"));
  return *tracking;
}

}  // namespace

NoestDeliveryService::NoestDeliveryService(NoestDeliveryIntegration integration, HttpClient& plainClient, QUrl host)
    : DeliveryService(std::move(integration), plainClient), host_(std::move(host)) {}

std::optional<qint64> NoestOrderCreateRequest::weightFromText(const QString& text) {
  // toLongLong returns 0 for unreadable text too, so the flag is what tells a typed "0" from
  // "abc". " 12 " gives 12.
  bool ok = false;
  const qint64 weight = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return weight;
}

QString NoestDeliveryService::name() const { return QString::fromLatin1(carrier_names::kNoest); }

QString NoestDeliveryService::endpoint(const char* path) const {
  QString base = host_.toString(QUrl::FullyEncoded);
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + QString::fromLatin1(path);
}

Json NoestDeliveryService::maskedReply(const HttpResponse& reply) const {
  Json data;
  try {
    data = Json::parse(reply.body());
  } catch (const std::exception&) {
    // The parser's own message is dropped for a fixed text, since a body that cannot be parsed
    // cannot be masked either.
    throw DeliveryException(QStringLiteral("Error!: unreadable reply from Noest"));
  }
  return masked(std::move(data));
}

Json NoestDeliveryService::masked(Json data) const {
  const QString token = integration().token;
  // An empty token would make an empty needle, which is found in every text.
  if (token.isEmpty()) return data;
  // Masked in the written form, so that a repeat inside any text of the
  // reply goes too; the token as JSON writes it (quotes, backslashes escaped).
  QByteArray written = data.dump();
  QByteArray needle = Json(token).dump();
  // Cuts the quotes that dump() puts around the text: the token a"b is written as "a\"b" and
  // searched for as a\"b. With the quotes left on, only a text equal to the whole token would
  // match.
  needle = needle.mid(1, needle.size() - 2);
  if (!written.contains(needle)) return data;
  written.replace(needle, QByteArray(record::kMask));
  return Json::parse(written);
}

QCoro::Task<NoestOrderResponse> NoestDeliveryService::send(Order order, NoestOrderCreateRequest request) {
  // An empty tracking text does not count as sent, so such an order may be sent again.
  if (const std::optional<QString> existing = noestTrackingId(order); existing && !existing->isEmpty())
    throw StateError(QStringLiteral("Order %1 is already sent to Noest (tracking: %2)").arg(order.id, *existing));
  Json body = request.toJson();
  // The credentials are no fields of the request record, so they are added to its JSON here.
  body.set(QStringLiteral("api_token"), integration().token);
  body.set(QStringLiteral("user_guid"), integration().guid);
  const QStringList sentIds{order.id};
  // Noest refuses in its own words with 200 and "success" false.
  const CarrierReplyShape noestReply = [](const Json& answer) {
    return isCarrierRefusalReply(answer) ||
           (answer.value(QStringLiteral("success")) == Json(true) && carrierReplyWithText("tracking")(answer));
  };
  // Kept masked, as the order records it: the journal's file never holds
  // the token.
  const CarrierParcelReader parcels = [this, id = order.id](const Json& answer) {
    // Keyed by the order's id; a reply without success leaves the map empty, so a refusal reports
    // no parcel.
    QHash<QString, Json> made;
    if (answer.value(QStringLiteral("success")) == Json(true)) made.insert(id, masked(answer));
    return made;
  };
  const HttpResponse reply =
      co_await postCarrierSend(client(), order.storeId, name(), endpoint("/api/public/create/order"), std::move(body),
                               sentIds, noestReply, parcels);
  // The reader above masked a copy of its own; this reply still holds the carrier's text and is
  // masked before an error or the order can take it.
  const Json data = maskedReply(reply);
  refuseUnlessNoestSuccess(data);
  // Checked ahead of recordParcel, so a reply without a text tracking is not written to the order.
  if (!data.value(QStringLiteral("tracking")).isString())
    throw TypeError(QStringLiteral("Noest reply: \"tracking\" is not a text"));
  co_await recordParcel(order, data);
  co_return NoestOrderResponse{};
}

QCoro::Task<void> NoestDeliveryService::deleteParcel(Order order) {
  const QString tracking = noestTrackingOrFail(order);
  Json body = Json::object();
  body.set(QStringLiteral("api_token"), integration().token);
  body.set(QStringLiteral("user_guid"), integration().guid);
  body.set(QStringLiteral("tracking"), tracking);
  const HttpResponse reply = co_await client().post(endpoint("/api/public/delete/order"), std::move(body));
  const Json data = maskedReply(reply);
  // Logged before the check, so that refusals reach the log as well.
  deliveryLog(data.dumpString());
  refuseUnlessNoestSuccess(data);
}

QCoro::Task<void> NoestDeliveryService::detach(Order order) {
  // Passed as a copy because clearDispatch still needs the order; an exception here skips the
  // clearing.
  co_await deleteParcel(order);
  co_await clearDispatch(std::move(order));
  deliveryLog(QStringLiteral("done"));
}

QUrl NoestDeliveryService::getLabelUri(const Order& order) const {
  const QString tracking = noestTrackingOrFail(order);
  Json query = Json::object();
  query.set(QStringLiteral("api_token"), integration().token);
  query.set(QStringLiteral("tracking"), tracking);
  // The query is already percent-encoded and fromEncoded takes it as such: a "&" inside the token,
  // written as %26, stays part of the value.
  return QUrl::fromEncoded(endpoint("/api/public/get/order/label").toUtf8() + '?' + encodeQuery(query));
}

}  // namespace quelva
