/*
 * Prepares a list of orders for Yalidine, shows them in one bulk dialog and lets the user edit,
 * send or resend rows. The rows are matched to cities before the dialog exists; then a session
 * holding them is shared by the list view, the start button and the row handlers. The view owns
 * that session, so the handlers hold it weakly and test it again after each await. Row edits open
 * a second dialog over the first, and their result goes back through the session, which answers
 * with a notice for the screen underneath.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_dialog.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_yalidine.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_view.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_bulk_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_default_request.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_edit_dialog.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCoro/QCoroSignal>

#include <memory>

namespace ravureda {
namespace {

// Looked up on each call, so a text lambda that runs later words itself in the language of that
// moment.
const Translations& yalidineBulkDialogTexts() { return LocaleSettings::instance().currentTranslations(); }

QIcon yalidineBulkIcon(LineIcon icon) {
  return lineIcon(icon, currentTheme().colorScheme.onPrimary, UiScale::instance().px(16));
}

// The row's refusal as the list paints it, worded when the edit reads it.
KeptRefusal yalidineRowRefusal(QPointer<YalidineBulkSession> session, int row) {
  // The row is checked when the refusal is read, not when it is made: by then the session may be
  // gone or the row out of range, and both give no refusal.
  return KeptRefusal::wordedBy([session, row]() -> std::optional<LaravelValidationError> {
    if (!session || row >= session->rows().size()) return std::nullopt;
    return session->paintedRow(row).validationError;
  });
}

// Tapping a row: the edit dialog over the bulk dialog; a saved request
// replaces the row's without sending it.
QCoro::Task<void> editYalidineBulkRow(QPointer<QWidget> screen, QPointer<QWidget> dialog,
                                      QPointer<YalidineBulkSession> session, int row) {
  // Row numbers come from the view and index the session directly, so they are bounded first: with
  // 3 rows, 0 to 2 pass and 3 is ignored.
  if (!dialog || !session || row < 0 || row >= session->rows().size()) co_return;
  const DispatchBulkRow shown = session->paintedRow(row);
  // A row on its way to the carrier is not opened, so its request cannot change under the running
  // send.
  if (shown.isSending) co_return;
  const FormText submit([] { return yalidineBulkDialogTexts().ordersView().dialogs().ecotrack().saveChanges(); });
  const FormText title(
      [id = shown.order->id] { return yalidineBulkDialogTexts().ordersView().dialogs().ecotrack().editOrder(id); });
  const std::optional<quelva::YalidineOrderCreateRequest> edited =
      co_await showEditYalidineOrder(dialog, yalidineBulkIcon(LineIcon::check), submit, session->request(row),
                                     yalidineRowRefusal(session, row), *shown.order, session->store(), title,
                                     session->http());
  // No request comes back when the edit is abandoned, and the session may have died with the bulk
  // dialog while the edit was open; the row is left as it was in both cases.
  if (!edited || !session) co_return;
  showDispatchBulkNotice(screen, session->saveEdit(row, *edited));
}

// "Edit and resend": the edit dialog, then the row alone; a parcel created
// but not recorded is recorded without a dialog.
QCoro::Task<void> resendYalidineBulkRow(QPointer<QWidget> screen, QPointer<QWidget> dialog,
                                        QPointer<YalidineBulkSession> session, int row) {
  if (!dialog || !session || row < 0 || row >= session->rows().size()) co_return;
  const DispatchBulkRow shown = session->paintedRow(row);
  if (shown.isSending) co_return;
  // Stays empty when the row only needs recording; `resend` then gets no request, which tells it
  // apart from an edited one.
  std::optional<quelva::YalidineOrderCreateRequest> edited;
  if (!session->resendRecordsOnly(row)) {
    const FormText submit([] { return yalidineBulkDialogTexts().ordersView().dialogs().ecotrack().confirmAndSend(); });
    const FormText title([id = shown.order->id] {
      return yalidineBulkDialogTexts().ordersView().dialogs().ecotrack().editAndSendOrder(id);
    });
    edited =
        co_await showEditYalidineOrder(dialog, yalidineBulkIcon(LineIcon::upload), submit, session->request(row),
                                       yalidineRowRefusal(session, row), *shown.order, session->store(), title,
                                       session->http());
    if (!edited || !session) co_return;
  }
  // The session carries out the resend and words its outcome; the notice goes to the screen, not
  // to the bulk dialog.
  const DispatchBulkNotice notice = co_await session->resend(row, edited);
  showDispatchBulkNotice(screen, notice);
}

}  // namespace

// Completes as soon as the dialog is shown, not when it closes. The pointer is null when nothing
// was opened: no widget, no orders, no integration, a failed preparation, or a screen that went
// away meanwhile.
QCoro::Task<QPointer<FormDialog>> openBulkSendToYalidineDialog(QWidget* context, QList<quelva::Order> orders,
                                                               quelva::Store store, quelva::HttpClient& http) {
  const QPointer<QWidget> screen(context);
  if (!context) co_return QPointer<FormDialog>();
  const Translations& texts = yalidineBulkDialogTexts();
  if (orders.isEmpty()) {
    SnackbarContextX::showInfoSnackBar(context, texts.yalidine().bulkSend().noOrdersSelected());
    co_return QPointer<FormDialog>();
  }
  if (!store.integrations.yalidine) {
    SnackbarContextX::showErrorSnackBar(context, texts.yalidine().bulkSend().notConnected());
    co_return QPointer<FormDialog>();
  }
  const quelva::YalidineDeliveryIntegration integration = *store.integrations.yalidine;
  QList<YalidineBulkOrderState> rows;
  std::exception_ptr failure;
  try {
    rows = co_await initializeOrderStatesWithCityMatching(orders, store, integration, http);
  } catch (...) {
    // Only stored here, because the screen must be tested before anything is shown on it; after
    // the await it may no longer exist.
    failure = std::current_exception();
  }
  if (!screen) co_return QPointer<FormDialog>();
  if (failure) {
    SnackbarContextX::showErrorSnackBar(screen, dispatchPreparationFailureText(failure));
    co_return QPointer<FormDialog>();
  }

  // Created without a parent, since its view does not exist yet; the form's builder hands it over.
  auto* session = new YalidineBulkSession(rows, store, http);
  const QPointer<YalidineBulkSession> held(session);
  // The handlers are set up before the dialog is constructed, so they share this holder, which is
  // filled right after construction and read at the moment of a tap.
  auto dialogPointer = std::make_shared<QPointer<FormDialog>>();
  FormDialog::Options options;
  options.fullscreenOnMobile = true;
  options.form.title = [] { return yalidineBulkDialogTexts().yalidine().bulkSend().title(); };
  options.form.showCancel = true;
  options.form.closeOnSuccess = false;
  options.form.builder = [session, screen, dialogPointer](FormKey&) -> QWidget* {
    // Read once, when the view is built: later calls of the lambda can change the wording but not
    // whether the notice appears.
    const bool forced = session->forceFreeShipping();
    auto* view = new DispatchBulkView(*session, [forced] {
      return forced ? yalidineBulkDialogTexts().yalidine().dialog().forceFreeShippingEnabled() : QString();
    });
    // From here the session is deleted with the view, which is why the handlers below capture a
    // weak pointer instead of `session`.
    session->setParent(view);
    const QPointer<YalidineBulkSession> target(session);
    // The returned task is not awaited: the coroutine starts at once and carries on alone, so it
    // takes its guarded pointers by value and nothing of this lambda's.
    QObject::connect(view, &DispatchBulkView::rowTapped, view, [screen, dialogPointer, target](int row) {
      editYalidineBulkRow(screen, QPointer<QWidget>(dialogPointer->data()), target, row);
    });
    QObject::connect(view, &DispatchBulkView::resendTapped, view, [screen, dialogPointer, target](int row) {
      resendYalidineBulkRow(screen, QPointer<QWidget>(dialogPointer->data()), target, row);
    });
    return view;
  };
  // The builder above runs first, so the session has its view when the
  // button is made.
  options.form.submitButtonBuilder = [session, screen](std::function<void()>) -> QWidget* {
    const auto& labels = yalidineBulkDialogTexts().ordersView().dialogs().ecotrack();
    auto* key = new FormKey(session);
    const QPointer<YalidineBulkSession> target(session);
    // The submit callback the form passes in is left unused; a press runs the whole bulk send on
    // the session instead.
    auto* button = new DispatchSubmitButton(*key, labels.startSending(), yalidineBulkIcon(LineIcon::upload), [screen, target]() {
      return runCarrierBulkSend(screen, QPointer<CarrierBulkSend>(target.data()));
    });
    button->setObjectName(QStringLiteral("yalidineBulkStart"));
    holdUntilPrepared(button, *session);
    // Serves both the session's changes and a language switch, so the button reads as sending
    // while the session is processing and as ready to start otherwise. The target is tested
    // because a language switch can come after the session is gone.
    const auto label = [button, target] {
      if (!target) return;
      const auto& now = yalidineBulkDialogTexts().ordersView().dialogs().ecotrack();
      button->setText(target->isProcessing() ? now.sending() : now.startSending());
    };
    // The button is the connection's context, so the label is not called once the button has been
    // destroyed.
    QObject::connect(session, &CarrierBulkSend::changed, button, label);
    onLanguageChange(button, label);
    return button;
  };
  auto* dialog = new FormDialog(context, std::move(options));
  *dialogPointer = dialog;
  dialog->show();
  // The re-matching starts with the dialog's content.
  if (held) held->startRematching();
  co_return QPointer<FormDialog>(dialog);
}

QCoro::Task<void> showBulkSendToYalidineDialog(QWidget* context, QList<quelva::Order> orders, quelva::Store store,
                                               quelva::HttpClient& http) {
  QPointer<FormDialog> dialog = co_await openBulkSendToYalidineDialog(context, std::move(orders), std::move(store), http);
  // Closed is tested before waiting: a signal already emitted would not come again, and the wait
  // would not end. A null pointer means nothing was opened, so the call returns directly.
  if (dialog && !dialog->isClosed()) co_await qCoro(dialog.data(), &ModalOverlay::closed);
}

}  // namespace ravureda
