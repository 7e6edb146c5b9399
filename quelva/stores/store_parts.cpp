/*
 * Expands the record definition macro once for each of the small store records, where the codec
 * header is included.
 */
#include "quelva/stores/store_parts.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(StoreDecoration)
QUELVA_DEFINE_RECORD(StoreDomain)
QUELVA_DEFINE_RECORD(StoreBanner)
QUELVA_DEFINE_RECORD(StoreAction)
QUELVA_DEFINE_RECORD(EmbaddedLocation)
QUELVA_DEFINE_RECORD(EmbaddedAddress)
QUELVA_DEFINE_RECORD(EmbaddedContact)

}  // namespace quelva
