/*
 * Expands the payment record definitions, each in the namespace that declares its struct.
 */
#include "quelva/integrations/payment_integration.h"

#include "quelva/core/record_codec.h"

namespace quelva::integrations {

QUELVA_DEFINE_RECORD(PaymentMethodConfig)

}  // namespace quelva::integrations

namespace quelva {

QUELVA_DEFINE_RECORD(PaymentIntegration)

}  // namespace quelva
