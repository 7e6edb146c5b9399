/*
 * Hosts one carrier's form in a panel and carries a press of Save through to a snack bar and a
 * closed or still open panel. openCarrierSendPanel creates the panel inside a route, build()
 * assembles shell, form and button, and save() awaits the session and hands its answer to
 * endDispatchSave. The panel can go away during a wait, so the coroutines hold guarded pointers
 * and test them before touching it again. A rebuild replaces the form and the button but keeps the
 * session.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_panel.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QVBoxLayout>

namespace ravureda {
namespace {

// A free coroutine, because its parameter is copied into the coroutine frame; the captures of a
// lambda coroutine would live only as long as the lambda object.
QCoro::Task<DispatchSendResult> sendCarrierSessionAgain(QPointer<CarrierSendSession> session) {
  if (!session) {
    const DispatchSendResult gone{DispatchOutcome::closeWithError, {}};
    co_return gone;
  }
  const DispatchSendResult again = co_await session->send();
  co_return again;
}

}  // namespace

CarrierSendPanel::CarrierSendPanel(PanelRoute& route, CarrierSendSession* session, Title title, FormBuilder builder)
    : route_(&route), session_(session), title_(std::move(title)), builder_(std::move(builder)) {
  // From here the session is deleted with the panel. The ledger's note is set before build(), so
  // the first form built can already read it.
  session_->setParent(this);
  session_->showDispatchStanding();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  build();
  onLanguageChange(this, [this] {
    // Only a new language: the event also comes with nothing changed.
    if (LocaleSettings::instance().currentLocale() == builtIn_) return;
    // A rebuild now would replace the busy button with a fresh one that could be pressed during
    // the send. The flag leaves the rebuild to the button's busyChanged handler in build().
    if (save_ && save_->isBusy()) {
      rebuildAfterSend_ = true;
      return;
    }
    build();
  });
}

void CarrierSendPanel::build() {
  // Recorded on every build, as the language handler compares against it to ignore events that
  // change nothing.
  builtIn_ = LocaleSettings::instance().currentLocale();
  FormShell::Options options;
  options.title = title_ ? title_() : QString();
  options.showHeader = !options.title.isEmpty();
  options.showCancel = true;
  // A finished submit must not close the form by itself: endDispatchSave decides that from the
  // session's result.
  options.closeOnSuccess = false;
  // Save is the panel's own: the form stays open and ready again after a
  // refusal, which the shell's submit does not do.
  options.submitButtonBuilder = [this](std::function<void()>) { return save_; };
  // The button needs the shell's key: the shell builds the body, where it
  // is made, before the button row.
  options.builder = [this](FormKey& key) {
    form_ = builder_(key);
    const QPointer<CarrierSendPanel> self(this);
    save_ = new DispatchSubmitButton(
        key, LocaleSettings::instance().currentTranslations().app().general().save(),
        lineIcon(LineIcon::check, currentTheme().colorScheme.onPrimary, UiScale::instance().px(16)),
        [self]() { return save(self); });
    connect(save_, &DispatchSubmitButton::busyChanged, this, [this](bool busy) {
      if (busy || !rebuildAfterSend_) return;
      rebuildAfterSend_ = false;
      // Not from inside the button's own signal: the button goes with the
      // form it belongs to.
      QMetaObject::invokeMethod(this, &CarrierSendPanel::build, Qt::QueuedConnection);
    });
    return form_;
  };
  FormShell* shell = embeddedForm(std::move(options));
  // The first build adds the shell; later ones swap it in at the same place in the layout. The old
  // shell is hidden at once but deleted only from the event loop, so shell_ must still point to it
  // until this is done.
  if (shell_) {
    layout()->replaceWidget(shell_, shell);
    shell_->hide();
    shell_->deleteLater();
  } else {
    layout()->addWidget(shell);
  }
  shell_ = shell;
  QPointer<PanelRoute> target(route_);
  connect(shell, &FormShell::cancelled, this, [target] {
    if (target) target->dismiss();
  });
}

QCoro::Task<void> CarrierSendPanel::save(QPointer<CarrierSendPanel> self) {
  if (!self) co_return;
  QPointer<CarrierSendSession> session(self->session_);
  if (const QString sending = session->sendingText(); !sending.isEmpty() && self->route_)
    SnackbarContextX::showInfoSnackBar(self->route_->parentWidget(), sending);
  // Copied before the wait, since the session may be gone when the send ends and the check of an
  // unknown outcome still needs the id.
  const QString orderId = session->order().id;
  const DispatchSendResult result = co_await session->send();
  if (!self) co_return;
  // A copy of its own, so that endDispatchSave does not depend on the panel's member while it
  // waits.
  const QPointer<PanelRoute> route = self->route_;
  std::function<QCoro::Task<DispatchSendResult>()> again = [session] { return sendCarrierSessionAgain(session); };
  co_await endDispatchSave(route, orderId, result, std::move(again));
}

QCoro::Task<void> endDispatchSave(QPointer<PanelRoute> route, QString orderId, DispatchSendResult result,
                                  std::function<QCoro::Task<DispatchSendResult>()> sendAgain) {
  // Repeats because a second send may end unknown too: checkFirst, send again, checkFirst asks
  // once more, and only a different outcome, a found dispatch, a decision to keep or a closed
  // route ends it.
  while (route && result.outcome == DispatchOutcome::checkFirst) {
    const DispatchCheck check = co_await checkUnknownDispatch(route->parentWidget(), orderId);
    if (!route) co_return;
    if (check == DispatchCheck::sent) {
      route->dismiss();
      co_return;
    }
    if (check == DispatchCheck::keep) co_return;
    result = co_await sendAgain();
  }
  if (!route) co_return;
  // Snack bars go to the route's parent, not to the panel, which is about to be dismissed.
  QWidget* context = route->parentWidget();
  if (result.outcome == DispatchOutcome::stayOpen) {
    if (!result.snackText.isEmpty()) SnackbarContextX::showErrorSnackBar(context, result.snackText);
    co_return;
  }
  if (result.outcome == DispatchOutcome::sent) {
    if (!result.snackText.isEmpty()) SnackbarContextX::showSuccessSnackBar(context, result.snackText);
  } else {
    SnackbarContextX::showErrorSnackBar(context, result.snackText);
  }
  route->dismiss();
}

CarrierSendPanel* openCarrierSendPanel(QWidget* context, CarrierSendSession* session, const QString& name,
                                       CarrierSendPanel::Title title, CarrierSendPanel::FormBuilder builder) {
  if (!context) {
    // The session is taken over even when no panel opens, so the caller must not use or delete it
    // after a null return.
    delete session;
    return nullptr;
  }
  CarrierSendPanel* panel = nullptr;
  // The lambda captures locals by reference and moves `title` and `builder` out, so it has to run
  // once, before showPanel returns.
  showPanel(context, [&](PanelRoute& route) -> QWidget* {
    route.nameDraftAs(&TranslationsAppDesktopUpdateUnsavedOnQuitAr::shipment);
    // Read before `title` is moved from; afterwards its state is unspecified.
    const bool titled = static_cast<bool>(title);
    panel = new CarrierSendPanel(route, session, std::move(title), std::move(builder));
    panel->setObjectName(name);
    // The form's header holds the one close control, in the side panel and
    // the sheet alike; a titleless form keeps the frame's.
    StandardPanelContent::Options options;
    options.showCloseButton = !titled;
    return new StandardPanelContent(route, panel, options);
  });
  return panel;
}

}  // namespace ravureda

#include "moc_carrier_send_panel.cpp"
