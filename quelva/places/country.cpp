/*
 * Defines the record code of the country and currency types, keeping record_codec.h out of
 * country.h.
 */
#include "quelva/places/country.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(Country)
QUELVA_DEFINE_RECORD(CountryCreate)
QUELVA_DEFINE_RECORD(CountryUpdate)
QUELVA_DEFINE_RECORD(Currency)
QUELVA_DEFINE_RECORD(CurrencyCreate)
QUELVA_DEFINE_RECORD(CurrencyUpdate)

}  // namespace quelva
