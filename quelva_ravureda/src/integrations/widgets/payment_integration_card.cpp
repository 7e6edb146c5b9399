#include "quelva_ravureda/src/integrations/widgets/payment_integration_card.h"

#include "quelva/configs/config_repository.h"
#include "quelva/core/http_client.h"
#include "quelva/core/quelva.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/integrations/dialogs/payment_methods_dialog_content.h"
#include "quelva_ravureda/src/integrations/integration_card_pattern.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QPointer>

#include <memory>
#include <stdexcept>

namespace ravureda {

IntegrationCardPattern paymentCardPattern(ReravuzaStoresBloc& holder) {
  const auto& texts = LocaleSettings::instance().currentTranslations().app().integrations().payment();
  IntegrationCardPattern pattern;
  pattern.objectName = QStringLiteral("paymentIntegrationCard");
  pattern.title = texts.title();
  pattern.description = texts.description();
  pattern.connected = [](const quelva::Store& store) { return store.integrations.payment.has_value(); };
  // Green while the integration is on, grey otherwise.
  pattern.logo = [](const quelva::Store& store) -> QWidget* {
    const bool active = store.integrations.payment && store.integrations.payment->active;
    return new LineIconWidget(LineIcon::payments, active ? currentTheme().roles.success : currentTheme().roles.neutral,
                              32);
  };
  pattern.connectLabel = texts.connect();
  pattern.settingsLabel = texts.settings();
  pattern.disconnectLabel = texts.disconnect();
  pattern.tileTitle = texts.title();
  pattern.tileSubtitle = texts.description();
  pattern.disconnectQuestion = texts.disconnectQuestion();
  pattern.remove = [](quelva::StoreIntegrations& integrations) { integrations.payment.reset(); };
  pattern.openSettings = [holder = &holder](QWidget* context, const quelva::Store& store) {
    showPaymentSettingsPanel(context, *holder, store);
  };
  pattern.logPrefix = QStringLiteral("Payment methods settings:");
  return pattern;
}

QWidget* paymentIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store) {
  return integrationPatternCard(holder, store, paymentCardPattern(holder));
}

PanelRoute* showPaymentSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  const auto& texts = LocaleSettings::instance().currentTranslations().app().integrations().payment();
  const std::optional<quelva::PaymentIntegration> current = store.integrations.payment;
  const QString storeId = store.id;
  PaymentMethodsDialogContent::Services services;
  // Every method the configuration lists, active there or not.
  const auto& config = quelva::qv().configs().config();
  if (config && config->storePaymentMethods) services.available = config->storePaymentMethods->methods;
  services.apiBaseUrl = quelva::qv().client().baseUrl().toString();
  ReravuzaStoresBloc* holderPtr = &holder;
  return showPanel(context, [&](PanelRoute& route) -> QWidget* {
    auto form = std::make_shared<QPointer<PaymentMethodsDialogContent>>();
    QPointer<PanelRoute> panel(&route);
    return new FormPanel(
        route, texts.formTitle(),
        [form, current, storeId, services](FormKey& key) -> QWidget* {
          auto* content = new PaymentMethodsDialogContent(key, current, storeId, services);
          *form = content;
          return content;
        },
        [form, panel, holderPtr, storeId]() -> QCoro::Task<QVariant> {
          if (!*form) throw std::runtime_error("The payment methods form has closed");
          const quelva::PaymentIntegration record = (*form)->integration();
          IntegrationSaver::IntegrationsChange change = [record](quelva::StoreIntegrations& integrations) {
            integrations.payment = record;
          };
          // The log line names the failure only: the record holds the keys.
          return saveIntegrationSettings(panel, holderPtr, storeId, std::move(change),
                                         QStringLiteral("Payment methods settings: save failed:"));
        });
  });
}

}  // namespace ravureda
