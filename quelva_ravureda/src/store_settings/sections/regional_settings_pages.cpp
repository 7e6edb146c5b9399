/*
 * Gives the page registry one factory for each of the three regional pages. A factory runs when
 * its page is requested and builds a new view from the shared stores bloc, the store id in the
 * request's arguments and the request's parent widget.
 */
#include "quelva_ravureda/src/store_settings/sections/regional_settings_pages.h"

#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/store_settings/sections/countries_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/currencies_settings_view.h"
#include "quelva_ravureda/src/store_settings/sections/languages_settings_view.h"

namespace ravureda {

namespace {

// A request without this argument gives an empty id; it is passed on to the view unchecked.
QString regionalPagesStoreId(const PageRequest& request) {
  return request.arguments.value(QStringLiteral("storeId")).toString();
}

}  // namespace

void registerRegionalSettingsPages(PageRegistry& pages, ReravuzaStoresBloc& stores) {
  // The factories copy this pointer and use it whenever a page is opened, after this function has
  // returned.
  ReravuzaStoresBloc* holder = &stores;
  pages.registerPage(QStringLiteral("LanguagesSettingsPage"), [holder](const PageRequest& request) -> QWidget* {
    return new LanguagesSettingsView(*holder, regionalPagesStoreId(request), request.parent);
  });
  pages.registerPage(QStringLiteral("CountriesSettingsPage"), [holder](const PageRequest& request) -> QWidget* {
    return new CountriesSettingsView(*holder, regionalPagesStoreId(request), request.parent);
  });
  pages.registerPage(QStringLiteral("CurrenciesSettingsPage"), [holder](const PageRequest& request) -> QWidget* {
    return new CurrenciesSettingsView(*holder, regionalPagesStoreId(request), request.parent);
  });
}

}  // namespace ravureda
