#pragma once
// The payment methods card of the integrations page, its overview panel and
// its settings panel, saved as the store's "payment" entry through the
// store's saver. What it needs of the platform (the methods it offers, the
// API's address) comes in through its services.

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace quelva {
struct Store;
struct StorePaymentMethod;
}  // namespace quelva

namespace ravureda {

class PanelRoute;
class ReravuzaStoresBloc;
struct IntegrationCardPattern;

// Asked each time the settings panel opens; an empty one gives nothing.
struct PaymentCardServices {
  // Every method the platform's configuration lists, active there or not.
  std::function<QList<quelva::StorePaymentMethod>()> availableMethods;
  // The platform's API address, the start of the webhook addresses.
  std::function<QString()> apiBaseUrl;
};

[[nodiscard]] IntegrationCardPattern paymentCardPattern(ReravuzaStoresBloc& holder, PaymentCardServices services);

// The card for `store`; the page builds it again when the store changes.
[[nodiscard]] QWidget* paymentIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store,
                                              PaymentCardServices services);

// The settings panel over `context` for `store`, offering the services'
// methods; returns at once.
PanelRoute* showPaymentSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store,
                                     const PaymentCardServices& services);

}  // namespace ravureda
