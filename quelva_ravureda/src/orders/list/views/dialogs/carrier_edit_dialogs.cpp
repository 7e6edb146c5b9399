/*
 * Opens a modal form over one parcel request and hands the corrected request to a callback or to a
 * waiting coroutine. openDispatchEditDialog builds the shared frame; each carrier's open function
 * gives it a builder, which makes the form over a session, and an accept step, which reads the
 * session's request back. The session becomes the form's child, so later steps hold it through a
 * QPointer. The show functions wrap the open ones: the callback fills a shared result, which is
 * read once the dialog has closed.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_edit_dialogs.h"

#include "quelva/integrations/ecotrack/ecotrack_order_create_request.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecotrack_send_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_send_panel.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/zrexpress_send_session.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"

#include <QCoro/QCoroSignal>

#include <memory>

namespace ravureda {
namespace {

// The form reads its session's kept refusal again in a new language (a send
// panel builds its form again instead).
void followLanguageOf(QWidget* form, CarrierSendSession* session) {
  onLanguageChange(form, [session] { emit session->changed(); });
}

// Waits for the dialog to close, then gives what its submit left.
template <typename Value>
QCoro::Task<std::optional<Value>> carrierEditResult(QPointer<FormDialog> dialog,
                                                    std::shared_ptr<std::optional<Value>> result) {
  // A dialog already closed or gone would not emit closed again, so waiting for it could hang the
  // caller.
  if (dialog && !dialog->isClosed()) co_await qCoro(dialog.data(), &ModalOverlay::closed);
  // Still empty when the dialog closed without a submit, since only the submit callback fills it.
  std::optional<Value> chosen = *result;
  co_return chosen;
}

}  // namespace

FormDialog* openDispatchEditDialog(QWidget* context, const DispatchEditFrame& frame,
                                   std::function<QWidget*(FormKey&)> build, std::function<void()> accept) {
  // Shared slot between the two builders: the form builder stores the dialog's key in it and the
  // submit button's builder reads it.
  auto key = std::make_shared<QPointer<FormKey>>();
  // The submit callback is made before the dialog exists, so it gets a slot that is filled right
  // after construction.
  auto dialogPointer = std::make_shared<QPointer<FormDialog>>();
  FormDialog::Options options;
  options.fullscreenOnMobile = true;
  options.form.title = frame.title;
  options.form.showCancel = true;
  // The submit callback below dismisses the dialog itself, after accept has run.
  options.form.closeOnSuccess = false;
  options.form.builder = [key, build](FormKey& shellKey) -> QWidget* {
    *key = &shellKey;
    return build(shellKey);
  };
  // The builder above runs first, so the key is there.
  options.form.submitButtonBuilder = [key, dialogPointer, frame, accept](std::function<void()>) -> QWidget* {
    return new DispatchSubmitButton(**key, frame.submitLabel, frame.submitIcon,
                                    [dialogPointer, accept]() -> QCoro::Task<void> {
                                      // A copy of the guarded pointer: it turns null if the dialog
                                      // is destroyed while accept runs, which is why it is tested
                                      // again before dismiss.
                                      QPointer<FormDialog> dialog = *dialogPointer;
                                      if (!dialog) co_return;
                                      // The value first: whoever waits for
                                      // the closing reads it then.
                                      accept();
                                      if (dialog) dialog->dismiss();
                                    });
  };
  auto* dialog = new FormDialog(context, std::move(options));
  *dialogPointer = dialog;
  dialog->show();
  return dialog;
}

// The parcel is turned into Ecotrack's own request for the form to edit, and turned back on
// submit. The country code and order id are taken from the request given at opening, and the store
// id from the store, not from the edited form.
FormDialog* openEditEcotrackOrder(QWidget* context, const DispatchEditFrame& frame, quelva::ParcelCreate request,
                                  quelva::Order order, quelva::Store store, quelva::HttpClient& http,
                                  std::function<void(quelva::ParcelCreate)> onSubmit) {
  // The send panel's holder reads the communes; this dialog never sends
  // through it.
  const quelva::EcotrackOrderCreateRequest working =
      quelva::ecotrackOrderFromParcelCreateRequest(request, store.name.trimmed());
  // Created without a parent; the form builder below takes it over. The store is copied here
  // because the accept step still needs its id.
  auto* session = new EcotrackSendSession(std::move(order), store, working, http, {});
  session->setValidationError(frame.serverError);
  // The accept step and the queued read can run after the form, and the session with it, is gone;
  // this pointer is then null.
  const QPointer<EcotrackSendSession> held(session);
  FormDialog* dialog = openDispatchEditDialog(
      context, frame,
      [session](FormKey& key) -> QWidget* {
        auto* form = new EcotrackSendForm(key, *session, DispatchFormScope::edit);
        // From here the session is deleted with the form, so the builder can hand over the raw
        // pointer once.
        session->setParent(form);
        followLanguageOf(form, session);
        return form;
      },
      [held, request, store, onSubmit] {
        // Without a session or a callback the press gives nothing back, and the dialog still
        // closes.
        if (!held || !onSubmit) return;
        onSubmit(quelva::parcelCreateFromEcotrackOrder(held->request(), request.address.countryCode, request.orderId,
                                                       store.id));
      });
  // Queued, so the read starts from the event loop after this function has returned the dialog; Qt
  // drops the call if the dialog is destroyed first.
  QMetaObject::invokeMethod(
      dialog,
      [held] {
        if (held) held->loadInitialCommunes();
      },
      Qt::QueuedConnection);
  return dialog;
}

QCoro::Task<std::optional<quelva::ParcelCreate>> showEditEcotrackOrder(QWidget* context, DispatchEditFrame frame,
                                                                       quelva::ParcelCreate request, quelva::Order order,
                                                                       quelva::Store store, quelva::HttpClient& http) {
  // Held by both the dialog's callback and this coroutine, so it outlives whichever ends first.
  auto result = std::make_shared<std::optional<quelva::ParcelCreate>>();
  QPointer<FormDialog> dialog =
      openEditEcotrackOrder(context, frame, std::move(request), std::move(order), std::move(store), http,
                            [result](quelva::ParcelCreate chosen) { *result = std::move(chosen); });
  std::optional<quelva::ParcelCreate> chosen = co_await carrierEditResult(dialog, result);
  co_return chosen;
}

// Takes the same path as the Ecotrack dialog, but the session edits the carrier's request itself,
// so nothing is converted on the way in or out.
FormDialog* openEditZrexpressOrder(QWidget* context, const DispatchEditFrame& frame,
                                   quelva::ZrexpressParcelCreateRequest request, quelva::Order order,
                                   quelva::Store store, quelva::HttpClient& http,
                                   std::function<void(quelva::ZrexpressParcelCreateRequest)> onSubmit) {
  // The holder gives a short description its "**" and reads the communes
  // of the chosen wilaya, newest read winning; this dialog never sends
  // through it.
  auto* session = new ZrexpressEditSession(std::move(order), std::move(store), std::move(request), http);
  session->setValidationError(frame.serverError);
  const QPointer<ZrexpressEditSession> held(session);
  FormDialog* dialog = openDispatchEditDialog(
      context, frame,
      [session](FormKey& key) -> QWidget* {
        auto* form = new ZrexpressSendForm(key, *session, DispatchFormScope::edit);
        session->setParent(form);
        followLanguageOf(form, session);
        return form;
      },
      [held, onSubmit] {
        if (held && onSubmit) onSubmit(held->request());
      });
  // Queued for the same reason as the communes of the Ecotrack dialog: the caller has its dialog
  // before the read starts.
  QMetaObject::invokeMethod(
      dialog,
      [held] {
        if (held) held->loadInitialCities();
      },
      Qt::QueuedConnection);
  return dialog;
}

QCoro::Task<std::optional<quelva::ZrexpressParcelCreateRequest>> showEditZrexpressOrder(
    QWidget* context, DispatchEditFrame frame, quelva::ZrexpressParcelCreateRequest request, quelva::Order order,
    quelva::Store store, quelva::HttpClient& http) {
  // Stays empty unless the submit callback runs, which is how the caller tells a cancelled edit
  // from a submitted one.
  auto result = std::make_shared<std::optional<quelva::ZrexpressParcelCreateRequest>>();
  QPointer<FormDialog> dialog =
      openEditZrexpressOrder(context, frame, std::move(request), std::move(order), std::move(store), http,
                             [result](quelva::ZrexpressParcelCreateRequest chosen) { *result = std::move(chosen); });
  std::optional<quelva::ZrexpressParcelCreateRequest> chosen = co_await carrierEditResult(dialog, result);
  co_return chosen;
}

}  // namespace ravureda
