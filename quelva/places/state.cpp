/*
 * Defines the record code of states and cities, both the platform's and those of the Zimou
 * carrier.
 */
#include "quelva/places/state.h"

#include "quelva/core/record_codec.h"

namespace quelva::places {

QUELVA_DEFINE_RECORD(State)
QUELVA_DEFINE_RECORD(City)
QUELVA_DEFINE_RECORD(StateCreate)
QUELVA_DEFINE_RECORD(StateUpdate)
QUELVA_DEFINE_RECORD(CityCreate)
QUELVA_DEFINE_RECORD(CityUpdate)
QUELVA_DEFINE_RECORD(ZimouState)
QUELVA_DEFINE_RECORD(ZimouCity)

}  // namespace quelva::places
