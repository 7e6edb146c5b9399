#include "quelva/integrations/carrier_integrations.h"

namespace quelva {

bool EcotrackDeliveryIntegration::parcelStockFieldEnabled() const {
  const Json value = metadata.value(QStringLiteral("parcelStock"));
  return !(value.isBool() && !value.toBool());
}

}  // namespace quelva
