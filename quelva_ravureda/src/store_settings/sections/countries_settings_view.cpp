/*
 * Sets up the shared regional codes page for countries; its kind is fixed here, and the base class
 * does the rest.
 */
#include "quelva_ravureda/src/store_settings/sections/countries_settings_view.h"

namespace ravureda {

CountriesSettingsView::CountriesSettingsView(ReravuzaStoresBloc& stores, QString storeId, QWidget* parent)
    : RegionalCodesSettingsView(RegionalKind::countries, stores, std::move(storeId), parent) {
  setObjectName(QStringLiteral("countriesSettingsView"));
}

}  // namespace ravureda

#include "moc_countries_settings_view.cpp"
