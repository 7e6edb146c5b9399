/*
 * Emits the controller code that users of the templates list link to.
 */
#include "quelva_ravureda/src/core/resource/product_landing_page_template_resource_controller.h"

#include "quelva_ravureda/src/core/resource/resource_controller_impl.h"

namespace ravureda {

// Create and Update keep their void defaults, as in the extern declaration.
template class ResourceController<quelva::ProductLandingPageTemplateRepository, quelva::ProductLandingPageTemplate>;

}  // namespace ravureda
