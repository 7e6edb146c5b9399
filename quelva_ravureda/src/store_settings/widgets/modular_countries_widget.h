#pragma once
// The countries the open store operates in and its default one.

#include "quelva_ravureda/src/store_settings/widgets/modular_codes_widget.h"

namespace ravureda {

class ModularCountriesWidget final : public ModularCodesWidget {
  Q_OBJECT

 public:
  // `stores` outlives the editor.
  explicit ModularCountriesWidget(ReravuzaStoresBloc& stores, QWidget* parent = nullptr);
};

}  // namespace ravureda
