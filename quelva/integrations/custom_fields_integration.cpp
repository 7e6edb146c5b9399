/*
 * Defines the record functions of the custom field types through QUELVA_DEFINE_RECORD.
 */
#include "quelva/integrations/custom_fields_integration.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(CustomField)
QUELVA_DEFINE_RECORD(CustomFieldsIntegration)

}  // namespace quelva
