/*
 * Describes the ZR Express card to the shared card pattern and supplies the two webhook operations
 * around it. Almost everything in the pattern is a function that receives the store or reads the
 * current texts when called, so the card can be redrawn without being described again. Whether the
 * store has a ZR Express entry decides the card's look and whether its settings call opens the
 * settings panel or the wizard. The webhook can be registered directly by the coroutine, as the
 * wizard does after a save, or through the dialog opened from the card.
 */
#include "quelva_ravureda/src/integrations/widgets/zrexpress_integration_card.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_zrexpress.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/integrations/carrier_account_service.h"
#include "quelva_ravureda/src/integrations/integration_card_pattern.h"
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/integrations/widgets/zrexpress_connection_panel.h"
#include "quelva_ravureda/src/integrations/widgets/zrexpress_settings_panel.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"


namespace ravureda {

namespace {

const QColor kZrexpressTint(brand::zrexpress);

const Translations& zrCardTexts() { return LocaleSettings::instance().currentTranslations(); }

}  // namespace

// Takes its arguments by value because the caller's own may be gone by the time the request ends.
// If `context` is destroyed meanwhile, the registration still completes and only the message is
// dropped.
QCoro::Task<void> setupZrexpressWebhook(QPointer<QWidget> context, QString storeId, bool showSuccessSnackbar) {
  auto request = registerCarrierWebhook(storeId, QStringLiteral("zrexpress"));
  co_await std::move(request);
  if (context && showSuccessSnackbar)
    SnackbarContextX::showSuccessSnackBar(context, zrCardTexts().zrexpress().integration().webhookSetUp());
}

// Fills in the shared webhook dialog. The labels are read once, on opening.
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
  // A function rather than a text, so the words are those of the language in use when the set-up
  // succeeds. The platform's answer is not needed for them.
  spec.setUpText = [](const quelva::Json&) { return zrCardTexts().zrexpress().integration().webhookSetUp(); };
  showCarrierWebhookDialog(context, storeId, std::move(spec));
}

// The callbacks below outlive this call, so they capture a pointer to the holder, not the
// reference parameter; the holder must therefore live as long as the card.
QWidget* zrexpressIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store, CarrierPageOpener go) {
  ReravuzaStoresBloc* holderPtr = &holder;
  IntegrationCardPattern pattern;
  pattern.objectName = QStringLiteral("zrexpressIntegrationCard");
  pattern.partPrefix = QStringLiteral("zrexpress");
  pattern.title = [] { return zrCardTexts().zrexpress().integration().zrExpress(); };
  pattern.description = [] { return zrCardTexts().zrexpress().integration().description(); };
  // An entry connects the store; its own switch plays no part here.
  pattern.connected = [](const quelva::Store& shown) { return shown.integrations.zrexpress.has_value(); };
  // Keeps its own copy of the title function, because `pattern` is moved away at the end. The mark
  // takes the carrier's colour once an entry exists, even one switched off, and the neutral colour
  // otherwise.
  pattern.logo = [title = pattern.title](const quelva::Store& shown) {
    return carrierMark(title, shown.integrations.zrexpress ? kZrexpressTint : currentTheme().roles.neutral);
  };
  pattern.connectLabel = [] { return zrCardTexts().zrexpress().integration().connect(); };
  pattern.connectIcon = LineIcon::link;
  pattern.settingsLabel = [] { return zrCardTexts().zrexpress().integration().settings(); };
  pattern.disconnectLabel = [] { return zrCardTexts().zrexpress().integration().disconnect(); };
  pattern.tileTitle = [] { return zrCardTexts().zrexpress().integration().settings(); };
  pattern.tileSubtitle = [] { return zrCardTexts().zrexpress().settings().description(); };
  pattern.disconnectQuestion = [] { return zrCardTexts().zrexpress().integration().disconnectConfirm(); };
  // Disconnecting drops the whole entry, credentials and webhook secret included, so a later
  // connection starts from the wizard's defaults.
  pattern.remove = [](quelva::StoreIntegrations& all) { all.zrexpress.reset(); };
  // Connected, the settings open over the panel, which stays beneath them;
  // not connected, the wizard connects the store.
  pattern.openSettings = [holderPtr](QWidget* context, const quelva::Store& shown) {
    if (shown.integrations.zrexpress)
      showZrexpressSettingsPanel(context, *holderPtr, shown);
    else
      showZrexpressSetupWizard(context, *holderPtr, shown);
  };
  pattern.footSpread = true;
  pattern.logPrefix = QStringLiteral("ZR Express settings: disconnect failed:");
  IntegrationPatternAction copyRates;
  copyRates.part = QStringLiteral("CopyRates");
  copyRates.glyph = QStringLiteral("⇩");
  copyRates.icon = LineIcon::download;
  copyRates.title = [] { return zrCardTexts().zrexpress().integration().copyRates(); };
  copyRates.subtitle = [] { return zrCardTexts().zrexpress().integration().copyRatesDescription(); };
  copyRates.beforeSettings = true;
  // The page opener is captured by value, to be handed on to the dialog when the action runs.
  copyRates.run = [holderPtr, go](QWidget* context, const quelva::Store&) {
    showCopyRatesDialog(context, *holderPtr, RateCarrier::zrexpress, go);
  };
  IntegrationPatternAction webhook;
  webhook.part = QStringLiteral("Webhook");
  webhook.icon = LineIcon::link;
  webhook.title = [] { return zrCardTexts().zrexpress().integration().setupWebhook(); };
  webhook.subtitle = [] { return zrCardTexts().zrexpress().integration().setupWebhookDescription(); };
  webhook.beforeSettings = true;
  // Uses the id of the store passed in at the press, not the one the card was built with.
  webhook.run = [](QWidget* context, const quelva::Store& shown) { showZrexpressWebhookDialog(context, shown.id); };
  pattern.actions = {copyRates, webhook};
  return integrationPatternCard(holder, store, std::move(pattern));
}

}  // namespace ravureda
