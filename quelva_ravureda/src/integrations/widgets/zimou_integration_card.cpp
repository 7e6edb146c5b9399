/*
 * Draws the Zimou carrier card and its dialog, in which the API key is entered, tested, saved or
 * removed. The card's connect and settings actions open the same dialog. From there a test goes to
 * the carrier account service, while a save or a removal goes to the holder's IntegrationSaver as
 * a change to the stored integrations. The buttons and the submit handler share the dialog's
 * fields through guarded pointers. Each coroutine checks its guarded button again after waiting,
 * as the dialog may have closed meanwhile.
 */
#include "quelva_ravureda/src/integrations/widgets/zimou_integration_card.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/carrier_account_service.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/integrations/legacy_rates_helper.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/widgets/flow_layout.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace ravureda {

namespace {

// The card's and its dialog's texts, in the current language.
const auto& zimouText() { return LocaleSettings::instance().currentTranslations().app().integrations().zimou(); }

// Text of blanks alone is turned into an empty string, so the required check refuses it. Other
// text is checked as typed: " ab " passes here and is trimmed to "ab" when it is tested or saved.
std::optional<QString> zimouKeyCheck(const QString& text) {
  return runFieldChecks({requiredCheck()}, text.trimmed().isEmpty() ? QString() : text);
}

// Walks from the widget itself up through its parents to the nearest dialog, and gives null when
// there is none, which callers must check.
FormDialog* zimouDialogOf(QWidget* widget) {
  for (QWidget* up = widget; up; up = up->parentWidget())
    if (auto* dialog = qobject_cast<FormDialog*>(up)) return dialog;
  return nullptr;
}

// The key test: the dialog stays open whatever the answer.
QCoro::Task<void> testZimouKey(QPointer<QPushButton> button, QString storeId, QString apiKey) {
  SnackbarContextX::showInfoSnackBar(button, zimouText().testing());
  int status = 0;
  // Failures are kept and handled after the try block, because C++ does not allow co_await in a
  // handler and the clean-up below is shared by both outcomes. The click handler drops the task,
  // so an exception that escaped would have no one awaiting it.
  std::exception_ptr failure;
  try {
    auto request = testZimouApiKey(storeId, apiKey);
    status = co_await std::move(request);
  } catch (...) {
    failure = std::current_exception();
  }
  // Closing the dialog destroys the button; there is then nothing to enable again and nowhere to
  // show the answer.
  if (!button) co_return;
  button->setEnabled(true);
  if (failure) {
    // Three outcomes are told apart: an exception means no answer was obtained, 200 means the key
    // was accepted, and any other status, such as 401, is reported as a failed test.
    reportCarrierFailure(button, QStringLiteral("Zimou settings: key test failed:"), failure,
                         zimouText().connectionFailed());
  } else if (status == 200) {
    SnackbarContextX::showSuccessSnackBar(button, zimouText().testPassed());
  } else {
    SnackbarContextX::showErrorSnackBar(button, zimouText().testFailed());
  }
}

QCoro::Task<void> disconnectZimouFromDialog(QPointer<QPushButton> button, QPointer<IntegrationSaver> saver,
                                            QString storeId) {
  if (!saver || !button) co_return;
  SnackbarContextX::showInfoSnackBar(button, zimouText().removing());
  // Runs on the integrations the saver hands it, so it clears the Zimou entry without writing back
  // the other entries as they were when the dialog opened.
  IntegrationSaver::IntegrationsChange change = [](quelva::StoreIntegrations& all) { all.zimou.reset(); };
  std::exception_ptr failure;
  try {
    auto request = saver->saveIntegrations(storeId, std::move(change));
    co_await std::move(request);
  } catch (...) {
    failure = std::current_exception();
  }
  // The removal has already been carried out or has failed by now; a closed dialog costs just the
  // message.
  if (!button) co_return;
  button->setEnabled(true);
  if (failure) {
    reportCarrierFailure(button, QStringLiteral("Zimou settings: disconnect failed:"), failure,
                         zimouText().removeFailed());
    co_return;
  }
  SnackbarContextX::showSuccessSnackBar(button, zimouText().removed());
  // Reached after a success alone: a failed removal returns above and leaves the dialog open with
  // its button enabled for another try.
  if (FormDialog* dialog = zimouDialogOf(button)) dialog->dismiss();
}

// Not a coroutine itself: it prepares the change and hands back the task of the shared carrier
// save. The texts are looked up here, so they are in the language current at the submit.
QCoro::Task<QVariant> saveZimouEntry(QPointer<QWidget> context, QPointer<IntegrationSaver> saver, QString storeId,
                                     QString apiKey, bool active, bool silent) {
  IntegrationSaver::IntegrationsChange change = [apiKey, active, silent](quelva::StoreIntegrations& all) {
    // The stored entry, with the dialog's fields written over it: its id and
    // automatic sending (the dialog has no switch for it) stay. A first
    // connection is the default one and sends nothing by itself.
    quelva::ZimouExpressDeliveryIntegration next;
    // For example, a stored entry with autoSend true that is saved with a new key keeps its id and
    // autoSend true; with no stored entry the id becomes "default" and autoSend false. Whether
    // there is one is decided when the change runs, not when the dialog opened.
    if (all.zimou) {
      next = *all.zimou;
    } else {
      next.id = QStringLiteral("default");
      next.autoSend = false;
    }
    next.apiKey = apiKey;
    next.active = active;
    next.silentMode = silent;
    all.zimou = next;
  };
  return saveCarrierDialogEntry(context, saver, storeId, std::move(change), QStringLiteral("Zimou settings: save failed:"),
                                zimouText().saveFailed(), zimouText().saved(), zimouText().saving());
}

}  // namespace

// Everything taken from the store is copied first, because the callbacks below run after this
// function has returned.
void showZimouDialog(QWidget* context, ReravuzaStoresBloc& holder, const quelva::Store& store) {
  const std::optional<quelva::ZimouExpressDeliveryIntegration> entry = store.integrations.zimou;
  // Filled by the builder, then read by the test button and the submit handler. The pointers are
  // null before the builder runs and again once the widgets are destroyed, so each reader checks
  // them.
  struct Fields {
    QPointer<FormTextField> key;
    QPointer<QCheckBox> active, silent;
  };
  auto fields = std::make_shared<Fields>();
  QPointer<IntegrationSaver> saver(&IntegrationSaver::of(holder));
  QPointer<QWidget> contextGuard(context);
  const QString storeId = store.id;
  FormDialog::Options options;
  options.form.title = FormText([] { return zimouText().dialogTitle(); });
  const QPointer<QWidget> opener(context);
  options.form.builder = [entry, fields, opener](FormKey& key) {
    // The texts follow a change of language; the fields keep what was typed.
    const auto [body, column] = carrierDialogBody(opener, [] { return zimouText().dialogIntro(); });
    fields->key = new FormTextField(key, QString(), QStringLiteral("apiKey"), &zimouKeyCheck);
    fields->key->setObjectName(QStringLiteral("zimouApiKey"));
    fields->key->makeSecret();
    if (entry) fields->key->edit()->setText(entry->apiKey);
    column->addWidget(fields->key);
    fields->active = new QCheckBox;
    fields->active->setObjectName(QStringLiteral("zimouActive"));
    // A first connection starts out active; a stored entry shows its own flag, so one that was
    // switched off opens unticked.
    fields->active->setChecked(!entry || entry->active);
    column->addWidget(fields->active);
    fields->silent = new QCheckBox;
    fields->silent->setObjectName(QStringLiteral("zimouSilent"));
    // The opposite default: silent mode starts off when there is no entry.
    fields->silent->setChecked(entry && entry->silentMode);
    column->addWidget(fields->silent);
    column->addWidget(carrierTextLine([] { return zimouText().silentModeHint(); }));
    column->addWidget(carrierInfoLine(QStringLiteral("zimouKeyInfo"), [] { return zimouText().apiKeyInfo(); }));
    // The key's label and both check boxes are created without text and get it here.
    bindTexts(body, [key = fields->key.data(), active = fields->active.data(), silent = fields->silent.data()] {
      key->setLabel(zimouText().apiKey());
      key->edit()->setPlaceholderText(zimouText().apiKeyHint());
      active->setText(zimouText().active());
      silent->setText(zimouText().silentMode());
      silent->setToolTip(zimouText().silentModeHint());
    });
    return body;
  };
  // Settled when the dialog opens, so a first connection has no disconnect button for as long as
  // its dialog is up.
  const bool connected = entry.has_value();
  options.form.submitButtonBuilder = [fields, storeId, saver, connected](std::function<void()> submit) {
    // The key test, the save and the disconnect go on to a further line
    // where the dialog is too narrow for them side by side.
    auto* row = new QWidget;
    const int gap = UiScale::instance().px(8);
    auto* buttons = new FlowLayout(gap, gap, row);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* test = new QPushButton;
    bindTexts(test, [test] { test->setText(zimouText().testConnection()); });
    test->setObjectName(QStringLiteral("zimouTest"));
    QPointer<QPushButton> testGuard(test);
    // Tests the key as it stands in the field, saved or not. The test bypasses the form's submit,
    // so it has to trim the key and refuse an empty one itself.
    QObject::connect(test, &QPushButton::clicked, test, [fields, storeId, testGuard] {
      if (!fields->key || !testGuard) return;
      const QString apiKey = fields->key->text().trimmed();
      if (apiKey.isEmpty()) {
        SnackbarContextX::showErrorSnackBar(testGuard, zimouText().apiKeyFirst());
        return;
      }
      // One test at a time.
      testGuard->setEnabled(false);
      // A QCoro task starts at once and runs on when its handle is dropped. It takes its arguments
      // by value and enables the button again when the answer comes.
      testZimouKey(testGuard, storeId, apiKey);
    });
    buttons->addWidget(test);
    auto* save = new QPushButton;
    bindTexts(save, [save] { save->setText(zimouText().save()); });
    save->setObjectName(QStringLiteral("zimouSave"));
    // Goes through the form's own submit, which leads to the onSubmit handler below, rather than
    // saving directly.
    QObject::connect(save, &QPushButton::clicked, save, [submit] { submit(); });
    buttons->addWidget(save);
    if (connected) {
      auto* remove = new QPushButton;
      bindTexts(remove, [remove] { remove->setText(QStringLiteral("✕ ") + zimouText().disconnect()); });
      remove->setObjectName(QStringLiteral("zimouDialogDisconnect"));
      // The selector names this one button, so the colour does not spread to others; it must stay
      // equal to the object name set above.
      remove->setStyleSheet(QStringLiteral("QPushButton#zimouDialogDisconnect { color: %1; }")
                                .arg(currentTheme().readable(currentTheme().roles.danger, currentTheme().colorScheme.surfaceContainerLow).name()));
      QPointer<QPushButton> removeGuard(remove);
      QObject::connect(remove, &QPushButton::clicked, remove, [removeGuard, saver, storeId] {
        // A disabled button marks a removal already under way, so a second one is not started.
        if (!removeGuard || !removeGuard->isEnabled()) return;
        removeGuard->setEnabled(false);
        disconnectZimouFromDialog(removeGuard, saver, storeId);
      });
      buttons->addWidget(remove);
    }
    return row;
  };
  options.form.onSubmit = [fields, saver, storeId, contextGuard]() -> QCoro::Task<QVariant> {
    // With the widgets gone there are no values to read, so the submit fails instead of saving
    // blanks.
    if (!fields->key || !fields->active || !fields->silent) throw std::runtime_error("closed");
    return saveZimouEntry(contextGuard, saver, storeId, fields->key->text().trimmed(), fields->active->isChecked(),
                          fields->silent->isChecked());
  };
  options.form.cancelLabel = FormText([] { return zimouText().cancel(); });
  auto* dialog = new FormDialog(context, std::move(options));
  dialog->setObjectName(QStringLiteral("zimouDialog"));
}

QWidget* zimouIntegrationCard(ReravuzaStoresBloc& holder, const quelva::Store& store, CarrierPageOpener go) {
  const std::optional<quelva::ZimouExpressDeliveryIntegration> entry = store.integrations.zimou;
  ReravuzaStoresBloc* holderPtr = &holder;
  // The whole store is copied for clicks that come after the caller's reference has ended. The
  // dialog therefore opens with the entry as it was when the card was built.
  const quelva::Store opened = store;
  const QString storeId = store.id;
  CarrierCardSpec spec;
  spec.objectName = QStringLiteral("zimouIntegrationCard");
  spec.title = [] { return zimouText().zimouExpress(); };
  spec.description = [] { return zimouText().description(); };
  spec.connected = entry.has_value();
  // False both without an entry and with one that is switched off; the tint below follows this, so
  // the two look alike in colour.
  spec.active = entry && entry->active;
  spec.tint = spec.active ? currentTheme().colorScheme.primary : currentTheme().roles.neutral;
  spec.connectLabel = [] { return zimouText().connect(); };
  spec.connect = [holderPtr, opened](QWidget* card) { showZimouDialog(card, *holderPtr, opened); };
  auto copyRates = [holderPtr, go](QWidget* card) { showCopyRatesDialog(card, *holderPtr, RateCarrier::zimou, go); };
  // The card's own way to disconnect, separate from the dialog's button: it passes a question
  // along with the change, and both clear the same entry.
  auto disconnect = carrierDisconnectAction(holder, storeId, [] { return zimouText().disconnectQuestion(); },
                                            [](quelva::StoreIntegrations& all) { all.zimou.reset(); },
                                            QStringLiteral("Zimou settings: disconnect failed:"));
  const FormText copyRatesLabel = [] { return zimouText().copyRates(); };
  const FormText settingsLabel = [] { return zimouText().settings(); };
  const FormText disconnectLabel = [] { return zimouText().disconnect(); };
  // The settings action copies spec.connect, so that must be assigned before this line; otherwise
  // the action would hold an empty function.
  spec.actions = {{QStringLiteral("zimouCopyRates"), QStringLiteral("⇩"), copyRatesLabel, copyRatesLabel, copyRates},
                  {QStringLiteral("zimouSettings"), QStringLiteral("⚙"), settingsLabel, settingsLabel, spec.connect},
                  {QStringLiteral("zimouDisconnect"), QStringLiteral("⏻"), disconnectLabel, disconnectLabel, disconnect,
                   true}};
  return carrierCard(std::move(spec));
}

}  // namespace ravureda
