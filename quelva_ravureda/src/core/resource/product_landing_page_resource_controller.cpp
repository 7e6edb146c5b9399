/*
 * Holds the one explicit instantiation that the header's extern declaration relies on at link
 * time.
 */
#include "quelva_ravureda/src/core/resource/product_landing_page_resource_controller.h"

#include "quelva_ravureda/src/core/resource/resource_controller_impl.h"

namespace ravureda {

// Needs the member bodies from the impl header included above.
template class ResourceController<quelva::ProductLandingPageRepository, quelva::ProductLandingPage,
                                  quelva::ProductLandingPageCreate, quelva::ProductLandingPageUpdate>;

}  // namespace ravureda
