#include "quelva_ravureda/src/integrations/widgets/google_analytics_card.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/integrations/dialogs/google_analytics_dialog_content.h"
#include "quelva_ravureda/src/integrations/integration_card_pattern.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QColor>
#include <QPointer>

#include <memory>

namespace ravureda {
namespace {

const QColor kGoogleAnalyticsBlue(0x1A, 0x73, 0xE8);

}  // namespace

IntegrationCardPattern googleAnalyticsCardPattern(ReravuzaStoresBloc& holder) {
  const auto& texts = LocaleSettings::instance().currentTranslations().app().integrations().googleAnalytics();
  IntegrationCardPattern pattern;
  pattern.objectName = QStringLiteral("googleAnalyticsCard");
  pattern.title = texts.googleAnalytics();
  pattern.description = texts.connectStoreGoogleAnalytics();
  pattern.connected = [](const quelva::Store& store) { return store.integrations.googleAnalytics.has_value(); };
  // The same blue chart whether or not the store is connected.
  pattern.logo = [](const quelva::Store&) -> QWidget* {
    return new LineIconWidget(LineIcon::barChart, kGoogleAnalyticsBlue, 32);
  };
  pattern.connectLabel = texts.connectMyStore();
  pattern.settingsLabel = texts.settingsTitle();
  pattern.disconnectLabel = texts.disconnect();
  pattern.tileTitle = texts.settingsTitle();
  pattern.tileSubtitle = texts.enableGoogleAnalyticsService();
  pattern.disconnectQuestion = texts.wantDisconnectGoogleAnalytics();
  pattern.remove = [](quelva::StoreIntegrations& integrations) { integrations.googleAnalytics.reset(); };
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
  const auto& texts = LocaleSettings::instance().currentTranslations().app().integrations().googleAnalytics();
  const std::optional<quelva::GoogleAnalyticsIntegration> current = store.integrations.googleAnalytics;
  const QString storeId = store.id;
  ReravuzaStoresBloc* holderPtr = &holder;
  return showPanel(context, [&](PanelRoute& route) -> QWidget* {
    auto form = std::make_shared<QPointer<GoogleAnalyticsDialogContent>>();
    QPointer<PanelRoute> panel(&route);
    return new FormPanel(
        route, texts.googleAnalytics(),
        [form, current](FormKey& key) -> QWidget* {
          auto* content = new GoogleAnalyticsDialogContent(key, current);
          *form = content;
          return content;
        },
        [form, panel, holderPtr, storeId]() -> QCoro::Task<QVariant> {
          if (!*form) throw std::runtime_error("The Google Analytics form has closed");
          const quelva::GoogleAnalyticsIntegration record = (*form)->integration();
          IntegrationSaver::IntegrationsChange change = [record](quelva::StoreIntegrations& integrations) {
            integrations.googleAnalytics = record;
          };
          return saveIntegrationSettings(panel, holderPtr, storeId, std::move(change),
                                         QStringLiteral("Google Analytics settings: save failed:"));
        });
  });
}

}  // namespace ravureda
