/*
 * Builds the settings panel of a ZR Express connection and turns its fields into a change of the
 * store's entry. The shared base class supplies the form and the frame around it; this code adds
 * the fields, their checks and change(), which produces the edit to save. The panel works on a
 * copy of the entry taken when it opens, and fields without a control here are carried over from
 * that copy. The wizard can be opened from here too.
 */
#include "quelva_ravureda/src/integrations/widgets/zrexpress_settings_panel.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_zrexpress.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/integrations/carrier_card_kit.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/widgets/carrier_wizard_frame.h"
#include "quelva_ravureda/src/integrations/widgets/zrexpress_connection_panel.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const Translations& zrSettingsTexts() { return LocaleSettings::instance().currentTranslations(); }

// An empty key gets the required message, a short one the length message; 20 characters is the
// least accepted.
std::optional<QString> zrSettingsKeyCheck(const QString& text) {
  return runFieldChecks({requiredCheck(), minLengthCheck(20)}, text);
}

// Unlike the wizard: the text as typed, any UUID version and variant.
std::optional<QString> zrSettingsTenantCheck(const QString& text) {
  // Tested first so that an empty field is called required rather than a malformed UUID.
  if (auto empty = runFieldChecks({requiredCheck()}, text)) return empty;
  // Only the 8-4-4-4-12 grouping of hex digits counts. An id with 72d3 as its third group passes
  // here, while the wizard refuses it for the leading 7.
  static const QRegularExpression uuid(QStringLiteral(
      "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
  if (uuid.match(text).hasMatch()) return std::nullopt;
  return zrSettingsTexts().g().fieldChecks().uuid();
}

// Reads its texts when the panel is built, so they are in the language of that moment.
CarrierSettingsPanelSpec zrexpressSettingsSpec() {
  const auto& t = zrSettingsTexts().zrexpress().settings();
  CarrierSettingsPanelSpec spec;
  spec.prefix = QStringLiteral("zrexpress");
  spec.title = t.title();
  spec.description = t.description();
  spec.wizardLabel = t.runSetupWizard();
  spec.wizardCaption = t.setupWizardDescription();
  spec.savedText = t.saved();
  spec.logPrefix = QStringLiteral("ZR Express settings: save failed:");
  spec.openWizard = [](QWidget* opener, ReravuzaStoresBloc& holder) {
    // Takes the store from the holder's state at the time of the call, so the wizard starts from
    // the latest entry and not from this panel's copy.
    showZrexpressSetupWizard(opener, holder, *holder.state().store);
  };
  return spec;
}

// Fills its controls once, in the constructor, and reads them back in change(). In between,
// nothing is written to the copied entry.
class ZrexpressSettingsPanelContent final : public CarrierSettingsPanel {
 public:
  ZrexpressSettingsPanelContent(ReravuzaStoresBloc& holder, quelva::Store store, PanelRoute& route, QWidget* opener)
      : CarrierSettingsPanel(holder, store.id, route, opener, zrexpressSettingsSpec()),
        stored_(store.integrations.zrexpress) {
    const auto& t = zrSettingsTexts().zrexpress();
    const auto& entry = stored_;
    QVBoxLayout* column = fields();
    active_ = new QCheckBox(t.dialog().enableService());
    active_->setObjectName(QStringLiteral("zrexpressActive"));
    // Without an entry the service shows as on and automatic sending, below, as off, the same
    // defaults the wizard gives a new entry.
    active_->setChecked(!entry || entry->active);
    column->addWidget(active_);
    column->addWidget(carrierTextLine(t.dialog().enableServiceDescription()));
    autoSend_ = new QCheckBox(t.dialog().autoSend());
    autoSend_->setObjectName(QStringLiteral("zrexpressAutoSend"));
    autoSend_->setChecked(entry && entry->autoSend);
    column->addWidget(autoSend_);
    column->addWidget(carrierTextLine(t.dialog().autoSendDescription()));
    key_ = field(t.dialog().apiKey(), QStringLiteral("zrexpressApiKey"), &zrSettingsKeyCheck, true,
                 entry ? entry->apiKey : QString(), t.dialog().apiKeyHint());
    column->addWidget(key_);
    column->addWidget(carrierTextLine(t.dialog().apiKeyHelp()));
    tenant_ = field(t.dialog().tenantId(), QStringLiteral("zrexpressTenantId"), &zrSettingsTenantCheck, false,
                    entry ? entry->tenantId : QString(), t.dialog().tenantHint());
    column->addWidget(tenant_);
    column->addWidget(carrierTextLine(t.dialog().tenantHelp()));
    // Has no check, so it may be left blank; a missing secret shows as an empty field.
    secret_ = field(t.settings().signingSecret(), QStringLiteral("zrexpressSecret"), {}, true,
                    entry ? entry->webhookSecret.value_or(QString()) : QString(), t.settings().signingSecretHint());
    column->addWidget(secret_);
    column->addWidget(carrierTextLine(t.settings().signingSecretHelp()));
  }

 private:
  // Creates a field in the panel's shared form. The validator is optional, and `hidden` marks the
  // values that are secrets: the key and the signing secret.
  FormTextField* field(const QString& label, const QString& name, FormTextField::Validator check, bool hidden,
                       const QString& value, const QString& hint) {
    auto* field = new FormTextField(form(), label, name, std::move(check));
    field->setObjectName(name);
    field->edit()->setText(value);
    field->edit()->setPlaceholderText(hint);
    if (hidden) field->makeSecret();
    return field;
  }

  [[nodiscard]] std::optional<IntegrationSaver::IntegrationsChange> change() const override {
    // This panel edits a connection but does not create one, so without an entry there is no
    // change to offer.
    if (!stored_) return std::nullopt;
    // Begins with the whole stored entry so that its id, silent mode and metadata, which have no
    // control here, are written back as they were.
    quelva::ZrexpressDeliveryIntegration next = *stored_;
    next.apiKey = key_->text().trimmed();
    next.tenantId = tenant_->text().trimmed();
    const QString secret = secret_->text().trimmed();
    // Clearing the field removes the secret. A text of spaces counts as cleared, since it is
    // trimmed first.
    next.webhookSecret = secret.isEmpty() ? std::nullopt : std::optional<QString>(secret);
    next.active = active_->isChecked();
    next.autoSend = autoSend_->isChecked();
    // The edited entry travels inside the lambda, so applying it needs neither the panel nor its
    // controls. It replaces the ZR Express entry and leaves the other carriers alone.
    return IntegrationSaver::IntegrationsChange([next](quelva::StoreIntegrations& all) { all.zrexpress = next; });
  }

  // The entry as it was when the panel opened; empty if the store had none.
  std::optional<quelva::ZrexpressDeliveryIntegration> stored_;
  QCheckBox* active_;
  QCheckBox* autoSend_;
  FormTextField* key_;
  FormTextField* tenant_;
  FormTextField* secret_;
};

}  // namespace

void showZrexpressSettingsPanel(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  ReravuzaStoresBloc* holderPtr = &holder;
  // Copied so that the builder below does not depend on the caller's reference, and the panel
  // shows the store as it was at this call.
  const quelva::Store opened = store;
  // Guarded because the opening widget may be destroyed before the panel makes use of it.
  QPointer<QWidget> opener(context);
  showCarrierPanel(context, [holderPtr, opened, opener](PanelRoute& route) -> QWidget* {
    return new ZrexpressSettingsPanelContent(*holderPtr, opened, route, opener);
  });
}

}  // namespace ravureda
