/*
 * Expands QUELVA_DEFINE_RECORD for each struct that the header declares with QUELVA_RECORD; field
 * lists and defaults are kept there.
 */
#include "quelva/integrations/maystro_delivery/maystro_records.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(MaystroCustomer)
QUELVA_DEFINE_RECORD(MaystroDeliveryAddress)
QUELVA_DEFINE_RECORD(MaystroOrderedProduct)
QUELVA_DEFINE_RECORD(MaystroCreateOrderRequest)
QUELVA_DEFINE_RECORD(MaystroCreateOrderResponse)
QUELVA_DEFINE_RECORD(MaystroIndividualLabel)
QUELVA_DEFINE_RECORD(MaystroIndividualLabelsResponse)

}  // namespace quelva
