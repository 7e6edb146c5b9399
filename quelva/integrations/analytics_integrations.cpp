/*
 * Expands the definitions of the integration records that the header declares.
 */
#include "quelva/integrations/analytics_integrations.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(GoogleAnalyticsIntegration)
QUELVA_DEFINE_RECORD(GoogleTagsIntegration)
QUELVA_DEFINE_RECORD(AiIntegration)

}  // namespace quelva
