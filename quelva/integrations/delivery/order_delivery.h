#pragma once
// Where an order keeps its dispatch: the metadata's "delivery" object
// {"status", "service", "payload"}, written when a carrier accepted a parcel
// and set to null when the dispatch is undone. These readers make no request
// and change nothing; each carrier's answers only when "service" names it.

#include "quelva/core/json_object.h"

#include <QString>

#include <optional>

namespace quelva {

struct Order;

namespace carrier_names {
inline constexpr const char* kEcotrack = "ecotrack";
inline constexpr const char* kYalidine = "yalidine";
inline constexpr const char* kZrexpress = "zrexpress";
inline constexpr const char* kMaystro = "maystroDelivery";
inline constexpr const char* kNoest = "noest";
inline constexpr const char* kProcolis = "procolis";
inline constexpr const char* kZimou = "zimou";
inline constexpr const char* kOrderdz = "orderdz";
inline constexpr const char* kEcomanager = "ecomanager";
}  // namespace carrier_names

// The "delivery" object whatever its service; none when absent or null, a
// TypeError when it is some other value.
[[nodiscard]] std::optional<JsonObject> deliveryData(const Order& order);
// The "delivery" object when its "service" is `service`.
[[nodiscard]] std::optional<JsonObject> deliveryDataOf(const Order& order, const QString& service);
// The text under `key` in that object's "payload"; none when any part is missing
// or the value is no text.
[[nodiscard]] std::optional<QString> deliveryPayloadText(const Order& order, const QString& service,
                                                         const QString& key);

[[nodiscard]] std::optional<JsonObject> ecotrackData(const Order& order);
[[nodiscard]] std::optional<QString> ecotrackTrackingId(const Order& order);
// Sent to Ecotrack: a non-empty tracking id.
[[nodiscard]] bool isSentToEcotrack(const Order& order);

[[nodiscard]] std::optional<JsonObject> yalidineData(const Order& order);
[[nodiscard]] std::optional<QString> yalidineTrackingId(const Order& order);
// The address of the parcel's printable ticket.
[[nodiscard]] std::optional<QString> yalidineTicket(const Order& order);

[[nodiscard]] std::optional<JsonObject> noestData(const Order& order);
[[nodiscard]] std::optional<QString> noestTrackingId(const Order& order);

[[nodiscard]] std::optional<JsonObject> procolisData(const Order& order);
[[nodiscard]] std::optional<JsonObject> zimouData(const Order& order);
// The Ecomanager carrier's own map, apart from "delivery".
[[nodiscard]] std::optional<JsonObject> ecomanagerData(const Order& order);

[[nodiscard]] std::optional<JsonObject> maystroData(const Order& order);
[[nodiscard]] std::optional<QString> maystroDeliveryOrderId(const Order& order);
// The payload's non-empty "trackingNumber", else the order's trackingCode.
[[nodiscard]] std::optional<QString> maystroTrackingNumber(const Order& order);

[[nodiscard]] std::optional<JsonObject> zrexpressData(const Order& order);
[[nodiscard]] std::optional<QString> zrexpressParcelId(const Order& order);
// The payload's non-empty "trackingNumber", else the order's trackingCode.
[[nodiscard]] std::optional<QString> zrexpressTrackingNumber(const Order& order);

}  // namespace quelva
