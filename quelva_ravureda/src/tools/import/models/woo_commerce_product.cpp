/*
 * Supplies the record definitions for the structs of a WooCommerce product, nested types before
 * those that hold them, with WooCommerceProduct last. The fields and their defaults are set in the
 * header.
 */
#include "quelva_ravureda/src/tools/import/models/woo_commerce_product.h"

#include "quelva/core/record_codec.h"

namespace ravureda {

// A struct added to the header with QUELVA_RECORD gets its matching line here.
QUELVA_DEFINE_RECORD(WooCommerceProductPrices)
QUELVA_DEFINE_RECORD(WooCommerceProductImage)
QUELVA_DEFINE_RECORD(WooCommerceProductCategory)
QUELVA_DEFINE_RECORD(WooCommerceProductTag)
QUELVA_DEFINE_RECORD(WooCommerceProductAttributeTerm)
QUELVA_DEFINE_RECORD(WooCommerceProductAttribute)
QUELVA_DEFINE_RECORD(WooCommerceProductVariationAttribute)
QUELVA_DEFINE_RECORD(WooCommerceProductVariation)
QUELVA_DEFINE_RECORD(WooCommerceAddToCart)
QUELVA_DEFINE_RECORD(WooCommerceProduct)

}  // namespace ravureda
