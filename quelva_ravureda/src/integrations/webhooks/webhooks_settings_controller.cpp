/*
 * Turns each change asked for on the webhooks page into one operation, has the store's saver apply
 * it to the webhooks record, and reports progress and failure through a single state value. The
 * public change methods only fill in an operation and start runChange; tests go through runTestOf,
 * which leaves the busy flag alone. The work runs in static coroutines that hold the controller by
 * a guarded pointer, since it can be destroyed while a save or a test is awaited. Each step copies
 * the current state, alters its own fields and passes the copy to setState.
 */
#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_controller.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_integrations.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"

#include <QUuid>
#include <QtDebug>

#include <exception>

namespace ravureda {

// The route's store id is used only by tests; changes take the id of the store the holder shows
// when they start. The default runner also hands the service a function that words an exception
// for the interface.
WebhooksSettingsController::WebhooksSettingsController(ReravuzaStoresBloc& holder, QString routeStoreId,
                                                       QObject* parent)
    : QObject(parent),
      holder_(holder),
      routeStoreId_(std::move(routeStoreId)),
      runTest_([](QString storeId, quelva::WebhookConfig webhook) {
        return quelva::WebhooksService::testWebhook(std::move(storeId), std::move(webhook),
                                                    [](std::exception_ptr failure) { return errorText(failure); });
      }) {}

void WebhooksSettingsController::setState(WebhooksSettingsState state) {
  // An equal state is dropped without a signal, so dismissing when there is no error does not
  // redraw the page.
  if (state == state_) return;
  // Stored before the signal goes out, because the slots read the new state through state().
  state_ = std::move(state);
  emit stateChanged();
}

QString WebhooksSettingsController::failureText(const WebhooksFailure& failure) {
  const Translations& all = LocaleSettings::instance().currentTranslations();
  const auto& texts = all.app().integrations().webhooks().page();
  // The qualifier is needed: inside this class the plain name finds the member being defined and
  // not the free function.
  const QString error = ravureda::failureText(failure.reason, all);
  switch (failure.step) {
    case WebhooksStep::add: return texts.addFailed(error);
    case WebhooksStep::edit: return texts.editFailed(error);
    case WebhooksStep::remove: return texts.deleteFailed(error);
    case WebhooksStep::switchOne: return texts.switchFailed(error);
    case WebhooksStep::enable: return texts.enableFailed(error);
    case WebhooksStep::switchAll: return texts.switchAllFailed(error);
    case WebhooksStep::removeAll: return texts.deleteAllFailed(error);
    case WebhooksStep::test: return texts.testFailed(error);
  }
  // Reached only by a step outside the enumerators: the reason is then shown without a sentence
  // around it.
  return error;
}

// The arguments are taken by value so that they live in the coroutine's frame and not with the
// caller. The result is true only when the save raised nothing and the controller still exists at
// the end; activateAndTest relies on that.
QCoro::Task<bool> WebhooksSettingsController::runChange(QPointer<WebhooksSettingsController> self,
                                                        quelva::WebhookOperation operation, Change change) {
  if (!self) co_return false;
  const std::optional<quelva::Store>& shown = self->holder_.state().store;
  // With no store shown, or with another change running, the request is dropped: false comes back
  // and no error is recorded.
  if (!shown || self->state_.busy) co_return false;
  // Copied out because `shown` refers into the holder's state, which can change once the state
  // signal goes out or the save is awaited.
  const QString storeId = shown->id;
  WebhooksSettingsState busy = self->state_;
  busy.busy = true;
  busy.error.reset();
  self->setState(busy);
  const QPointer<IntegrationSaver> saver(&IntegrationSaver::of(self->holder_));
  std::exception_ptr failure;
  try {
    // The edit is a function of the integrations the saver passes in, and it replaces only their
    // webhooks member. The operation is captured by copy for it.
    auto save = saver->saveIntegrations(storeId, [operation](quelva::StoreIntegrations& integrations) {
      integrations.webhooks = quelva::applyWebhookOperation(integrations.webhooks, operation);
    });
    co_await std::move(save);
  } catch (...) {
    failure = std::current_exception();
  }
  // Logged ahead of the guard, so a failed save leaves a trace even when the page has been closed
  // meanwhile.
  if (failure) qWarning().noquote() << "Webhooks settings: save failed:" << errorLogText(failure);
  if (!self) co_return false;
  // Read afresh and not reused from before the await: a test may have started or ended during the
  // save, and the older copy would undo its marks.
  WebhooksSettingsState done = self->state_;
  done.busy = false;
  if (failure) done.error = WebhooksFailure{change, failureReason(failure)};
  self->setState(done);
  co_return !failure;
}

void WebhooksSettingsController::change(quelva::WebhookOperation operation, Change kind) {
  // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
  // handle. The outcome reaches the page through the state.
  runChange(QPointer<WebhooksSettingsController>(this), std::move(operation), kind);
}

void WebhooksSettingsController::enable() {
  quelva::WebhookOperation operation;
  operation.kind = quelva::WebhookOperation::Kind::enable;
  change(std::move(operation), Change::enable);
}

void WebhooksSettingsController::add(const quelva::WebhookDraft& draft) {
  quelva::WebhookOperation operation;
  operation.kind = quelva::WebhookOperation::Kind::add;
  // The id is made here, once, so it is fixed before the save begins.
  operation.webhook = quelva::newWebhook(QUuid::createUuid().toString(QUuid::WithoutBraces), draft);
  change(std::move(operation), Change::add);
}

void WebhooksSettingsController::edit(const quelva::WebhookConfig& webhook, const quelva::WebhookDraft& draft) {
  quelva::WebhookOperation operation;
  operation.kind = quelva::WebhookOperation::Kind::edit;
  operation.webhook = webhook;
  // Both halves travel together: the webhook as the page showed it, and the draft with the new
  // values.
  operation.draft = draft;
  change(std::move(operation), Change::edit);
}

void WebhooksSettingsController::remove(const quelva::WebhookConfig& webhook) {
  quelva::WebhookOperation operation;
  operation.kind = quelva::WebhookOperation::Kind::remove;
  operation.webhook = webhook;
  change(std::move(operation), Change::remove);
}

void WebhooksSettingsController::setWebhookActive(const quelva::WebhookConfig& webhook, bool active) {
  quelva::WebhookOperation operation;
  operation.kind = quelva::WebhookOperation::Kind::setActive;
  operation.webhook = webhook;
  operation.active = active;
  change(std::move(operation), Change::switchOne);
}

void WebhooksSettingsController::setAllActive(bool active) {
  quelva::WebhookOperation operation;
  operation.kind = quelva::WebhookOperation::Kind::setAllActive;
  operation.active = active;
  change(std::move(operation), Change::switchAll);
}

void WebhooksSettingsController::removeAll() {
  quelva::WebhookOperation operation;
  operation.kind = quelva::WebhookOperation::Kind::removeAll;
  change(std::move(operation), Change::removeAll);
}

void WebhooksSettingsController::dismissError() {
  WebhooksSettingsState next = state_;
  // Only the error goes; the busy and testing marks stay as they are.
  next.error.reset();
  setState(std::move(next));
}

QCoro::Task<void> WebhooksSettingsController::runTestOf(QPointer<WebhooksSettingsController> self,
                                                        quelva::WebhookConfig webhook) {
  if (!self) co_return;
  WebhooksSettingsState testing = self->state_;
  testing.testing = true;
  // Lets the page mark only the tested webhook's card as under test.
  testing.testingWebhookId = webhook.id;
  testing.error.reset();
  self->setState(testing);
  std::optional<quelva::WebhookTestResult> result;
  std::exception_ptr failure;
  try {
    auto run = self->runTest_(self->routeStoreId_, webhook);
    result = co_await std::move(run);
  } catch (...) {
    failure = std::current_exception();
  }
  // Gone with its page: nothing is shown.
  if (!self) co_return;
  // Has a try of its own so that an exception while showing the result is also reported as a
  // failed test, and the marks below are still cleared.
  try {
    if (result && self->showResult_) self->showResult_(webhook, *result);
  } catch (...) {
    failure = std::current_exception();
  }
  WebhooksSettingsState done = self->state_;
  if (failure) done.error = WebhooksFailure{WebhooksStep::test, failureReason(failure)};
  done.testing = false;
  done.testingWebhookId.reset();
  self->setState(done);
}

void WebhooksSettingsController::test(const quelva::WebhookConfig& webhook) {
  runTestOf(QPointer<WebhooksSettingsController>(this), webhook);
}

QCoro::Task<void> WebhooksSettingsController::runActivateAndTest(QPointer<WebhooksSettingsController> self,
                                                                 quelva::WebhookConfig webhook) {
  if (!self) co_return;
  quelva::WebhookOperation operation;
  operation.kind = quelva::WebhookOperation::Kind::setActive;
  operation.webhook = webhook;
  operation.active = true;
  // Awaited directly and not started through change(), because the test depends on the outcome. If
  // the page is busy, runChange gives false and no test runs.
  auto activation = runChange(self, std::move(operation), Change::switchOne);
  const bool activated = co_await std::move(activation);
  if (!activated || !self) co_return;
  // This copy was taken before the switch and still says inactive; it is brought in line with what
  // was saved before the test receives it.
  webhook.active = true;
  auto test = runTestOf(self, std::move(webhook));
  co_await std::move(test);
}

void WebhooksSettingsController::activateAndTest(const quelva::WebhookConfig& webhook) {
  runActivateAndTest(QPointer<WebhooksSettingsController>(this), webhook);
}

}  // namespace ravureda

#include "moc_webhooks_settings_controller.cpp"
