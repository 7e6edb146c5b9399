/*
 * Expands the record definitions of the order protection settings, the nested structs ahead of
 * SecurityIntegration, which holds them.
 */
#include "quelva/integrations/security_integration.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(SecurityIntegrationFrontendProtection)
QUELVA_DEFINE_RECORD(SecurityIntegrationBackendProtection)
QUELVA_DEFINE_RECORD(SecurityIntegrationOrdersProtection)
QUELVA_DEFINE_RECORD(SecurityIntegration)

}  // namespace quelva
