/*
 * Supplies the record definitions of the four Foorweb structs, each nested type before its user.
 */
#include "quelva_ravureda/src/tools/import/models/foorweb_product.h"

#include "quelva/core/record_codec.h"

namespace ravureda {

QUELVA_DEFINE_RECORD(FoorwebProductColorOption)
QUELVA_DEFINE_RECORD(FoorwebProductOption)
QUELVA_DEFINE_RECORD(FoorwebProductOffer)
QUELVA_DEFINE_RECORD(FoorwebProduct)

}  // namespace ravureda
