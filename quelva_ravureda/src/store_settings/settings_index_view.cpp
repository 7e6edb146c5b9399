#include "quelva_ravureda/src/store_settings/settings_index_view.h"
