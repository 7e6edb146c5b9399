/*
 * Builds the Google Sheets card by filling an IntegrationCardPattern with texts and callbacks and
 * handing it to the shared card builder. The callbacks read the store or integrations they are
 * given when they run, so the pattern itself holds no store. The card and its settings action meet
 * in one location, built from the store's id.
 */
#include "quelva_ravureda/src/integrations/google_sheets/google_sheets_card.h"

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

const QColor kGoogleSheetsGreen(0x0F, 0x9D, 0x58);

}  // namespace

QString googleSheetsSettingsLocation(const QString& storeId) {
  return storeLocation(storeId, {QStringLiteral("integrations"), QStringLiteral("google-sheets")});
}

IntegrationCardPattern googleSheetsCardPattern(CarrierPageOpener go) {
  // Looks the texts up again at each call instead of keeping them, so a label asked for after a
  // language switch comes out in the new language.
  const auto texts = []() -> decltype(auto) {
    return LocaleSettings::instance().currentTranslations().app().integrations().googleSheets();
  };
  IntegrationCardPattern pattern;
  pattern.objectName = QStringLiteral("googleSheetsCard");
  pattern.title = [texts] { return texts().googleSheets(); };
  pattern.description = [texts] { return texts().exportOrdersCustomersData(); };
  pattern.connected = [](const quelva::Store& store) { return store.integrations.googleSheet.has_value(); };
  // Green whatever the state.
  pattern.logo = [](const quelva::Store&) -> QWidget* { return new LineIconWidget(LineIcon::table, kGoogleSheetsGreen, 40); };
  pattern.connectLabel = [texts] { return texts().connect(); };
  pattern.settingsLabel = [texts] { return texts().settings(); };
  pattern.disconnectLabel = [texts] { return texts().disconnect(); };
  pattern.tileTitle = [texts] { return texts().settings(); };
  pattern.tileSubtitle = [texts] { return texts().linkSheetCustomizeColumns(); };
  pattern.disconnectQuestion = [texts] { return texts().disconnectConfirmation(); };
  // Empties the entry in the record it is handed and nothing more; `connected` above tests the
  // same entry, so it then answers false.
  pattern.remove = [](quelva::StoreIntegrations& integrations) { integrations.googleSheet.reset(); };
  // Keeps its own copy of the opener, since it runs long after this function has returned. With an
  // empty opener the click does nothing.
  pattern.openSettings = [go](QWidget*, const quelva::Store& store) {
    if (go) go(googleSheetsSettingsLocation(store.id));
  };
  pattern.settingsLeavePanel = true;
  pattern.logPrefix = QStringLiteral("Google Sheets:");
  return pattern;
}

QWidget* googleSheetsCard(ReravuzaStoresBloc& holder, const quelva::Store& store, CarrierPageOpener go) {
  return integrationPatternCard(holder, store, googleSheetsCardPattern(std::move(go)));
}

}  // namespace ravureda
