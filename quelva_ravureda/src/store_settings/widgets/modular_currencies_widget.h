#pragma once
// The currencies the open store accepts and its default one for pricing.

#include "quelva_ravureda/src/store_settings/widgets/modular_codes_widget.h"

namespace ravureda {

class ModularCurrenciesWidget final : public ModularCodesWidget {
  Q_OBJECT

 public:
  // `stores` outlives the editor.
  explicit ModularCurrenciesWidget(ReravuzaStoresBloc& stores, QWidget* parent = nullptr);
};

}  // namespace ravureda
