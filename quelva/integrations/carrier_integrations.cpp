/*
 * Supplies the out-of-line definitions of the carrier records through QUELVA_DEFINE_RECORD, and
 * the rule for the parcel stock field.
 */
#include "quelva/integrations/carrier_integrations.h"

#include "quelva/core/record_codec.h"

namespace quelva {

bool EcotrackDeliveryIntegration::parcelStockFieldEnabled() const {
  const Json value = metadata.value(QStringLiteral("parcelStock"));
  // A missing key, a null or a non-boolean such as the text "false" leaves the field on.
  return !(value.isBool() && !value.toBool());
}

}  // namespace quelva

namespace quelva {

QUELVA_DEFINE_RECORD(YalidineDeliveryIntegration)
QUELVA_DEFINE_RECORD(EcotrackDeliveryIntegration)
QUELVA_DEFINE_RECORD(EcomanagerDeliveryIntegration)
QUELVA_DEFINE_RECORD(ProcolisDeliveryIntegration)
QUELVA_DEFINE_RECORD(NoestDeliveryIntegration)
QUELVA_DEFINE_RECORD(OrderdzDeliveryIntegration)
QUELVA_DEFINE_RECORD(ZimouExpressDeliveryIntegration)
QUELVA_DEFINE_RECORD(ZrexpressDeliveryIntegration)
QUELVA_DEFINE_RECORD(MaystroDeliveryIntegration)

}  // namespace quelva
