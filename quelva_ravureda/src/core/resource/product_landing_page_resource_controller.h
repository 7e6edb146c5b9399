/*
 * Names the landing pages controller type and has includers link to its single instantiation
 * instead of generating their own.
 */
#pragma once
// The controller of the landing pages list, compiled once.

#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva_ravureda/src/core/resource/resource_controller.h"

namespace ravureda {

// These arguments must match the alias below and the explicit instantiation; another Create or
// Update type would name a different class.
extern template class ResourceController<quelva::ProductLandingPageRepository, quelva::ProductLandingPage,
                                         quelva::ProductLandingPageCreate, quelva::ProductLandingPageUpdate>;
using ProductLandingPageResourceController =
    ResourceController<quelva::ProductLandingPageRepository, quelva::ProductLandingPage,
                       quelva::ProductLandingPageCreate, quelva::ProductLandingPageUpdate>;

}  // namespace ravureda
