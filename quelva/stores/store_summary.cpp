/*
 * Expands the record definitions for the order counts and their wrapper.
 */
#include "quelva/stores/store_summary.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(StoreOrdersSummary)
QUELVA_DEFINE_RECORD(StoreSummary)

}  // namespace quelva
