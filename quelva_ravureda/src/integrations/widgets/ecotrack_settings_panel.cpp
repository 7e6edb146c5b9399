/*
 * Shows a side panel that edits the stored Ecotrack entry. Opening it copies the store into a
 * factory lambda, which builds the panel content once a route exists; the content fills its fields
 * from that copy. The base class CarrierSettingsPanel takes its texts and the wizard's opener from
 * a spec, and asks change() for the edit to save. Without a stored entry the fields show defaults
 * and change() gives nothing.
 */
#include "quelva_ravureda/src/integrations/widgets/ecotrack_settings_panel.h"

#include "quelva/core/json_object.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/integrations/carrier_card_kit.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/widgets/carrier_wizard_frame.h"
#include "quelva_ravureda/src/integrations/widgets/ecotrack_connection_panel.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const Translations& ecoSettingsTexts() { return LocaleSettings::instance().currentTranslations(); }

// Stricter than a plain required field: the text must also pass the minimum length of 20, so a
// token cut short in pasting is refused.
std::optional<QString> ecoSettingsTokenCheck(const QString& text) {
  return runFieldChecks({requiredCheck(), minLengthCheck(20)}, text);
}

// The texts are read once, when the panel is built, so an open panel's spec keeps the language it
// was opened in.
CarrierSettingsPanelSpec ecotrackSettingsSpec() {
  const auto& t = ecoSettingsTexts().app().integrations().ecotrack().parameters();
  CarrierSettingsPanelSpec spec;
  spec.prefix = QStringLiteral("ecotrack");
  spec.title = t.ecotrackSettings();
  spec.description = t.baseUrlApiToken();
  spec.wizardLabel = t.runSetupWizard();
  spec.wizardCaption = t.guidedFlowChooseCarrier();
  spec.savedText = t.settingsSaved();
  spec.logPrefix = QStringLiteral("Ecotrack settings save:");
  // Reads the store from the holder at the press, not from the panel's copy, so the wizard starts
  // from the present state. The state must hold a store by then, as it is dereferenced unchecked.
  spec.openWizard = [](QWidget* opener, ReravuzaStoresBloc& holder) {
    showEcotrackSetupWizard(opener, holder, *holder.state().store);
  };
  return spec;
}

class EcotrackSettingsPanelContent final : public CarrierSettingsPanel {
 public:
  EcotrackSettingsPanelContent(ReravuzaStoresBloc& holder, quelva::Store store, PanelRoute& route, QWidget* opener)
      : CarrierSettingsPanel(holder, store.id, route, opener, ecotrackSettingsSpec()), stored_(store.integrations.ecotrack) {
    const auto& t = ecoSettingsTexts().app().integrations().ecotrack();
    const auto& entry = stored_;
    QVBoxLayout* column = fields();
    active_ = new QCheckBox(t.settings().active());
    active_->setObjectName(QStringLiteral("ecotrackActive"));
    // Without an entry the box starts checked.
    active_->setChecked(!entry || entry->active);
    column->addWidget(active_);
    autoSync_ = new QCheckBox(t.settings().autoSyncOrders());
    autoSync_->setObjectName(QStringLiteral("ecotrackAutoSync"));
    const quelva::Json storedSync = entry ? entry->metadata.value(QStringLiteral("autoSync")) : quelva::Json();
    // Only a stored false turns it off.
    autoSync_->setChecked(!(storedSync.isBool() && !storedSync.toBool()));
    column->addWidget(autoSync_);
    column->addWidget(carrierTextLine(t.settings().keepOrderDeliveryStatus()));
    host_ = new FormTextField(form(), t.settings().baseUrl(), QStringLiteral("baseUrl"), &ecotrackHostError);
    host_->setObjectName(QStringLiteral("ecotrackSettingsHost"));
    host_->edit()->setText(entry ? entry->baseUrl : QString());
    column->addWidget(host_);
    token_ = new FormTextField(form(), t.settings().apiToken(), QStringLiteral("token"), &ecoSettingsTokenCheck);
    token_->setObjectName(QStringLiteral("ecotrackSettingsToken"));
    token_->makeSecret();
    token_->edit()->setText(entry ? entry->token : QString());
    column->addWidget(token_);
  }

 private:
  // Starts from a copy of the stored entry, so whatever the panel has no field for, other metadata
  // keys included, is kept.
  [[nodiscard]] std::optional<IntegrationSaver::IntegrationsChange> change() const override {
    if (!stored_) return std::nullopt;
    quelva::EcotrackDeliveryIntegration entry = *stored_;
    entry.baseUrl = ecotrackNormalizeUrl(host_->text());
    entry.token = token_->text().trimmed();
    entry.active = active_->isChecked();
    entry.metadata.set(QStringLiteral("autoSync"), quelva::Json(autoSync_->isChecked()));
    // The edit owns its entry by value and puts it in place whole, so it stays valid after the
    // panel has closed.
    return IntegrationSaver::IntegrationsChange([entry](quelva::StoreIntegrations& all) { all.ecotrack = entry; });
  }

  // The entry as it was on opening; empty when the store had none.
  std::optional<quelva::EcotrackDeliveryIntegration> stored_;
  QCheckBox* active_;
  QCheckBox* autoSync_;
  FormTextField* host_;
  FormTextField* token_;
};

}  // namespace

void showEcotrackSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  ReravuzaStoresBloc* holderPtr = &holder;
  const quelva::Store opened = store;
  // The opener can be destroyed while the panel is open, hence the QPointer. The holder is kept as
  // a bare pointer and must outlive the panel.
  QPointer<QWidget> opener(context);
  showCarrierPanel(context, [holderPtr, opened, opener](PanelRoute& route) -> QWidget* {
    return new EcotrackSettingsPanelContent(*holderPtr, opened, route, opener);
  });
}

}  // namespace ravureda
