/*
 * Fixes the shared codes editor to countries and sets the object name; drawing, editing and saving
 * come from ModularCodesWidget.
 */
#include "quelva_ravureda/src/store_settings/widgets/modular_countries_widget.h"

namespace ravureda {

ModularCountriesWidget::ModularCountriesWidget(ReravuzaStoresBloc& stores, QWidget* parent)
    : ModularCodesWidget(RegionalKind::countries, stores, parent) {
  setObjectName(QStringLiteral("modularCountriesWidget"));
}

}  // namespace ravureda

#include "moc_modular_countries_widget.cpp"
