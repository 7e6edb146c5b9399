#pragma once
// The currencies page of a store's settings.

#include "quelva_ravureda/src/store_settings/sections/regional_codes_settings_view.h"

namespace ravureda {

class CurrenciesSettingsView final : public RegionalCodesSettingsView {
  Q_OBJECT

 public:
  CurrenciesSettingsView(ReravuzaStoresBloc& stores, QString storeId, QWidget* parent = nullptr);
};

}  // namespace ravureda
