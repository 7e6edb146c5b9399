/*
 * Supplies the record definitions for the structs of a Storeino product, listed from the small
 * nested ones up to StoreinoProduct, which holds the others directly or through its members.
 */
#include "quelva_ravureda/src/tools/import/models/storeino_product.h"

#include "quelva/core/record_codec.h"

namespace ravureda {

QUELVA_DEFINE_RECORD(StoreinoPrice)
QUELVA_DEFINE_RECORD(StoreinoQuantity)
QUELVA_DEFINE_RECORD(StoreinoImage)
QUELVA_DEFINE_RECORD(StoreinoOptionValue)
QUELVA_DEFINE_RECORD(StoreinoOption)
QUELVA_DEFINE_RECORD(StoreinoVariantQuantity)
QUELVA_DEFINE_RECORD(StoreinoVariantOption)
QUELVA_DEFINE_RECORD(StoreinoVariant)
QUELVA_DEFINE_RECORD(StoreinoSeo)
QUELVA_DEFINE_RECORD(StoreinoCollection)
QUELVA_DEFINE_RECORD(StoreinoProduct)

}  // namespace ravureda
