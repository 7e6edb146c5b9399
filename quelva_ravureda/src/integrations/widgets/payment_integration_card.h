#pragma once
// The payment methods card of the integrations page, its overview panel and
// its settings panel, saved as the store's "payment" entry through the
// store's saver.

class QWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class PanelRoute;
class ReravuzaStoresBloc;
struct IntegrationCardPattern;

[[nodiscard]] IntegrationCardPattern paymentCardPattern(ReravuzaStoresBloc& holder);

// The card for `store`; the page builds it again when the store changes.
[[nodiscard]] QWidget* paymentIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store);

// The settings panel over `context` for `store`, with the methods the
// platform's configuration offers; returns at once.
PanelRoute* showPaymentSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store);

}  // namespace ravureda
