#pragma once
// The enumerations of products and their variant trees.
#include "quelva/core/enum.h"

namespace quelva {

QUELVA_ENUM(ProductStatus, draft, published, archived, unlisted)
QUELVA_ENUM(ProductType, physical, digital, service)
// How a variant level is offered to the buyer.
QUELVA_ENUM(ProductVariantView, list, chips, dropdown)
// What an option's value holds.
QUELVA_ENUM(VariantOptionType, color, image, text)

}  // namespace quelva
