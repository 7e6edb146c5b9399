/*
 * Expands the record definitions for the three structs declared with QUELVA_RECORD.
 */
#include "quelva/shipping/shipping_method.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(ShippingMethod)
QUELVA_DEFINE_RECORD(ShippingMethodCreate)
QUELVA_DEFINE_RECORD(ShippingMethodUpdate)

}  // namespace quelva
