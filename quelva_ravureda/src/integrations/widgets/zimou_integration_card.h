#pragma once
// The Zimou Express card: its settings dialog with the key test, the rate
// copy and the disconnect. Its texts are Arabic in every language.

#include "quelva_ravureda/src/integrations/carrier_card_kit.h"

class QWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class ReravuzaStoresBloc;

[[nodiscard]] QWidget* zimouIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store,
                                            CarrierPageOpener go = {});

// Opens the settings dialog over `context` for the store as it is now.
void showZimouDialog(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store);

}  // namespace ravureda
