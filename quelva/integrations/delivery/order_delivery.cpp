/*
 * Reads what a carrier's dispatch left in an order's metadata, giving an empty optional when it is
 * not there. The carrier readers, Ecomanager's apart, go through deliveryDataOf, which compares
 * the "service" name; those that want a single text go on through deliveryPayloadText into
 * "payload". As an order holds one "delivery" object with one "service", at most one of these
 * carriers finds data in it. Nothing is cached, so each call reads the metadata afresh.
 */
#include "quelva/integrations/delivery/order_delivery.h"

#include "quelva/core/format_error.h"
#include "quelva/orders/order.h"

namespace quelva {

std::optional<JsonObject> deliveryData(const Order& order) {
  const Json delivery = order.metadata.value(QStringLiteral("delivery"));
  if (delivery.isNull()) return std::nullopt;
  // A text or a list here throws, whereas deliveryDataOf takes the same value for no dispatch; the
  // carrier readers therefore do not fail on it.
  if (!delivery.isObject())
    throw TypeError(QStringLiteral("metadata.delivery: expected an object, got %1")
                        .arg(QString::fromLatin1(delivery.kindName())));
  return JsonObject(delivery);
}

std::optional<JsonObject> deliveryDataOf(const Order& order, const QString& service) {
  const Json delivery = order.metadata.value(QStringLiteral("delivery"));
  if (!delivery.isObject()) return std::nullopt;  // a value without a "service" names no carrier
  const Json name = delivery.value(QStringLiteral("service"));
  // The match is exact, case included: "Ecotrack" is not "ecotrack", and a "service" that is not
  // text matches no carrier.
  if (!name.isString() || name.toString() != service) return std::nullopt;
  return JsonObject(delivery);
}

std::optional<QString> deliveryPayloadText(const Order& order, const QString& service, const QString& key) {
  const auto data = deliveryDataOf(order, service);
  if (!data) return std::nullopt;
  const Json value = data->value(QStringLiteral("payload")).value(key);
  if (!value.isString()) return std::nullopt;
  // An empty text is still a value: a "tracking" of "" gives an optional holding "", so callers
  // that need a real id test for emptiness too.
  return value.toString();
}

namespace {
QString carrierName(const char* name) { return QString::fromLatin1(name); }

// Only the first text is tested for emptiness. The fallback is returned as it is, so the result
// can still be none or an empty text.
std::optional<QString> nonEmptyOr(std::optional<QString> text, const std::optional<QString>& fallback) {
  if (text && !text->isEmpty()) return text;
  return fallback;
}
}  // namespace

std::optional<JsonObject> ecotrackData(const Order& order) {
  return deliveryDataOf(order, carrierName(carrier_names::kEcotrack));
}
std::optional<QString> ecotrackTrackingId(const Order& order) {
  return deliveryPayloadText(order, carrierName(carrier_names::kEcotrack), QStringLiteral("tracking"));
}
// EcotrackDeliveryService's send and sendMany use this test to avoid sending an order twice.
bool isSentToEcotrack(const Order& order) {
  const auto tracking = ecotrackTrackingId(order);
  return tracking && !tracking->isEmpty();
}

std::optional<JsonObject> yalidineData(const Order& order) {
  return deliveryDataOf(order, carrierName(carrier_names::kYalidine));
}
std::optional<QString> yalidineTrackingId(const Order& order) {
  return deliveryPayloadText(order, carrierName(carrier_names::kYalidine), QStringLiteral("tracking"));
}
std::optional<QString> yalidineTicket(const Order& order) {
  return deliveryPayloadText(order, carrierName(carrier_names::kYalidine), QStringLiteral("label"));
}

std::optional<JsonObject> noestData(const Order& order) {
  return deliveryDataOf(order, carrierName(carrier_names::kNoest));
}
std::optional<QString> noestTrackingId(const Order& order) {
  return deliveryPayloadText(order, carrierName(carrier_names::kNoest), QStringLiteral("tracking"));
}

std::optional<JsonObject> procolisData(const Order& order) {
  return deliveryDataOf(order, carrierName(carrier_names::kProcolis));
}
std::optional<JsonObject> zimouData(const Order& order) {
  return deliveryDataOf(order, carrierName(carrier_names::kZimou));
}
std::optional<JsonObject> ecomanagerData(const Order& order) {
  const Json value = order.metadata.value(QStringLiteral("ecomanager"));
  if (!value.isObject()) return std::nullopt;
  return JsonObject(value);
}

std::optional<JsonObject> maystroData(const Order& order) {
  return deliveryDataOf(order, carrierName(carrier_names::kMaystro));
}
std::optional<QString> maystroDeliveryOrderId(const Order& order) {
  return deliveryPayloadText(order, carrierName(carrier_names::kMaystro), QStringLiteral("orderId"));
}
std::optional<QString> maystroTrackingNumber(const Order& order) {
  // The fallback ignores "service": an order dispatched with another carrier, or with none, still
  // gives its trackingCode. A result here is thus no proof of a Maystro dispatch; maystroData
  // tells that.
  return nonEmptyOr(deliveryPayloadText(order, carrierName(carrier_names::kMaystro), QStringLiteral("trackingNumber")),
                    order.trackingCode);
}

std::optional<JsonObject> zrexpressData(const Order& order) {
  return deliveryDataOf(order, carrierName(carrier_names::kZrexpress));
}
std::optional<QString> zrexpressParcelId(const Order& order) {
  return deliveryPayloadText(order, carrierName(carrier_names::kZrexpress), QStringLiteral("parcelId"));
}
std::optional<QString> zrexpressTrackingNumber(const Order& order) {
  // With "trackingNumber" set to "" and a trackingCode of "Z1", the result is "Z1".
  return nonEmptyOr(
      deliveryPayloadText(order, carrierName(carrier_names::kZrexpress), QStringLiteral("trackingNumber")),
      order.trackingCode);
}

}  // namespace quelva
