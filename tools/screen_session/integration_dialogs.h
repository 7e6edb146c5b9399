#pragma once
// The pixel, store AI and data integration panels for capture_screen, over
// the integrations route (/stores/<id>/integrations): --dialog
// meta-settings, tiktok-settings, ai-settings open the settings panels;
// meta-panel, tiktok-panel, ai-panel the overview panels; meta-test-event, tiktok-test-event the test event
// dialogs; meta-picker the ad account's pixel picker over sample pixels;
// catalog-result the catalogue dialog with a link; pixels-inactive shows
// the cards switched off and without pixels; ai-settings-on the AI form
// switched on with a key (--press aiModelPicker:image opens a model list),
// ai-settings-bare over a configuration without AI models. security-panel and
// import-tools-panel open the overview panels of the order protection and
// import tools cards, custom-fields-settings and orderdz-settings the
// settings panels of those cards. <carrier>-panel opens a carrier card's
// overview panel (yalidine, ecotrack, zrexpress, maystro, zimou, procolis,
// noest, ecomanager), <carrier>-settings the settings dialog of a card that
// has its own settings button. google-analytics-settings and
// payment-settings open those cards' settings panels, payment-method-add and
// payment-method-edit the payment form's method dialog over it (new, or the
// first method's), dispatcher-panel the orders dispatcher's panel;
// meta-pixel-form and custom-field-form the add dialogs of the Meta form's
// pixels and of the custom fields form.

#include <QString>
#include <QStringList>
#include <QWidget>

namespace ravureda {
class ReravuzaStoresBloc;
}

namespace capture_dialogs {

[[nodiscard]] QStringList integrationDialogNames();
// The carriers' panels and settings dialogs among them.
[[nodiscard]] QStringList carrierDialogNames();

void openIntegrationDialog(QWidget* context, ravureda::ReravuzaStoresBloc& holder, const QString& name);

}  // namespace capture_dialogs
