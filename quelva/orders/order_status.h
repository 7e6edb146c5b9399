#pragma once
#include "quelva/core/enum.h"
#include "quelva/core/json.h"

#include <optional>

namespace quelva {

QUELVA_ENUM(OrderStatus, draft, pending, review, accepted, processing, completed, cancelled)
QUELVA_ENUM(PaymentStatus, unpaid, paid, received)
QUELVA_ENUM(DeliveryStatus, pending, delivering, delivered, returned)
QUELVA_ENUM(ShippingType, home, pickup, store)

// Stores, carriers and imports spell the delivery kind in many ways; an order
// must still open, so an unknown spelling is taken as home delivery.
ShippingType shippingTypeFromJson(const Json::Raw& value);
QUELVA_ENUM_TOLERANT(ShippingType, shippingTypeFromJson)

Json shippingTypeNullableToJson(const std::optional<ShippingType>& value);

}  // namespace quelva
