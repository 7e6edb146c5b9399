/*
 * Builds the two dialogs of the webhooks page: the form that adds or edits a webhook, and the
 * window that reports a test's result. Neither writes to the store. The form gathers its fields
 * into a draft and hands it to the caller's callback, and the result window only displays the
 * values it is given. The form's builder, tick handlers, validator and submit handler run at
 * different times, so they share one heap-held set of fields. The builder has to run before a
 * submit, because it creates the text fields that the submit reads.
 */
#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_view.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/integrations/webhooks_integration.h"
#include "quelva/integrations/webhooks_service.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/core/record_list_sync.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_controller.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_view_pieces.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/record_card_delegate.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {

// ---- the dialogs ----

FormDialog* showWebhookDialog(QWidget* context, const std::optional<quelva::WebhookConfig>& webhook,
                              std::function<void(const quelva::WebhookDraft&)> save) {
  const auto& t = webhookTexts();
  // The presence of a webhook picks the mode: with one, the fields open filled and the wording is
  // for editing; with nullopt, they open empty with hints.
  const bool editing = webhook.has_value();
  // The dialog's own values, from opening to closing.
  struct Fields {
    FormTextField* name = nullptr;
    FormTextField* url = nullptr;
    FormTextField* secret = nullptr;
    QList<quelva::WebhookEvent> events;
  };
  // The lambdas below run after this function has returned, so each takes a copy of this pointer,
  // and the struct lives as long as one of them does. The three field pointers stay null until the
  // builder runs.
  auto fields = std::make_shared<Fields>();
  // Filled before the builder runs, because the checkboxes take their first ticks from this list.
  // When adding it stays empty, so that form opens with the no-event notice showing.
  if (editing) fields->events = webhook->events;
  FormDialog::Options options;
  options.form.title = editing ? t.editTitle() : t.addTitle();
  options.form.submitLabel = editing ? t.saveButton() : t.addButton();
  // The webhook is captured by copy, so the builder does not depend on the caller's object still
  // existing when it runs.
  options.form.builder = [fields, webhook, editing](FormKey& key) -> QWidget* {
    const auto& texts = webhookTexts();
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("webhookDialog"));
    body->setMinimumWidth(UiScale::instance().px(400));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(UiScale::instance().px(12));
    fields->name = new FormTextField(key, texts.nameLabel(), QStringLiteral("name"), fieldValidator({requiredCheck()}));
    fields->name->setObjectName(QStringLiteral("webhookNameField"));
    if (!editing) fields->name->edit()->setPlaceholderText(texts.nameHint());
    fields->url = new FormTextField(key, texts.urlLabel(), QStringLiteral("url"),
                                    fieldValidator({requiredCheck(), webAddressCheck()}));
    fields->url->setObjectName(QStringLiteral("webhookUrlField"));
    fields->url->edit()->setPlaceholderText(texts.urlHint());
    // Given no validator, unlike the two fields above, so an empty secret does not hold back the
    // submit.
    fields->secret = new FormTextField(key, texts.secretLabel(), QStringLiteral("secret"));
    fields->secret->setObjectName(QStringLiteral("webhookSecretField"));
    fields->secret->makeSecret();
    if (!editing) fields->secret->edit()->setPlaceholderText(texts.secretHint());
    if (editing) {
      fields->name->edit()->setText(webhook->name);
      fields->url->edit()->setText(webhook->url);
      // A webhook without a secret shows an empty field.
      fields->secret->edit()->setText(webhook->secret.value_or(QString()));
    }
    column->addWidget(fields->name);
    column->addWidget(fields->url);
    column->addWidget(fields->secret);
    QLabel* heading = webhookLabel(editing ? texts.events() : texts.requiredEvents(), 0, true);
    column->addWidget(heading);
    // Made before the checkboxes because each of their handlers captures it, though it goes into
    // the column below them.
    QWidget* notice = webhookNotice(LineIcon::warning, texts.noEventNotice(), kWebhookRed,
                                    QStringLiteral("webhookNoEventNotice"));
    for (quelva::WebhookEvent event : allWebhookEvents()) {
      auto* box = new QCheckBox(webhookEventText(event));
      box->setObjectName(QStringLiteral("webhookEvent_") + quelva::enumText(event));
      // Ticked before the handler is connected, so the opening ticks do not pass through it and
      // rewrite the list they came from.
      box->setChecked(fields->events.contains(event));
      // Both the box and the notice end up as children of the body, so the plain notice pointer
      // serves for as long as the box can be toggled. With one event ticked, unticking it empties
      // the list and brings the notice up; ticking another hides it again.
      QObject::connect(box, &QCheckBox::toggled, box, [fields, event, notice](bool ticked) {
        fields->events = quelva::withEventTicked(fields->events, event, ticked);
        notice->setVisible(fields->events.isEmpty());
      });
      column->addWidget(box);
    }
    column->addWidget(notice);
    // Set once by hand, since toggled fires only on a change. It has to follow addWidget: until
    // the layout gives the notice a parent, showing it would open it as a window of its own.
    notice->setVisible(fields->events.isEmpty());
    // With no event ticked the press does nothing: the notice says why.
    key.addValidator([fields] { return !fields->events.isEmpty(); });
    return body;
  };
  options.form.onSubmit = [fields, save]() -> QCoro::Task<QVariant> {
    quelva::WebhookDraft draft;
    draft.name = fields->name->text();
    draft.url = fields->url->text();
    draft.secret = fields->secret->text();
    draft.events = fields->events;
    // The dialog closes at once; the page shows the save's failure.
    if (save) save(draft);
    // The value is true whatever becomes of the save, which may still be running. Nothing is
    // awaited here, so the fields are read and the draft is handed over in one go.
    QVariant done(true);
    co_return done;
  };
  return new FormDialog(context, std::move(options));
}

namespace {

// What went wrong, in the merchant's language; the platform's own message as
// it gave it.
QString webhookTestMessage(const quelva::WebhookTestResult& result) {
  const auto& t = webhookTexts();
  using Failure = quelva::WebhookTestResult::Failure;
  switch (result.failure) {
    // No failure kind was recorded, so the platform's message is shown if there is one, and a
    // fixed text if it is empty.
    case Failure::none: return result.message.isEmpty() ? t.testCompleted() : isolatedText(result.message);
    case Failure::timeout: return t.testTimedOut();
    case Failure::connection: return t.testConnectionFailed();
    case Failure::network: return t.testNetworkError(isolatedText(result.message));
    case Failure::other: return t.testError(isolatedText(result.message));
  }
  // Reached only by a value outside the listed kinds; it gives an empty text.
  return {};
}

}  // namespace

// The success flag picks the icon, its colour and the title. The webhookResultError label is
// created only for a failed test, so a lookup by that name finds nothing in a passed one.
IconDialog* showWebhookTestResult(QWidget* context, const quelva::WebhookConfig& webhook,
                                  const quelva::WebhookTestResult& result) {
  const auto& t = webhookTexts();
  auto* title = new QWidget;
  auto* titleRow = new QHBoxLayout(title);
  titleRow->setContentsMargins(0, 0, 0, 0);
  titleRow->addWidget(new LineIconWidget(result.success ? LineIcon::checkCircleOutline : LineIcon::errorOutline,
                                         result.success ? kWebhookGreen : kWebhookRed, 24));
  QLabel* heading = webhookLabel(result.success ? t.testPassed() : t.testFailedTitle(), 14, true);
  heading->setObjectName(QStringLiteral("webhookResultTitle"));
  titleRow->addWidget(heading, 1);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("webhookResult"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  QLabel* name = webhookLabel(t.resultWebhook(isolatedText(webhook.name)));
  name->setObjectName(QStringLiteral("webhookResultName"));
  column->addWidget(name);
  // The status code is optional: 404 is shown as "404", and a result without a code gets the
  // wording for an unknown status.
  QLabel* status = webhookLabel(t.resultStatus(result.statusCode ? QString::number(*result.statusCode) : t.unknownStatus()));
  status->setObjectName(QStringLiteral("webhookResultStatus"));
  column->addWidget(status);
  QLabel* time = webhookLabel(t.resultTime(QString::number(result.responseTime)));
  time->setObjectName(QStringLiteral("webhookResultTime"));
  column->addWidget(time);
  if (!result.success) {
    QLabel* error = webhookLabel(t.resultError(webhookTestMessage(result)), 0, false, kWebhookRed);
    error->setObjectName(QStringLiteral("webhookResultError"));
    column->addWidget(error);
  }
  auto* ok = webhookButton(QStringLiteral("webhookResultOk"), t.ok(), ThemeRole::filledButton);
  IconDialog* dialog = SnackbarContextX::showIconDialog(context, title, content, {ok});
  // The button must exist before the dialog that holds it, so its click is connected afterwards,
  // once there is a dialog to dismiss. The guard reads null when the dialog has been destroyed,
  // and a late click then does nothing.
  const QPointer<IconDialog> guard(dialog);
  QObject::connect(ok, &QPushButton::clicked, ok, [guard] {
    if (guard) guard->dismiss();
  });
  return dialog;
}

}  // namespace ravureda
