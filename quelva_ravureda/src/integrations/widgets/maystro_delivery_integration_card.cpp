/*
 * Builds a delivery integration's card as a filled-in spec and hands it to the shared carrier kit,
 * which makes the widget. Tapping connect or settings opens a form prefilled from the stored
 * record; submitting turns the fields into a new record, which a coroutine writes through the
 * store's IntegrationSaver before announcing success. Disconnecting goes through the same kind of
 * change, a function that edits StoreIntegrations. Callbacks run long after the functions that
 * made them return, so they hold copies, guarded pointers or shared state, and look their texts up
 * when called.
 */
#include "quelva_ravureda/src/integrations/widgets/maystro_delivery_integration_card.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva/core/json.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QtDebug>

namespace ravureda {

namespace {

const QColor kMaystroTint(brand::maystro);

// Looked up at each call, so a lambda that goes through here words itself in the language current
// when it runs, not when it was made.
const Translations& maystroTexts() { return LocaleSettings::instance().currentTranslations(); }

// Blank input is turned into an empty string first, so a token of three spaces fails the required
// check like an untouched field. Other text is checked as typed; its outer spaces are dropped on
// submit.
std::optional<QString> maystroTokenCheck(const QString& text) {
  return runFieldChecks({requiredCheck()}, text.trimmed().isEmpty() ? QString() : text);
}

// Maps a blank field to "not set": "  " gives nullopt, " abc " gives "abc". The record so never
// holds an empty or padded optional value from this form.
std::optional<QString> maystroOptional(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// Parameters are taken by value because the coroutine keeps them in its frame across the wait;
// references to the caller's locals would dangle by the time the save answers.
QCoro::Task<QVariant> saveMaystroEntry(QPointer<IntegrationSaver> saver, QString storeId,
                                       quelva::MaystroDeliveryIntegration entry, QPointer<QWidget> context) {
  if (!saver) throw std::runtime_error("The store saver closed");
  // The change replaces this one entry and leaves the other integrations in the object as they
  // are. It owns a copy of the record, so it can run at whatever moment the saver applies it.
  IntegrationSaver::IntegrationsChange change = [entry](quelva::StoreIntegrations& all) { all.maystroDelivery = entry; };
  try {
    auto request = saver->saveIntegrations(storeId, std::move(change));
    co_await std::move(request);
  } catch (...) {
    // Logged here and thrown on, so whoever awaits the task learns of the failure too; the success
    // message below is then skipped.
    qWarning().noquote() << "Maystro settings: save failed:" << errorLogText(std::current_exception());
    throw;
  }
  // Only once the platform holds it.
  if (context) SnackbarContextX::showSuccessSnackBar(context, maystroTexts().app().general().save());
  co_return QVariant(true);
}

}  // namespace

void showMaystroWebhookDialog(QWidget* context, const QString& storeId) {
  const auto& t = maystroTexts().app().integrations().maystro();
  CarrierWebhookDialogSpec spec;
  spec.objectPrefix = QStringLiteral("maystroWebhook");
  spec.service = QStringLiteral("maystroDelivery");
  spec.title = t.setupWebhook();
  spec.description = t.copyLinkBelowSet();
  spec.urlLabel = t.webhookUrl();
  spec.copyLabel = t.copyLink();
  spec.copiedText = t.webhookUrlCopied();
  spec.setupLabel = t.setupAutomatically();
  spec.logPrefix = QStringLiteral("Maystro webhook:");
  // The carrier's own message when it gives one.
  spec.setUpText = [](const quelva::Json& reply) {
    const quelva::Json text = reply.isObject() ? reply.value(QStringLiteral("message")) : quelva::Json();
    const QString message = text.isString() ? text.toString() : QString();
    return message.isEmpty() ? maystroTexts().app().integrations().maystro().webhookRegisteredMaystroSuccessfully()
                             : message;
  };
  // A refusal that explains itself is shown as it is.
  spec.failureText = [](std::exception_ptr failure) {
    QString text = errorText(failure);
    // The test is a case-sensitive search in the error text: one holding "detail" or "message"
    // stays untouched, while "timeout" gets the translated word for an error and a space in front.
    if (!text.contains(QLatin1String("detail")) && !text.contains(QLatin1String("message")))
      text = maystroTexts().app().general().error() + QLatin1Char(' ') + text;
    return text;
  };
  showCarrierWebhookDialog(context, storeId, std::move(spec));
}

void showMaystroDialog(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  const std::optional<quelva::MaystroDeliveryIntegration> entry = store.integrations.maystroDelivery;
  // Shared by the builder, which fills it, and the submit handler, which reads it later. QPointer
  // turns null when a widget is destroyed, so a late submit can notice that the form is gone.
  struct Fields {
    QPointer<FormTextField> token, baseUrl, secret;
    QPointer<QCheckBox> active, autoSend;
  };
  auto fields = std::make_shared<Fields>();
  QPointer<IntegrationSaver> saver(&IntegrationSaver::of(holder));
  QPointer<QWidget> contextGuard(context);
  const QString storeId = store.id;
  // The trailing return type keeps this a reference into the translations; plain deduction would
  // copy the whole text object at each call.
  const auto dialogText = []() -> const auto& { return maystroTexts().app().integrations().maystro().dialog(); };
  FormDialog::Options options;
  options.form.title = FormText([dialogText] { return dialogText().maystroDelivery(); });
  const bool connected = entry.has_value();
  options.form.submitLabel = FormText([connected] {
    return connected ? maystroTexts().app().general().save() : maystroTexts().app().general().link();
  });
  options.form.builder = [entry, fields, dialogText](FormKey& key) {
    // The texts follow a change of language; the fields keep what was typed.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->addWidget(carrierTextLine([dialogText] { return dialogText().enterMaystroUserStore(); }));
    // Labels start empty, as bindTexts below words them. The token is the one field given a check;
    // the other two text fields may stay blank.
    fields->token = new FormTextField(key, QString(), QStringLiteral("token"), &maystroTokenCheck);
    fields->token->setObjectName(QStringLiteral("maystroToken"));
    fields->token->makeSecret();
    fields->baseUrl = new FormTextField(key, QString(), QStringLiteral("baseUrl"));
    fields->baseUrl->setObjectName(QStringLiteral("maystroBaseUrl"));
    fields->secret = new FormTextField(key, QString(), QStringLiteral("webhookSecret"));
    fields->secret->setObjectName(QStringLiteral("maystroSecret"));
    fields->secret->makeSecret();
    fields->active = new QCheckBox;
    fields->active->setObjectName(QStringLiteral("maystroActive"));
    // A first connection starts switched on, an existing one as stored. Automatic sending is the
    // opposite by default: without an entry it starts off and has to be chosen.
    fields->active->setChecked(!entry || entry->active);
    fields->autoSend = new QCheckBox;
    fields->autoSend->setObjectName(QStringLiteral("maystroAutoSend"));
    fields->autoSend->setChecked(entry && entry->autoSend);
    if (entry) {
      fields->token->edit()->setText(entry->token);
      // An unset value shows as an empty field, and maystroOptional turns that back into nullopt
      // on submit, so saving an untouched form doesn't set it.
      fields->baseUrl->edit()->setText(entry->baseUrl.value_or(QString()));
      fields->secret->edit()->setText(entry->webhookSecret.value_or(QString()));
    }
    column->addWidget(fields->token);
    column->addWidget(fields->baseUrl);
    column->addWidget(fields->secret);
    column->addWidget(fields->active);
    column->addWidget(carrierTextLine([dialogText] { return dialogText().allowSendingOrdersMaystro(); }));
    column->addWidget(fields->autoSend);
    column->addWidget(carrierTextLine([dialogText] { return dialogText().automaticallySendOrdersMaystro(); }));
    // Raw pointers suffice here: the fields were added to the layout of `body`, which makes them
    // its children, and the binding is made on `body` itself.
    bindTexts(body, [dialogText, token = fields->token.data(), baseUrl = fields->baseUrl.data(),
                     secret = fields->secret.data(), active = fields->active.data(), autoSend = fields->autoSend.data()] {
      const auto& t = dialogText();
      token->setLabel(t.apiToken());
      token->edit()->setPlaceholderText(t.maystroToken());
      baseUrl->setLabel(t.baseUrlOptional());
      baseUrl->edit()->setPlaceholderText(t.baseUrlHint());
      secret->setLabel(t.webhookSecretOptional());
      active->setText(t.enableService());
      active->setToolTip(t.allowSendingOrdersMaystro());
      autoSend->setText(t.autoSendOrders());
      autoSend->setToolTip(t.automaticallySendOrdersMaystro());
    });
    return body;
  };
  // A plain function, not a coroutine: it reads the widgets at once and passes only values on, so
  // the save doesn't depend on the form staying open. The throw therefore leaves the call directly
  // instead of through the task.
  options.form.onSubmit = [fields, saver, storeId, contextGuard]() -> QCoro::Task<QVariant> {
    if (!fields->token || !fields->active) throw std::runtime_error("closed");
    // Built from the form alone, not from the stored entry. A member added to the record must be
    // given a value here too, or each save puts it back to its default.
    quelva::MaystroDeliveryIntegration next;
    next.token = fields->token->text().trimmed();
    next.baseUrl = maystroOptional(fields->baseUrl->text());
    next.webhookSecret = maystroOptional(fields->secret->text());
    next.active = fields->active->isChecked();
    next.autoSend = fields->autoSend->isChecked();
    return saveMaystroEntry(saver, storeId, next, contextGuard);
  };
  auto* dialog = new FormDialog(context, std::move(options));
  dialog->setObjectName(QStringLiteral("maystroDialog"));
}

QWidget* maystroDeliveryIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store) {
  const auto t = []() -> decltype(auto) { return maystroTexts().app().integrations().maystro(); };
  const std::optional<quelva::MaystroDeliveryIntegration> entry = store.integrations.maystroDelivery;
  ReravuzaStoresBloc* holderPtr = &holder;
  // The card's callbacks outlive the `store` reference, so they get a copy: the dialog is
  // prefilled with the store as it was when the card was built. The holder is kept as a bare
  // pointer and must outlive the card.
  const quelva::Store opened = store;
  const QString storeId = store.id;
  CarrierCardSpec spec;
  spec.objectName = QStringLiteral("maystroIntegrationCard");
  spec.title = [t] { return t().maystro(); };
  spec.description = [t] { return t().connectStoreMaystroFast(); };
  spec.connected = entry.has_value();
  spec.active = entry && entry->active;
  // The brand colour needs an entry that is also active; a connected but switched-off service is
  // tinted neutral, like an unconnected one. The colour is chosen once, at building.
  spec.tint = spec.active ? kMaystroTint : currentTheme().roles.neutral;
  spec.connectLabel = [t] { return t().connectMyStore(); };
  spec.connect = [holderPtr, opened](QWidget* card) { showMaystroDialog(card, *holderPtr, opened); };
  auto copyRates = [storeId](QWidget* card) { showMaystroCopyRatesDialog(card, storeId); };
  auto webhook = [storeId](QWidget* card) { showMaystroWebhookDialog(card, storeId); };
  auto disconnect = carrierDisconnectAction(holder, storeId, [t] { return t().wantDisconnectMaystroService(); },
                                            [](quelva::StoreIntegrations& all) { all.maystroDelivery.reset(); },
                                            QStringLiteral("Maystro settings: disconnect failed:"));
  const FormText copyRatesLabel = [t] { return t().copyRates(); };
  const FormText settingsLabel = [t] { return t().settings(); };
  const FormText disconnectLabel = [t] { return t().disconnect(); };
  // The settings action reuses spec.connect, so that must be assigned before this list is made.
  // The webhook action leaves its two middle texts empty, and the disconnect action alone sets the
  // final flag.
  spec.actions = {{QStringLiteral("maystroCopyRates"), QStringLiteral("⇩"), copyRatesLabel, copyRatesLabel, copyRates},
                  {QStringLiteral("maystroWebhook"), QString(), QString(), [t] { return t().setupWebhook(); }, webhook},
                  {QStringLiteral("maystroSettings"), QStringLiteral("⚙"), settingsLabel, settingsLabel, spec.connect},
                  {QStringLiteral("maystroDisconnect"), QStringLiteral("⏻"), disconnectLabel, disconnectLabel, disconnect,
                   true}};
  return carrierCard(std::move(spec));
}

}  // namespace ravureda
