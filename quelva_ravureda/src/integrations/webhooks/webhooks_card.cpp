/*
 * Describes the webhooks card as an IntegrationCardPattern and hands it to integrationPatternCard,
 * which makes the widget. The pattern carries callables instead of finished values: each text is
 * looked up when it is asked for, and the parts that depend on a store take it as an argument. The
 * opener travels from webhooksCard into the pattern and is used when the settings are opened.
 */
#include "quelva_ravureda/src/integrations/webhooks/webhooks_card.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/src/integrations/integration_card_pattern.h"
#include "quelva_ravureda/src/router/route_location.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QColor>

namespace ravureda {
namespace {

const QColor kWebhooksCardPurple(0x7B, 0x1F, 0xA2);
const QColor kWebhooksCardGrey(0x9E, 0x9E, 0x9E);

}  // namespace

QString webhooksSettingsLocation(const QString& storeId) {
  return storeLocation(storeId, {QStringLiteral("integrations"), QStringLiteral("webhooks")});
}

IntegrationCardPattern webhooksCardPattern(CarrierPageOpener go) {
  // decltype(auto) passes on exactly what webhooks() returns: a reference stays a reference, where
  // plain auto would copy the texts.
  const auto texts = []() -> decltype(auto) {
    return LocaleSettings::instance().currentTranslations().app().integrations().webhooks();
  };
  IntegrationCardPattern pattern;
  pattern.objectName = QStringLiteral("webhooksCard");
  pattern.title = [texts] { return texts().webhooks(); };
  pattern.description = [texts] { return texts().connectStoreExternalServices(); };
  pattern.connected = [](const quelva::Store& store) { return store.integrations.webhooks.has_value(); };
  pattern.logo = [](const quelva::Store& store) -> QWidget* {
    // Tested before it is read: a store without the entry gets the grey logo too.
    const bool on = store.integrations.webhooks && store.integrations.webhooks->active;
    // It has no parent yet; the caller has to place it or delete it.
    auto* logo = new LineIconWidget(LineIcon::link, on ? kWebhooksCardPurple : kWebhooksCardGrey, 36);
    logo->setObjectName(QStringLiteral("webhooksCardLogo"));
    logo->setProperty("on", on);
    return logo;
  };
  pattern.connectLabel = [texts] { return texts().connect(); };
  pattern.settingsLabel = [texts] { return texts().settings(); };
  pattern.disconnectLabel = [texts] { return texts().disconnect(); };
  pattern.tileTitle = [texts] { return texts().settings(); };
  pattern.tileSubtitle = [texts] { return texts().configureWebhookEndpointsNotifications(); };
  pattern.disconnectQuestion = [texts] { return texts().wantDisconnectWebhooksService(); };
  // Empties the entry only in the record it is given; nothing is saved here.
  pattern.remove = [](quelva::StoreIntegrations& integrations) { integrations.webhooks.reset(); };
  pattern.openSettings = [go](QWidget*, const quelva::Store& store) {
    // With an empty opener the press does nothing.
    if (go) go(webhooksSettingsLocation(store.id));
  };
  pattern.settingsLeavePanel = true;
  pattern.logPrefix = QStringLiteral("Webhooks:");
  return pattern;
}

QWidget* webhooksCard(ReravuzaStoresBloc& holder, const quelva::Store& store, CarrierPageOpener go) {
  return integrationPatternCard(holder, store, webhooksCardPattern(std::move(go)));
}

}  // namespace ravureda
