/*
 * Defines the record functions for the shipping price table, its per-state rates and its request
 * bodies.
 */
#include "quelva/shipping/shipping_price.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(ShippingStateRates)
QUELVA_DEFINE_RECORD(ShippingPrice)
QUELVA_DEFINE_RECORD(ShippingPriceCreate)
QUELVA_DEFINE_RECORD(ShippingPriceUpdate)

}  // namespace quelva
