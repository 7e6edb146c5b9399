/*
 * Sets up the shared regional codes page for currencies, differing from its base just in the kind
 * and object name passed.
 */
#include "quelva_ravureda/src/store_settings/sections/currencies_settings_view.h"

namespace ravureda {

CurrenciesSettingsView::CurrenciesSettingsView(ReravuzaStoresBloc& stores, QString storeId, QWidget* parent)
    : RegionalCodesSettingsView(RegionalKind::currencies, stores, std::move(storeId), parent) {
  setObjectName(QStringLiteral("currenciesSettingsView"));
}

}  // namespace ravureda

#include "moc_currencies_settings_view.cpp"
