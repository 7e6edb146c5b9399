/*
 * Defines the template record's code, keeping record_codec.h out of the header.
 */
#include "quelva/product_landing_page_templates/product_landing_page_template.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(ProductLandingPageTemplate)

}  // namespace quelva
