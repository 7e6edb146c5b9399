#pragma once
// Registers the stores list ("ReravuzaStores"), the invitation screen
// ("InviteAcceptanceView") and the store overview ("StoreOverview") with the
// page registry, all built over the one set of stores services.

#include "quelva_ravureda/src/stores/views/stores_view_source.h"

namespace ravureda {

class PageRegistry;

void registerStoresPages(PageRegistry& pages, const StoresViewServices& services);

}  // namespace ravureda
