#pragma once
// Registers the languages, countries and currencies pages of a store's
// settings ("LanguagesSettingsPage", "CountriesSettingsPage",
// "CurrenciesSettingsPage"), each given the route's store id.

namespace ravureda {

class PageRegistry;
class ReravuzaStoresBloc;

// `stores` outlives the registry's pages.
void registerRegionalSettingsPages(PageRegistry& pages, ReravuzaStoresBloc& stores);

}  // namespace ravureda
