/*
 * Fixes the shared codes editor to currencies and sets the object name; drawing, editing and
 * saving come from ModularCodesWidget.
 */
#include "quelva_ravureda/src/store_settings/widgets/modular_currencies_widget.h"

namespace ravureda {

ModularCurrenciesWidget::ModularCurrenciesWidget(ReravuzaStoresBloc& stores, QWidget* parent)
    : ModularCodesWidget(RegionalKind::currencies, stores, parent) {
  setObjectName(QStringLiteral("modularCurrenciesWidget"));
}

}  // namespace ravureda

#include "moc_modular_currencies_widget.cpp"
