#pragma once
// The Yalidine (and GuepEX) card: its credentials dialog, its webhook
// address and its disconnect, saved through the store's IntegrationSaver.

#include "quelva_ravureda/src/integrations/carrier_card_kit.h"

#include <QString>

class QWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class ReravuzaStoresBloc;

// `apiBaseUrl` (the platform's API address) begins the webhook address the
// card shows.
[[nodiscard]] QWidget* yalidineIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store,
                                               QString apiBaseUrl, CarrierPageOpener go = {});

// The address the merchant enters in the carrier's control panel: the API
// base followed by "/stores/{id}/integrations/yalidine/webhook", the id as
// one encoded segment.
[[nodiscard]] QString yalidineWebhookUrl(const QString& apiBaseUrl, const QString& storeId);

// Opens the credentials dialog over `context` for the store as it is now.
void showYalidinExpressDialog(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store);

}  // namespace ravureda
