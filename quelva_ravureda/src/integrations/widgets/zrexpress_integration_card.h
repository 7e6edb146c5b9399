#pragma once
// The ZR Express card, its webhook set-up and the operation that asks the
// platform to register the carrier's webhook.

#include "quelva_ravureda/src/integrations/carrier_card_kit.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class QWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class ReravuzaStoresBloc;

[[nodiscard]] QWidget* zrexpressIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store,
                                                CarrierPageOpener go = {});

// Asks the platform to register the store's webhook with the carrier; a
// failure reaches the caller. "Webhook setup successfully" shows over
// `context` when asked and it is still shown.
QCoro::Task<void> setupZrexpressWebhook(QPointer<QWidget> context, QString storeId, bool showSuccessSnackbar = true);

// The webhook dialog over `context`; its address is asked of the platform at once.
void showZrexpressWebhookDialog(QWidget* context, const QString& storeId);

}  // namespace ravureda
