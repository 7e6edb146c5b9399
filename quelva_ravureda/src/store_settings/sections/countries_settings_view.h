#pragma once
// The countries page of a store's settings.

#include "quelva_ravureda/src/store_settings/sections/regional_codes_settings_view.h"

namespace ravureda {

class CountriesSettingsView final : public RegionalCodesSettingsView {
  Q_OBJECT

 public:
  CountriesSettingsView(ReravuzaStoresBloc& stores, QString storeId, QWidget* parent = nullptr);
};

}  // namespace ravureda
