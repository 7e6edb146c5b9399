/*
 * Defines the record functions for the store settings and the currency, language, country and
 * status entries inside them.
 */
#include "quelva/stores/store_configs.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(StoreCurrencyConfig)
QUELVA_DEFINE_RECORD(StoreLanguageConfig)
QUELVA_DEFINE_RECORD(StoreCountryConfig)
QUELVA_DEFINE_RECORD(CustomStatusMapping)
QUELVA_DEFINE_RECORD(StoreConfigs)

}  // namespace quelva
