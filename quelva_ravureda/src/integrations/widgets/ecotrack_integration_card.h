#pragma once
// The Ecotrack card: connect, settings, rate copy, status sync, the financial
// summary and the disconnect, over the store's IntegrationSaver.

#include "quelva_ravureda/src/integrations/carrier_card_kit.h"

class QWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class ReravuzaStoresBloc;

[[nodiscard]] QWidget* ecotrackIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store,
                                               CarrierPageOpener go = {});

// The summary dialog over `context`, once the figures arrive; a failure is
// an error snack bar.
void showEcotrackFinanceDialog(QWidget* context, const quelva::Store& store);
// Asks the platform to bring the parcels' statuses up to date.
void triggerEcotrackSync(QWidget* context, const quelva::Store& store);

}  // namespace ravureda
