/*
 * Defines the record functions for one member of a store.
 */
#include "quelva/stores/store_member.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(StoreMember)

}  // namespace quelva
