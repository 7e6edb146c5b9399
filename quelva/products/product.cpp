/*
 * Defines the product records' code where ProductVariant and ProductVariantOption, which contain
 * each other, are both complete types.
 */
#include "quelva/products/product.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(ProductVariantOption)
QUELVA_DEFINE_RECORD(ProductVariant)
QUELVA_DEFINE_RECORD(ProductOffer)
QUELVA_DEFINE_RECORD(ProductAddon)
QUELVA_DEFINE_RECORD(Product)
QUELVA_DEFINE_RECORD(ProductCreate)
QUELVA_DEFINE_RECORD(ProductUpdate)

}  // namespace quelva
