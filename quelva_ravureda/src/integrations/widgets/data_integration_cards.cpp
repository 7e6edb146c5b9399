/*
 * Describes three integration cards as sets of small functions and hands them to
 * integrationPatternCard(), which makes the widgets; the import-tools card is put together
 * directly. The functions receive the store when they are called and look their texts up at that
 * moment, so a pattern keeps neither store data nor words. A card counts as connected when its
 * record exists in the store's integrations, and its logo is lit when that record is also active.
 * The custom fields and OrderDZ settings open a form panel, whose content is turned into a change
 * to a single record for the saver.
 */
#include "quelva_ravureda/src/integrations/widgets/data_integration_cards.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/dialogs/custom_fields_dialog_content.h"
#include "quelva_ravureda/src/integrations/dialogs/orderdz_dialog_content.h"
#include "quelva_ravureda/src/integrations/integration_card_pattern.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/router/route_location.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {
namespace {

// Green for a logo that is on, grey for one that is off. The OrderDZ mark shares the grey but
// takes the theme's primary colour when on.
const QColor kDataCardGreen(0x2E, 0x7D, 0x32);
const QColor kDataCardGrey(0x9E, 0x9E, 0x9E);
const QColor kImportToolsBlue(0x19, 0x76, 0xD2);

// The patterns call this inside their functions instead of keeping the reference, so a text asked
// for after a change of language comes out in the new one.
const auto& dataCardTexts() { return LocaleSettings::instance().currentTranslations().app().integrations(); }

// The import tools' description in the language of the moment.
QString importToolsDescription() {
  // Two translated texts on two lines. The card takes the finished string, while the panel is
  // given this function itself and can ask for the words again.
  const auto& texts = dataCardTexts().importTools();
  return texts.descriptionPlatforms() + QLatin1Char('\n') + texts.descriptionSources();
}

// The state is also stored as the property "on", so it can be read from the widget without
// comparing colours.
QWidget* dataCardLogo(LineIcon icon, bool on, const QString& name, double size = 36) {
  auto* logo = new LineIconWidget(icon, on ? kDataCardGreen : kDataCardGrey, size);
  logo->setObjectName(name);
  logo->setProperty("on", on);
  return logo;
}

}  // namespace

QString securitySettingsLocation(const QString& storeId) {
  return storeLocation(storeId, {QStringLiteral("integrations"), QStringLiteral("security")});
}

QString importToolsLocation(const QString& storeId) {
  return storeLocation(storeId, {QStringLiteral("tools"), QStringLiteral("import")});
}

// `go` is copied into the settings function, so the pattern can be kept after this call returns.
// No store holder is needed here, because the settings are reached by location and not by a panel.
IntegrationCardPattern securityCardPattern(CarrierPageOpener go) {
  IntegrationCardPattern pattern;
  pattern.objectName = QStringLiteral("securityCard");
  pattern.title = [] { return dataCardTexts().security().card().security(); };
  pattern.description = [] { return dataCardTexts().security().card().protectStoreSpamAbuse(); };
  // Connected asks whether the record exists, not whether it is active. A store with a record
  // whose `active` is false counts as connected, yet its logo is grey.
  pattern.connected = [](const quelva::Store& store) { return store.integrations.security.has_value(); };
  pattern.logo = [](const quelva::Store& store) -> QWidget* {
    const auto& security = store.integrations.security;
    // The optional is tested before `active` is read, since the logo is also drawn for a store
    // that has no security record.
    return dataCardLogo(LineIcon::shield, security && security->active, QStringLiteral("securityCardLogo"));
  };
  // Both states use the same words for the action; only the icon differs, a link before connecting
  // and a gear afterwards.
  pattern.connectLabel = [] { return dataCardTexts().security().card().setupSecurity(); };
  pattern.connectedActionLabel = [] { return dataCardTexts().security().card().setupSecurity(); };
  pattern.connectIcon = LineIcon::link;
  pattern.connectedActionIcon = LineIcon::settings;
  pattern.settingsLabel = [] { return dataCardTexts().security().card().settings(); };
  pattern.disconnectLabel = [] { return dataCardTexts().security().card().disconnect(); };
  pattern.tileTitle = [] { return dataCardTexts().security().card().settings(); };
  pattern.tileSubtitle = [] { return dataCardTexts().security().card().protectStoreSpamAbuse(); };
  pattern.disconnectQuestion = [] { return dataCardTexts().security().dialog().disconnectConfirmation(); };
  // Emptying the optional is what disconnecting means here: `connected` above then answers false.
  // The other integrations in the same object are left as they are.
  pattern.remove = [](quelva::StoreIntegrations& integrations) { integrations.security.reset(); };
  pattern.openSettings = [go](QWidget*, const quelva::Store& store) {
    // An empty `go` is allowed and makes the settings action do nothing; calling an empty
    // `std::function` would throw.
    if (go) go(securitySettingsLocation(store.id));
  };
  // Set for this card alone: its settings are another page, whereas the other two cards open
  // theirs as a panel over the given context.
  pattern.settingsLeavePanel = true;
  pattern.logPrefix = QStringLiteral("Security:");
  return pattern;
}

// The settings function keeps the address of `holder`, not a copy, so the holder must live longer
// than the pattern and any card made from it.
IntegrationCardPattern customFieldsCardPattern(ReravuzaStoresBloc& holder) {
  IntegrationCardPattern pattern;
  pattern.objectName = QStringLiteral("customFieldsCard");
  pattern.title = [] { return dataCardTexts().customFields().title(); };
  pattern.description = [] { return dataCardTexts().customFields().description(); };
  pattern.connected = [](const quelva::Store& store) { return store.integrations.customFields.has_value(); };
  pattern.logo = [](const quelva::Store& store) -> QWidget* {
    const auto& fields = store.integrations.customFields;
    // Lit only when the record exists and is active, as on the security card; a record that is
    // switched off still offers "manage" but shows the grey logo.
    return dataCardLogo(LineIcon::listBulleted, fields && fields->active, QStringLiteral("customFieldsCardLogo"));
  };
  pattern.connectLabel = [] { return dataCardTexts().customFields().add(); };
  pattern.connectedActionLabel = [] { return dataCardTexts().customFields().manage(); };
  pattern.connectIcon = LineIcon::add;
  pattern.connectedActionIcon = LineIcon::settings;
  pattern.settingsLabel = [] { return dataCardTexts().customFields().manage(); };
  pattern.disconnectLabel = [] { return dataCardTexts().customFields().deactivate(); };
  pattern.tileTitle = [] { return dataCardTexts().customFields().title(); };
  pattern.tileSubtitle = [] { return dataCardTexts().customFields().description(); };
  pattern.disconnectQuestion = [] { return dataCardTexts().customFields().deactivateQuestion(); };
  pattern.remove = [](quelva::StoreIntegrations& integrations) { integrations.customFields.reset(); };
  // The store comes in as an argument when the settings are opened, so the panel starts from the
  // store the card hands over then and not from one remembered here.
  pattern.openSettings = [holder = &holder](QWidget* context, const quelva::Store& store) {
    showCustomFieldsSettingsPanel(context, *holder, store);
  };
  pattern.logPrefix = QStringLiteral("Custom fields:");
  return pattern;
}

// Built like the custom fields pattern, with a lettered mark in place of an icon. No label or icon
// is set for the connected action, so those two stay at the pattern's defaults.
IntegrationCardPattern orderdzCardPattern(ReravuzaStoresBloc& holder) {
  IntegrationCardPattern pattern;
  pattern.objectName = QStringLiteral("orderdzCard");
  pattern.title = [] { return dataCardTexts().orderdz().title(); };
  pattern.description = [] { return dataCardTexts().orderdz().description(); };
  pattern.connected = [](const quelva::Store& store) { return store.integrations.orderdz.has_value(); };
  pattern.logo = [](const quelva::Store& store) -> QWidget* {
    const auto& orderdz = store.integrations.orderdz;
    const bool on = orderdz && orderdz->active;
    // The theme is read when the logo is made, so the mark has the primary colour of that moment.
    QWidget* logo = carrierMark(QStringLiteral("OD"), on ? currentTheme().colorScheme.primary : kDataCardGrey);
    logo->setObjectName(QStringLiteral("orderdzCardLogo"));
    logo->setProperty("on", on);
    return logo;
  };
  pattern.connectLabel = [] { return dataCardTexts().orderdz().connect(); };
  pattern.connectIcon = LineIcon::link;
  pattern.settingsLabel = [] { return dataCardTexts().orderdz().title(); };
  pattern.disconnectLabel = [] { return dataCardTexts().orderdz().disconnect(); };
  pattern.tileTitle = [] { return dataCardTexts().orderdz().title(); };
  pattern.tileSubtitle = [] { return dataCardTexts().orderdz().description(); };
  pattern.disconnectQuestion = [] { return dataCardTexts().orderdz().disconnectQuestion(); };
  pattern.remove = [](quelva::StoreIntegrations& integrations) { integrations.orderdz.reset(); };
  pattern.openSettings = [holder = &holder](QWidget* context, const quelva::Store& store) {
    showOrderdzSettingsPanel(context, *holder, store);
  };
  pattern.logPrefix = QStringLiteral("OrderDZ:");
  return pattern;
}

QWidget* securityIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store, CarrierPageOpener go) {
  return integrationPatternCard(holder, store, securityCardPattern(std::move(go)));
}

QWidget* customFieldsIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store) {
  // The holder goes in twice: once for the card itself and once for the pattern, whose settings
  // panel saves through it.
  return integrationPatternCard(holder, store, customFieldsCardPattern(holder));
}

QWidget* orderdzIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store) {
  return integrationPatternCard(holder, store, orderdzCardPattern(holder));
}

// Does not use a pattern, as there is no record in the store to connect or remove. The action
// button goes straight to the import page, while a tap on the card opens a panel that explains the
// tools and offers the same action.
QWidget* importToolsCard(const QString& storeId, CarrierPageOpener go) {
  const auto& texts = dataCardTexts().importTools();
  // Holds its own copies of `go` and the store id, because both the card and the panel call it
  // long after the arguments of this function are gone.
  const auto open = [go, storeId] {
    if (go) go(importToolsLocation(storeId));
  };
  auto* host = new QWidget;
  host->setObjectName(QStringLiteral("importToolsCard"));
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  // The tap handler opens the panel over the host, so it keeps a guarded pointer and stops if the
  // host has been destroyed.
  const QPointer<QWidget> self(host);
  IntegrationCard::Options options;
  options.logo = new LineIconWidget(LineIcon::download, kImportToolsBlue, 36);
  // These are finished strings in the language of this moment. The panel below is given functions
  // for its title, description and action instead.
  options.title = texts.title();
  options.description = importToolsDescription();
  options.actionLabel = texts.importAction();
  options.onAction = open;
  options.onTap = [self, open] {
    if (!self) return;
    showPanel(self, [&](PanelRoute& route) -> QWidget* {
      // The importers' description and the way to them: nothing to change.
      route.holdsNoDraft();
      PanelAction action;
      action.label = [] { return dataCardTexts().importTools().importAction(); };
      action.onPressed = closePanelThen(route, open);
      // Never "Active": the small verified mark stands in the badge's place.
      auto* mark = new LineIconWidget(LineIcon::checkCircleOutline, currentTheme().colorScheme.primary, 20);
      mark->setObjectName(QStringLiteral("importToolsPanelMark"));
      return new PanelContent(route, new LineIconWidget(LineIcon::download, kImportToolsBlue, 48),
                              [] { return dataCardTexts().importTools().title(); }, importToolsDescription, false, mark,
                              {action});
    });
  };
  auto* card = new IntegrationCard(std::move(options));
  // The button is tested before use, so a card built without one is simply left without the name
  // and icon.
  if (card->actionButton()) {
    card->actionButton()->setObjectName(QStringLiteral("importToolsCardConnect"));
    card->actionButton()->setIcon(
        lineIcon(LineIcon::download, currentTheme().colorScheme.primary, UiScale::instance().px(18)));
  }
  layout->addWidget(card);
  return host;
}

PanelRoute* showCustomFieldsSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  // Copied out of the store, because the form's build function holds it and may not rely on the
  // caller's reference. An empty optional means the form opens with no record yet.
  const std::optional<quelva::CustomFieldsIntegration> current = store.integrations.customFields;
  IntegrationSettingsForm form;
  form.title = FormText([] { return dataCardTexts().customFields().content().title(); });
  form.build = [current](FormKey&) -> QWidget* { return new CustomFieldsDialogContent(current); };
  // Works in two steps: the record is read from the widgets now, and the returned function carries
  // only that value. The saver can therefore apply it without touching the form.
  form.changeOf = [](QWidget& content) -> IntegrationSaver::IntegrationsChange {
    // The cast is not checked at run time. It holds because `build` above returns this very type,
    // so the two functions must be changed together.
    const quelva::CustomFieldsIntegration record = static_cast<CustomFieldsDialogContent&>(content).integration();
    return [record](quelva::StoreIntegrations& integrations) { integrations.customFields = record; };
  };
  form.logPrefix = QStringLiteral("Custom fields: save failed:");
  // Only the store's id is passed on, not the store. The change assigns one field, so whatever
  // integrations it is applied to keep their other records.
  return showIntegrationSettingsPanel(context, holder, store.id, std::move(form));
}

// Follows the same steps as the custom fields panel, but its content also takes the form key it is
// built with.
PanelRoute* showOrderdzSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  const std::optional<quelva::OrderdzDeliveryIntegration> current = store.integrations.orderdz;
  IntegrationSettingsForm form;
  form.title = FormText([] { return dataCardTexts().orderdz().content().title(); });
  form.build = [current](FormKey& key) -> QWidget* { return new OrderdzDialogContent(current, key); };
  form.changeOf = [](QWidget& content) -> IntegrationSaver::IntegrationsChange {
    const quelva::OrderdzDeliveryIntegration record = static_cast<OrderdzDialogContent&>(content).integration();
    return [record](quelva::StoreIntegrations& integrations) { integrations.orderdz = record; };
  };
  form.logPrefix = QStringLiteral("OrderDZ settings: save failed:");
  return showIntegrationSettingsPanel(context, holder, store.id, std::move(form));
}

}  // namespace ravureda
