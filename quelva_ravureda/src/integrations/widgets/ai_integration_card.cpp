/*
 * Fills in the shared integration card pattern for a store's own AI entry and supplies the form
 * that edits it. The pattern is a set of functions: texts are looked up when called, so they
 * follow the current language, and state is read from the store handed in. Everything turns on one
 * optional, `integrations.ai`: its presence means connected, disconnecting resets it and saving
 * replaces it. The form's two functions share one widget, built by the first and read back by the
 * second.
 */
#include "quelva_ravureda/src/integrations/widgets/ai_integration_card.h"

#include "quelva/configs/app_config.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/integrations/dialogs/ai_integration_dialog_content.h"
#include "quelva_ravureda/src/integrations/integration_card_pattern.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/widgets/effects.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QColor>
#include <QPointer>

namespace ravureda {
namespace {

const QColor kAiLogoGrey(0x9E, 0x9E, 0x9E);

const auto& aiCardTexts() { return LocaleSettings::instance().currentTranslations().app().integrations().ai(); }

// The configuration the view tree's provider holds (the program's root
// has one); none while it loads or outside any provider.
const quelva::AppConfig* aiCardConfigOf(const QPointer<QWidget>& context) {
  // The guarded context reads as null once its widget is destroyed, so a late call skips the
  // lookup instead of touching a dead widget.
  const ConfigProvider* provider = context ? ConfigProvider::of(context) : nullptr;
  return provider && provider->config() ? provider->config().get() : nullptr;
}

}  // namespace

IntegrationCardPattern aiIntegrationCardPattern(ReravuzaStoresBloc& holder) {
  IntegrationCardPattern pattern;
  pattern.objectName = QStringLiteral("aiIntegrationCard");
  pattern.title = [] { return aiCardTexts().aiIntegration(); };
  pattern.description = [] { return aiCardTexts().integrateGoogleAiStudio(); };
  // Presence alone counts as connected, whatever `active` says: an entry with `active` false is
  // connected but still gets the grey logo below.
  pattern.connected = [](const quelva::Store& store) { return store.integrations.ai.has_value(); };
  // The turning colours while the store's own AI is on, grey otherwise.
  pattern.logo = [](const quelva::Store& store) -> QWidget* {
    const bool on = store.integrations.ai && store.integrations.ai->active;
    if (!on) return new LineIconWidget(LineIcon::sparkle, kAiLogoGrey, 32);
    return new NiceMask(new LineIconWidget(LineIcon::sparkle, currentTheme().colorScheme.primary, 32));
  };
  pattern.connectLabel = [] { return aiCardTexts().setupAiIntegration(); };
  pattern.settingsLabel = [] { return aiCardTexts().aiIntegration(); };
  pattern.disconnectLabel = [] { return aiCardTexts().disconnect(); };
  pattern.tileTitle = [] { return aiCardTexts().aiIntegration(); };
  pattern.tileSubtitle = [] { return aiCardTexts().integrateGoogleAiStudio(); };
  pattern.disconnectQuestion = [] { return aiCardTexts().sureWantDisconnectAi(); };
  pattern.remove = [](quelva::StoreIntegrations& integrations) { integrations.ai.reset(); };
  // Only the holder's address is kept, so the pattern must not be used after the holder is gone.
  pattern.openSettings = [holder = &holder](QWidget* context, const quelva::Store& store) {
    showAiSettingsPanel(context, *holder, store);
  };
  pattern.logPrefix = QStringLiteral("AI settings:");
  return pattern;
}

QWidget* aiIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store) {
  return integrationPatternCard(holder, store, aiIntegrationCardPattern(holder));
}

PanelRoute* showAiSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  // Copied because the build function below may run after the `store` reference has ended; it is
  // empty when the store has no AI entry yet.
  const std::optional<quelva::AiIntegration> current = store.integrations.ai;
  const QPointer<QWidget> from(context);
  IntegrationSettingsForm form;
  form.title =
      FormText([] { return LocaleSettings::instance().currentTranslations().app().integrations().ai().aiIntegration(); });
  form.build = [current, from](FormKey& key) -> QWidget* {
    auto* content = new AiIntegrationDialogContent(key, current, [from] { return aiCardConfigOf(from); });
    // The pickers appear once the configuration arrives.
    if (ConfigProvider* provider = from ? ConfigProvider::of(from) : nullptr)
      QObject::connect(provider, &ConfigProvider::configChanged, content, &AiIntegrationDialogContent::refreshModels);
    return content;
  };
  // The cast is unchecked and holds only while `build` returns an AiIntegrationDialogContent. The
  // record is read out here and captured by value, so the returned change no longer needs the
  // widget.
  form.changeOf = [](QWidget& content) -> IntegrationSaver::IntegrationsChange {
    const quelva::AiIntegration record = static_cast<AiIntegrationDialogContent&>(content).integration();
    return [record](quelva::StoreIntegrations& integrations) { integrations.ai = record; };
  };
  // The log names the failure, never the key.
  form.logPrefix = QStringLiteral("AI settings: save failed:");
  return showIntegrationSettingsPanel(context, holder, store.id, std::move(form));
}

}  // namespace ravureda
