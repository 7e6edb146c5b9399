#include "quelva/integrations/webhooks_integration.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(WebhookConfig)
QUELVA_DEFINE_RECORD(WebhooksIntegration)

}  // namespace quelva
