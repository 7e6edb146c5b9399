/*
 * Defines the record code of the landing page and its create and update payloads.
 */
#include "quelva/product_landing_pages/product_landing_page.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(ProductLandingPage)
QUELVA_DEFINE_RECORD(ProductLandingPageCreate)
QUELVA_DEFINE_RECORD(ProductLandingPageUpdate)

}  // namespace quelva
