#pragma once
// The Maystro Delivery card: its credentials dialog, the webhook set-up, the
// platform-side rate copy and the disconnect, saved through the store's
// IntegrationSaver.

#include "quelva_ravureda/src/integrations/carrier_card_kit.h"

class QWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class ReravuzaStoresBloc;

[[nodiscard]] QWidget* maystroDeliveryIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store);

// Opens the credentials dialog over `context` for the store as it is now.
void showMaystroDialog(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store);
// Opens the webhook dialog; its address is asked of the platform at once.
void showMaystroWebhookDialog(QWidget* context, const QString& storeId);

}  // namespace ravureda
