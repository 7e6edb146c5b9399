/*
 * Supplies, with one macro line per struct, the definitions behind the integration records that
 * the header declares through QUELVA_RECORD.
 */
#include "quelva/products/product_integrations.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(MetaPixelData)
QUELVA_DEFINE_RECORD(TiktokPixelData)
QUELVA_DEFINE_RECORD(GoogleSheetsData)
QUELVA_DEFINE_RECORD(PaymentMethodData)
QUELVA_DEFINE_RECORD(CustomFieldsIntegrationData)
QUELVA_DEFINE_RECORD(IntegrationsData)

}  // namespace quelva
