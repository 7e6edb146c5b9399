#pragma once
// The single-topic store settings pages under their page names.

#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"
#include "quelva_ravureda/src/store_settings/settings_index_view.h"

namespace quelva {
class CategoryRepository;
}  // namespace quelva

namespace ravureda {

class PageRegistry;

// The index and the single-topic pages; `back` and `push` are filled per
// page from the router that shows it. `index` gives the regional editors and
// the onboarding panel. The domain page's holder asks `services.repository`
// (required here), the categories page's `categoryRepository`; both outlive
// the registry.
void registerStoreSettingsPages(PageRegistry& pages, SettingsPageServices services, StoreSettingsIndexServices index,
                                quelva::CategoryRepository& categoryRepository);

}  // namespace ravureda
