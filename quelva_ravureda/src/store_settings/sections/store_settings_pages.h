#pragma once
// The single-topic store settings pages under their page names.

#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"

namespace ravureda {

class PageRegistry;

// `services.back` is filled per page from the router that shows it.
void registerStoreSettingsPages(PageRegistry& pages, SettingsPageServices services);

}  // namespace ravureda
