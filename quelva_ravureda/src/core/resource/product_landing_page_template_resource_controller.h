#pragma once
// The controller of a store's landing-page templates list, compiled once.

#include "quelva/product_landing_page_templates/product_landing_page_template_repository.h"
#include "quelva_ravureda/src/core/resource/resource_controller.h"

namespace ravureda {

extern template class ResourceController<quelva::ProductLandingPageTemplateRepository,
                                         quelva::ProductLandingPageTemplate>;
using ProductLandingPageTemplateResourceController =
    ResourceController<quelva::ProductLandingPageTemplateRepository, quelva::ProductLandingPageTemplate>;

}  // namespace ravureda
