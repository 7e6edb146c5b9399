#include "quelva_ravureda/src/integrations/widgets/ecomanager_integration_card.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// The card's and its dialog's texts, in the current language.
const auto& ecomanagerText() {
  return LocaleSettings::instance().currentTranslations().app().integrations().ecomanager();
}

const QColor kEcomanagerOrange(brand::ecomanager);

QString& ecomanagerDefaultAddress() {
  static QString address(QStringLiteral("https://demo.ecomanager.dz"));
  return address;
}

std::optional<QString> ecomanagerUrlCheck(const QString& text) {
  return runFieldChecks({requiredCheck(), urlCheck()}, text.trimmed());
}
std::optional<QString> ecomanagerTokenCheck(const QString& text) {
  return runFieldChecks({requiredCheck()}, text.trimmed());
}

QCoro::Task<QVariant> saveEcomanagerEntry(QPointer<QWidget> context, QPointer<IntegrationSaver> saver, QString storeId,
                                          QString baseUrl, QString token, bool active, bool autoSend) {
  IntegrationSaver::IntegrationsChange change = [=](quelva::StoreIntegrations& all) {
    quelva::EcomanagerDeliveryIntegration next;
    next.baseUrl = baseUrl;
    next.token = token;
    next.active = active;
    next.autoSend = autoSend;
    // The stored metadata stays as it is.
    if (all.ecomanager) next.metadata = all.ecomanager->metadata;
    all.ecomanager = next;
  };
  return saveCarrierDialogEntry(context, saver, storeId, std::move(change), QStringLiteral("Ecomanager settings: save failed:"),
                                ecomanagerText().saveFailed(), ecomanagerText().saved());
}

}  // namespace

QString ecomanagerDefaultBaseUrl() { return ecomanagerDefaultAddress(); }
void setEcomanagerDefaultBaseUrl(const QString& address) { ecomanagerDefaultAddress() = address; }

void showEcomanagerDialog(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  const std::optional<quelva::EcomanagerDeliveryIntegration> entry = store.integrations.ecomanager;
  struct Fields {
    QPointer<FormTextField> baseUrl, token;
    QPointer<QCheckBox> active, autoSend;
  };
  auto fields = std::make_shared<Fields>();
  QPointer<IntegrationSaver> saver(&IntegrationSaver::of(holder));
  QPointer<QWidget> contextGuard(context);
  const QString storeId = store.id;
  FormDialog::Options options;
  options.form.title = FormText([] { return ecomanagerText().dialogTitle(); });
  options.form.submitLabel = FormText([] { return ecomanagerText().save(); });
  const QPointer<QWidget> opener(context);
  options.form.builder = [entry, fields, opener](FormKey& key) {
    // The texts follow a change of language; the fields keep what was typed.
    const auto [body, column] = carrierDialogBody(opener, [] { return ecomanagerText().dialogIntro(); });
    fields->baseUrl = new FormTextField(key, QString(), QStringLiteral("baseUrl"), &ecomanagerUrlCheck);
    fields->baseUrl->setObjectName(QStringLiteral("ecomanagerBaseUrl"));
    fields->baseUrl->edit()->setPlaceholderText(QStringLiteral("https://mystore.ecomanager.dz"));
    fields->baseUrl->edit()->setText(entry ? entry->baseUrl : ecomanagerDefaultBaseUrl());
    fields->token = new FormTextField(key, QString(), QStringLiteral("token"), &ecomanagerTokenCheck);
    fields->token->setObjectName(QStringLiteral("ecomanagerToken"));
    fields->token->makeSecret();
    if (entry) fields->token->edit()->setText(entry->token);
    fields->active = new QCheckBox;
    fields->active->setObjectName(QStringLiteral("ecomanagerActive"));
    fields->active->setChecked(!entry || entry->active);
    fields->autoSend = new QCheckBox;
    fields->autoSend->setObjectName(QStringLiteral("ecomanagerAutoSend"));
    fields->autoSend->setChecked(!entry || entry->autoSend);
    column->addWidget(fields->baseUrl);
    column->addWidget(fields->token);
    column->addWidget(fields->active);
    column->addWidget(fields->autoSend);
    column->addWidget(carrierTextLine([] { return ecomanagerText().autoSendHint(); }));
    column->addWidget(
        carrierInfoLine(QStringLiteral("ecomanagerTokenInfo"), [] { return ecomanagerText().apiTokenInfo(); }));
    bindTexts(body, [baseUrl = fields->baseUrl.data(), token = fields->token.data(), active = fields->active.data(),
                     autoSend = fields->autoSend.data()] {
      baseUrl->setLabel(ecomanagerText().baseUrl());
      token->setLabel(ecomanagerText().apiToken());
      token->edit()->setPlaceholderText(ecomanagerText().apiTokenHint());
      active->setText(ecomanagerText().active());
      autoSend->setText(ecomanagerText().autoSend());
      autoSend->setToolTip(ecomanagerText().autoSendHint());
    });
    return body;
  };
  // The form shell runs one save at a time: presses while it runs do nothing.
  options.form.onSubmit = [fields, saver, storeId, contextGuard]() -> QCoro::Task<QVariant> {
    if (!fields->baseUrl || !fields->token || !fields->active || !fields->autoSend) throw std::runtime_error("closed");
    return saveEcomanagerEntry(contextGuard, saver, storeId, fields->baseUrl->text().trimmed(),
                               fields->token->text().trimmed(), fields->active->isChecked(),
                               fields->autoSend->isChecked());
  };
  options.form.cancelLabel = FormText([] { return ecomanagerText().cancel(); });
  auto* dialog = new FormDialog(context, std::move(options));
  dialog->setObjectName(QStringLiteral("ecomanagerDialog"));
}

QWidget* ecomanagerIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store) {
  const std::optional<quelva::EcomanagerDeliveryIntegration> entry = store.integrations.ecomanager;
  ReravuzaStoresBloc* holderPtr = &holder;
  const quelva::Store opened = store;
  const QString storeId = store.id;
  CarrierCardSpec spec;
  spec.objectName = QStringLiteral("ecomanagerIntegrationCard");
  spec.title = [] { return ecomanagerText().ecomanager(); };
  spec.description = [] { return ecomanagerText().description(); };
  spec.connected = entry.has_value();
  spec.active = entry && entry->active;
  spec.tint = spec.active ? kEcomanagerOrange : currentTheme().roles.neutral;
  spec.connectLabel = [] { return ecomanagerText().connect(); };
  spec.connect = [holderPtr, opened](QWidget* card) { showEcomanagerDialog(card, *holderPtr, opened); };
  auto disconnect = carrierDisconnectAction(holder, storeId, [] { return ecomanagerText().disconnectQuestion(); },
                                            [](quelva::StoreIntegrations& all) { all.ecomanager.reset(); },
                                            QStringLiteral("Ecomanager settings: disconnect failed:"));
  const FormText settingsLabel = [] { return ecomanagerText().settings(); };
  const FormText disconnectLabel = [] { return ecomanagerText().disconnect(); };
  spec.actions = {{QStringLiteral("ecomanagerSettings"), QStringLiteral("⚙"), settingsLabel, settingsLabel, spec.connect},
                  {QStringLiteral("ecomanagerDisconnect"), QStringLiteral("⏻"), disconnectLabel, disconnectLabel,
                   disconnect, true}};
  return carrierCard(std::move(spec));
}

}  // namespace ravureda
