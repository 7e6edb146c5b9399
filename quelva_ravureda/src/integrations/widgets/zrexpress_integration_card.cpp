#include "quelva_ravureda/src/integrations/widgets/zrexpress_integration_card.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_zrexpress.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/integrations/carrier_account_service.h"
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"
#include "quelva_ravureda/src/integrations/widgets/zrexpress_connection_panel.h"
#include "quelva_ravureda/src/integrations/widgets/zrexpress_settings_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"


namespace ravureda {

namespace {

const QColor kZrexpressTint(brand::zrexpress);

const Translations& zrCardTexts() { return LocaleSettings::instance().currentTranslations(); }

}  // namespace

QCoro::Task<void> setupZrexpressWebhook(QPointer<QWidget> context, QString storeId, bool showSuccessSnackbar) {
  auto request = registerCarrierWebhook(storeId, QStringLiteral("zrexpress"));
  co_await std::move(request);
  if (context && showSuccessSnackbar)
    SnackbarContextX::showSuccessSnackBar(context, zrCardTexts().zrexpress().integration().webhookSetUp());
}

void showZrexpressWebhookDialog(QWidget* context, const QString& storeId) {
  const auto& t = zrCardTexts().zrexpress().integration();
  CarrierWebhookDialogSpec spec;
  spec.objectPrefix = QStringLiteral("zrexpressWebhook");
  spec.service = QStringLiteral("zrexpress");
  spec.title = t.setupWebhook();
  spec.description = t.setupWebhookDescription();
  spec.urlLabel = t.webhookUrl();
  spec.copyLabel = t.copyUrl();
  spec.copiedText = t.webhookUrlCopied();
  spec.setupLabel = t.setupAutomatically();
  spec.logPrefix = QStringLiteral("ZR Express webhook:");
  spec.setUpText = [](const quelva::Json&) { return zrCardTexts().zrexpress().integration().webhookSetUp(); };
  showCarrierWebhookDialog(context, storeId, std::move(spec));
}

QWidget* zrexpressIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store, CarrierPageOpener go) {
  const auto& t = zrCardTexts().zrexpress().integration();
  const auto& entry = store.integrations.zrexpress;
  ReravuzaStoresBloc* holderPtr = &holder;
  const quelva::Store opened = store;
  const QString storeId = store.id;
  CarrierCardSpec spec;
  spec.objectName = QStringLiteral("zrexpressIntegrationCard");
  spec.title = t.zrExpress();
  spec.description = t.description();
  spec.connected = entry.has_value();
  // The badge tells that an entry exists; its own switch plays no part.
  spec.active = entry.has_value();
  spec.tint = entry ? kZrexpressTint : currentTheme().roles.neutral;
  spec.connectLabel = t.connect();
  spec.connect = [holderPtr, opened](QWidget* card) { showZrexpressSetupWizard(card, *holderPtr, opened); };
  auto copyRates = [holderPtr, go](QWidget* card) { showCopyRatesDialog(card, *holderPtr, RateCarrier::zrexpress, go); };
  auto settings = [holderPtr, opened](QWidget* card) { showZrexpressSettingsPanel(card, *holderPtr, opened); };
  auto webhook = [storeId](QWidget* card) { showZrexpressWebhookDialog(card, storeId); };
  auto disconnect = carrierDisconnectAction(holder, storeId, t.disconnectConfirm(),
                                            [](quelva::StoreIntegrations& all) { all.zrexpress.reset(); },
                                            QStringLiteral("ZR Express settings: disconnect failed:"));
  spec.actions = {{QStringLiteral("zrexpressCopyRates"), QStringLiteral("⇩"), t.copyRates(), t.copyRates(), copyRates},
                  {QStringLiteral("zrexpressWebhook"), QString(), QString(), t.setupWebhook(), webhook},
                  {QStringLiteral("zrexpressSettings"), QStringLiteral("⚙"), t.settings(), t.settings(), settings},
                  {QStringLiteral("zrexpressDisconnect"), QStringLiteral("⏻"), t.disconnect(), t.disconnect(),
                   disconnect, true}};
  return carrierCard(std::move(spec));
}

}  // namespace ravureda
