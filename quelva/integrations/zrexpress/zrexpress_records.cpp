/*
 * Turns the delivery type into its wire text and expands the record code for the structs declared
 * in the header.
 */
#include "quelva/integrations/zrexpress/zrexpress_records.h"

#include "quelva/core/record_codec.h"

namespace quelva {

// Any value other than pickupPoint reads "home". The posted bodies and the record writer both use
// this text, so they cannot drift apart.
QString zrexpressDeliveryTypeText(ZrexpressDeliveryType type) {
  return type == ZrexpressDeliveryType::pickupPoint ? QStringLiteral("pickup-point") : QStringLiteral("home");
}

Json zrexpressDeliveryTypeJson(const ZrexpressDeliveryType& type) { return Json(zrexpressDeliveryTypeText(type)); }

QUELVA_DEFINE_RECORD(ZrexpressPhone)
QUELVA_DEFINE_RECORD(ZrexpressCustomer)
QUELVA_DEFINE_RECORD(ZrexpressDeliveryAddress)
QUELVA_DEFINE_RECORD(ZrexpressOrderedProduct)
QUELVA_DEFINE_RECORD(ZrexpressParcelCreateRequest)
QUELVA_DEFINE_RECORD(ZrexpressParcelCreateResponse)
QUELVA_DEFINE_RECORD(ZrexpressLabelsResponse)
QUELVA_DEFINE_RECORD(ZrexpressIndividualLabel)
QUELVA_DEFINE_RECORD(ZrexpressIndividualLabelsResponse)

}  // namespace quelva
