/*
 * Builds a form of one required text field and one switch, and turns their current state into a
 * record on request. The constructor fills both from the stored record, if there is one, and
 * integration reads them back at the time of the call. The widgets themselves are the working
 * state, with no second copy to keep in step.
 */
#include "quelva_ravureda/src/integrations/dialogs/google_analytics_dialog_content.h"

#include "quelva/integrations/analytics_integrations.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/dialogs/integration_form_rows.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace ravureda {

GoogleAnalyticsDialogContent::GoogleAnalyticsDialogContent(
    FormKey& key, const std::optional<quelva::GoogleAnalyticsIntegration>& integration, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("googleAnalyticsDialogContent"));
  // The texts follow a change of language; the id keeps what was typed.
  const auto words = []() -> const auto& {
    return LocaleSettings::instance().currentTranslations().app().integrations().googleAnalytics();
  };
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(UiScale::instance().px(16));
  column->addWidget(integrationFormNote([words] { return words().connectStoreGoogleAnalytics(); }));
  id_ = new FormTextField(key, QString(), QStringLiteral("id"),
                          [](const QString& text) { return runFieldChecks({requiredCheck()}, text); });
  id_->setObjectName(QStringLiteral("googleAnalyticsMeasurementId"));
  // The binding captures the field itself, not this form, and rewords its label and hint without
  // touching the typed id.
  bindTexts(id_, [field = id_, words] {
    field->setLabel(words().settings().measurementId());
    field->edit()->setPlaceholderText(words().settings().measurementIdHint());
  });
  id_->edit()->setText(integration ? integration->id : QString());
  // The message shows as soon as the merchant has edited the field.
  FormTextField* field = id_;
  // textEdited fires for the user's edits and not for setText, so filling in the stored id, or
  // none, shows no error when the form opens.
  connect(id_->edit(), &QLineEdit::textEdited, id_, [field] { field->check(); });
  column->addWidget(id_);
  active_ = new ToggleSwitch;
  active_->setObjectName(QStringLiteral("googleAnalyticsActive"));
  // On takes both a stored record and its active flag.
  active_->setChecked(integration && integration->active);
  column->addWidget(integrationSwitchRow(
      active_, [words] { return words().enableService(); },
      [words] { return words().enableGoogleAnalyticsService(); }));
  column->addStretch(1);
}

// Nothing is checked here: a blank field gives a record with an empty id, so the required check
// has to be run on the form first.
quelva::GoogleAnalyticsIntegration GoogleAnalyticsDialogContent::integration() const {
  quelva::GoogleAnalyticsIntegration record;
  record.id = id_->text().trimmed();
  record.active = active_->isChecked();
  return record;
}

}  // namespace ravureda

#include "moc_google_analytics_dialog_content.cpp"
