/*
 * Defines the record functions for a store and its create and update bodies.
 */
#include "quelva/stores/store.h"

#include "quelva/core/kept_entries_codec.h"
#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(Store)
QUELVA_DEFINE_RECORD(StoreCreate)
QUELVA_DEFINE_RECORD(StoreUpdate)

}  // namespace quelva
