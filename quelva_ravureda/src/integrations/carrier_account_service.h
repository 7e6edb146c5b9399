#pragma once
// The requests the carrier cards, dialogs and wizards make beyond the
// store's save (which is IntegrationSaver's), each through the platform: the
// views call these and never the platform client themselves. Failures reach
// the caller.

#include "quelva/actions/actions.h"
#include "quelva/core/json.h"
#include "quelva/integrations/ecotrack/ecotrack_delivery_integration_api.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace quelva {
struct Store;
}

namespace ravureda {

// Has the platform register the store's webhook with `service` (the
// carrier's segment under the store's integrations, "zrexpress"); the reply's
// body.
QCoro::Task<quelva::Json> registerCarrierWebhook(QString storeId, QString service);

// The store's Ecotrack account; both fail when the store has no entry.
QCoro::Task<quelva::EcotrackFinanceData> loadEcotrackFinance(quelva::Store store);
QCoro::Task<quelva::EcotrackSyncResult> syncEcotrackAccount(quelva::Store store);

// The carrier's token for an account, from its sign-in; the password goes in
// this one request.
QCoro::Task<quelva::EcotrackLoginTokenResult> signInToEcotrack(QString baseUrl, QString email, QString password);

// Whether Zimou takes `apiKey`: the status of the platform's test of it.
QCoro::Task<int> testZimouApiKey(QString storeId, QString apiKey);

}  // namespace ravureda
