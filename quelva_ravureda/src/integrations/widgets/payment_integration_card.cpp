/*
 * Describes the payment integration to two shared builders: a pattern of callbacks for the card,
 * and a form for its settings panel. The pattern's openSettings leads to the panel, whose content
 * widget is built from a copy of the stored record and later read back into a change for the
 * store's integrations. Removal is a change of the same kind that clears the record. The holder is
 * kept by pointer in the pattern, so it must outlive the card.
 */
#include "quelva_ravureda/src/integrations/widgets/payment_integration_card.h"

#include "quelva/configs/app_config.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/integrations/dialogs/payment_methods_dialog_content.h"
#include "quelva_ravureda/src/integrations/integration_card_pattern.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <utility>

namespace ravureda {

IntegrationCardPattern paymentCardPattern(ReravuzaStoresBloc& holder, PaymentCardServices services) {
  const auto texts = []() -> decltype(auto) {
    return LocaleSettings::instance().currentTranslations().app().integrations().payment();
  };
  IntegrationCardPattern pattern;
  pattern.objectName = QStringLiteral("paymentIntegrationCard");
  pattern.title = [texts] { return texts().title(); };
  pattern.description = [texts] { return texts().description(); };
  // Connected means that a record exists, even one switched off: with active false the card still
  // counts as connected, but its logo is grey.
  pattern.connected = [](const quelva::Store& store) { return store.integrations.payment.has_value(); };
  // Green while the integration is on, grey otherwise.
  pattern.logo = [](const quelva::Store& store) -> QWidget* {
    const bool active = store.integrations.payment && store.integrations.payment->active;
    return new LineIconWidget(LineIcon::payments, active ? currentTheme().roles.success : currentTheme().roles.neutral,
                              32);
  };
  pattern.connectLabel = [texts] { return texts().connect(); };
  pattern.settingsLabel = [texts] { return texts().settings(); };
  pattern.disconnectLabel = [texts] { return texts().disconnect(); };
  pattern.tileTitle = [texts] { return texts().title(); };
  pattern.tileSubtitle = [texts] { return texts().description(); };
  pattern.disconnectQuestion = [texts] { return texts().disconnectQuestion(); };
  pattern.remove = [](quelva::StoreIntegrations& integrations) { integrations.payment.reset(); };
  // The services move into the closure, which may run many times, so each opening passes them by
  // reference and leaves them intact for the next.
  pattern.openSettings = [holder = &holder, services = std::move(services)](QWidget* context,
                                                                          const quelva::Store& store) {
    showPaymentSettingsPanel(context, *holder, store, services);
  };
  pattern.logPrefix = QStringLiteral("Payment methods settings:");
  return pattern;
}

QWidget* paymentIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store,
                                PaymentCardServices services) {
  return integrationPatternCard(holder, store, paymentCardPattern(holder, std::move(services)));
}

PanelRoute* showPaymentSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store,
                                     const PaymentCardServices& services) {
  const std::optional<quelva::PaymentIntegration> current = store.integrations.payment;
  const QString storeId = store.id;
  // Either service may be an empty function; it is then skipped and `offered` keeps its default
  // for that part. Those given are called at each opening, so the panel gets their answers of that
  // moment.
  PaymentMethodsDialogContent::Services offered;
  if (services.availableMethods) offered.available = services.availableMethods();
  if (services.apiBaseUrl) offered.apiBaseUrl = services.apiBaseUrl();
  IntegrationSettingsForm form;
  form.title =
      FormText([] { return LocaleSettings::instance().currentTranslations().app().integrations().payment().formTitle(); });
  form.build = [current, storeId, offered](FormKey& key) -> QWidget* {
    return new PaymentMethodsDialogContent(key, current, storeId, offered);
  };
  // The cast is unchecked and holds because `build` above returns exactly this type; change the
  // two together. The record is read out of the widget before the change is returned, so applying
  // it later needs no living form.
  form.changeOf = [](QWidget& content) -> IntegrationSaver::IntegrationsChange {
    const quelva::PaymentIntegration record = static_cast<PaymentMethodsDialogContent&>(content).integration();
    return [record](quelva::StoreIntegrations& integrations) { integrations.payment = record; };
  };
  // The log line names the failure only: the record holds the keys.
  form.logPrefix = QStringLiteral("Payment methods settings: save failed:");
  return showIntegrationSettingsPanel(context, holder, storeId, std::move(form));
}

}  // namespace ravureda
