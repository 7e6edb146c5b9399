/*
 * Describes the Google Analytics card as a set of closures and hands them to the shared card
 * builder, which draws the card. Connecting, changing and disconnecting meet in one optional entry
 * of the store's integrations: its presence means connected, the settings form writes it, and
 * disconnecting resets it. The settings panel is filled from a copy of that entry and turns its
 * content into a change that is applied to the integrations later.
 */
#include "quelva_ravureda/src/integrations/widgets/google_analytics_card.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/src/integrations/dialogs/google_analytics_dialog_content.h"
#include "quelva_ravureda/src/integrations/integration_card_pattern.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QColor>

namespace ravureda {
namespace {

const QColor kGoogleAnalyticsBlue(0x1A, 0x73, 0xE8);

}  // namespace

IntegrationCardPattern googleAnalyticsCardPattern(ReravuzaStoresBloc& holder) {
  // Looked up at each call, so that a label asked again after a change of language gets the new
  // words. decltype(auto) passes a returned reference on as a reference, where plain auto would
  // copy.
  const auto texts = []() -> decltype(auto) {
    return LocaleSettings::instance().currentTranslations().app().integrations().googleAnalytics();
  };
  IntegrationCardPattern pattern;
  pattern.objectName = QStringLiteral("googleAnalyticsCard");
  pattern.title = [texts] { return texts().googleAnalytics(); };
  pattern.description = [texts] { return texts().connectStoreGoogleAnalytics(); };
  pattern.connected = [](const quelva::Store& store) { return store.integrations.googleAnalytics.has_value(); };
  // The same blue chart whether or not the store is connected.
  pattern.logo = [](const quelva::Store&) -> QWidget* {
    return new LineIconWidget(LineIcon::barChart, kGoogleAnalyticsBlue, 32);
  };
  pattern.connectLabel = [texts] { return texts().connectMyStore(); };
  pattern.settingsLabel = [texts] { return texts().settingsTitle(); };
  pattern.disconnectLabel = [texts] { return texts().disconnect(); };
  pattern.tileTitle = [texts] { return texts().settingsTitle(); };
  pattern.tileSubtitle = [texts] { return texts().enableGoogleAnalyticsService(); };
  pattern.disconnectQuestion = [texts] { return texts().wantDisconnectGoogleAnalytics(); };
  pattern.remove = [](quelva::StoreIntegrations& integrations) { integrations.googleAnalytics.reset(); };
  // Keeps the holder's address, as the closure runs long after this function has returned.
  pattern.openSettings = [holder = &holder](QWidget* context, const quelva::Store& store) {
    showGoogleAnalyticsSettingsPanel(context, *holder, store);
  };
  pattern.logPrefix = QStringLiteral("Google Analytics settings:");
  return pattern;
}

QWidget* googleAnalyticsIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store) {
  return integrationPatternCard(holder, store, googleAnalyticsCardPattern(holder));
}

PanelRoute* showGoogleAnalyticsSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  // Copied out of the store, because the build closure below must not lean on the caller's
  // reference.
  const std::optional<quelva::GoogleAnalyticsIntegration> current = store.integrations.googleAnalytics;
  IntegrationSettingsForm form;
  form.title = FormText(
      [] { return LocaleSettings::instance().currentTranslations().app().integrations().googleAnalytics().googleAnalytics(); });
  form.build = [current](FormKey& key) -> QWidget* { return new GoogleAnalyticsDialogContent(key, current); };
  form.changeOf = [](QWidget& content) -> IntegrationSaver::IntegrationsChange {
    // The cast holds because build makes this content type. The record is taken by value, so the
    // returned change needs no widget when it runs.
    const quelva::GoogleAnalyticsIntegration record = static_cast<GoogleAnalyticsDialogContent&>(content).integration();
    return [record](quelva::StoreIntegrations& integrations) { integrations.googleAnalytics = record; };
  };
  form.logPrefix = QStringLiteral("Google Analytics settings: save failed:");
  return showIntegrationSettingsPanel(context, holder, store.id, std::move(form));
}

}  // namespace ravureda
