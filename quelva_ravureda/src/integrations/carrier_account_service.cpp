/*
 * Coroutines that each send one request through the shared platform client and hand back what it
 * answers. The two Ecotrack calls go through an api object built from the store's own entry, the
 * others through the client or its actions directly. Nothing is caught here, so a failure is
 * rethrown where the caller awaits the task. Parameters come by value because the coroutine may
 * still need them after the caller's frame is gone.
 */
#include "quelva_ravureda/src/integrations/carrier_account_service.h"

#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"

#include <stdexcept>

namespace ravureda {

QCoro::Task<quelva::Json> registerCarrierWebhook(QString storeId, QString service) {
  // For "zrexpress" the segment becomes "zrexpress/setupWebhook".
  const QString path = quelva::storeIntegrationPath(storeId, service + QStringLiteral("/setupWebhook"));
  auto request = quelva::qv().client().post(path);
  const quelva::HttpResponse reply = co_await std::move(request);
  quelva::Json data = reply.data();
  co_return data;
}

namespace {

// Both callers are coroutines, so this throw ends up in their task instead of leaving the call
// itself. The check must precede the dereference of the entry.
quelva::EcotrackDeliveryIntegrationApi ecotrackAccountOf(const quelva::Store& store) {
  if (!store.integrations.ecotrack) throw std::runtime_error("The store is not connected to Ecotrack");
  return quelva::EcotrackDeliveryIntegrationApi(*store.integrations.ecotrack, store.id, quelva::qv().client());
}

}  // namespace

QCoro::Task<quelva::EcotrackFinanceData> loadEcotrackFinance(quelva::Store store) {
  // Kept as a local of the coroutine, so that it outlives the awaited request.
  quelva::EcotrackDeliveryIntegrationApi api = ecotrackAccountOf(store);
  auto request = api.getFinancialData();
  quelva::EcotrackFinanceData data = co_await std::move(request);
  co_return data;
}

QCoro::Task<quelva::EcotrackSyncResult> syncEcotrackAccount(quelva::Store store) {
  quelva::EcotrackDeliveryIntegrationApi api = ecotrackAccountOf(store);
  auto request = api.triggerSync();
  quelva::EcotrackSyncResult result = co_await std::move(request);
  co_return result;
}

QCoro::Task<quelva::EcotrackLoginTokenResult> signInToEcotrack(QString baseUrl, QString email, QString password) {
  auto request = quelva::qv().actions().createTokenForEcotrackByEmailAndPassword(baseUrl, email, password);
  quelva::EcotrackLoginTokenResult result = co_await std::move(request);
  co_return result;
}

QCoro::Task<int> testZimouApiKey(QString storeId, QString apiKey) {
  const QString path = quelva::storeIntegrationPath(storeId, QStringLiteral("zimou/test"));
  quelva::Json body = quelva::Json::object();
  body.set(QStringLiteral("apiKey"), apiKey);
  auto request = quelva::qv().client().post(path, body);
  const quelva::HttpResponse reply = co_await std::move(request);
  // Only the status code goes back; the reply's body is dropped.
  const int status = reply.statusCode();
  co_return status;
}

}  // namespace ravureda
