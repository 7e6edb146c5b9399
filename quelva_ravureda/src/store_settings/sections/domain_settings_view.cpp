#include "quelva_ravureda/src/store_settings/sections/domain_settings_view.h"
