/*
 * Holds the record definition that goes with the DispatcherIntegration struct.
 */
#include "quelva/integrations/dispatcher_integration.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(DispatcherIntegration)

}  // namespace quelva
