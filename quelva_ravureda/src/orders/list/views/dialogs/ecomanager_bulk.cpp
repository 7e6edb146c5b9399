#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_bulk.h"

#include "quelva/core/http_error.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_view.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_form_kit.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_edit_form.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_send.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

#include <memory>

namespace ravureda {
namespace {

const auto& ecomanagerBulkTexts() { return LocaleSettings::instance().currentTranslations().ordersView().dialogs(); }

QList<quelva::Json> ecomanagerBulkPayloads(const QList<quelva::Order>& orders) {
  QList<quelva::Json> payloads;
  payloads.reserve(orders.size());
  for (const quelva::Order& order : orders) payloads.append(buildDefaultEcomanagerPayload(order));
  return payloads;
}

QList<DispatchBulkRow> ecomanagerBulkRows(const QList<quelva::Order>& orders, const QList<quelva::Json>& payloads) {
  QList<DispatchBulkRow> rows;
  rows.reserve(orders.size());
  for (qsizetype i = 0; i < orders.size(); ++i) {
    DispatchBulkRow row;
    row.order = std::make_shared<const quelva::Order>(orders.at(i));
    row.address = ecomanagerBulkAddress(payloads.at(i));
    // An order the platform already handed to Ecomanager stands as sent: a
    // run never sends it a second time.
    if (quelva::ecomanagerData(orders.at(i))) {
      row.isSuccess = true;
      row.statusMessage = ecomanagerBulkTexts().ecotrack().bulkStatus().skipped();
    }
    rows.append(std::move(row));
  }
  return rows;
}

QIcon ecomanagerBulkIcon(LineIcon icon) {
  return lineIcon(icon, currentTheme().colorScheme.onPrimary, UiScale::instance().px(16));
}

QCoro::Task<void> editEcomanagerBulkRow(QPointer<QWidget> screen, QPointer<QWidget> dialog,
                                        QPointer<EcomanagerBulkSession> session, int row, bool resend) {
  if (!dialog || !session || row < 0 || row >= session->state().rows.size()) co_return;
  const DispatchBulkRow shown = session->state().rows.at(row);
  if (shown.isSending) co_return;
  const auto& texts = ecomanagerBulkTexts().ecotrack();
  EcomanagerEditArguments arguments;
  arguments.submitIcon = ecomanagerBulkIcon(resend ? LineIcon::upload : LineIcon::check);
  arguments.submitLabel = resend ? texts.confirmAndSend() : texts.saveChanges();
  arguments.payload = session->payload(row);
  arguments.error = shown.validationError;
  arguments.order = *shown.order;
  arguments.title = resend ? texts.editAndSendOrder(shown.order->id) : texts.editOrder(shown.order->id);
  const std::optional<EcomanagerOrder> edited = co_await showEditEcomanagerOrder(dialog, arguments);
  if (!edited || !session) co_return;
  if (!resend) {
    showDispatchBulkNotice(screen, session->saveEdit(row, *edited));
    co_return;
  }
  const DispatchBulkNotice notice = co_await session->resend(row, *edited);
  showDispatchBulkNotice(screen, notice);
}

}  // namespace

DispatchBulkAddress ecomanagerBulkAddress(const quelva::Json& payload) {
  const auto text = [&](const char* key) {
    const quelva::Json value = payload.value(QString::fromLatin1(key));
    return value.isString() ? value.toString() : QString();
  };
  return {text("wilaya"), text("commune"), payload.value(QStringLiteral("is_stopdesk")) == quelva::Json(true)};
}

EcomanagerBulkSession::EcomanagerBulkSession(const QList<quelva::Order>& orders, quelva::Store store, QObject* parent)
    : EcomanagerBulkSession(ecomanagerBulkPayloads(orders), orders, std::move(store), parent) {}

EcomanagerBulkSession::EcomanagerBulkSession(QList<quelva::Json> payloads, const QList<quelva::Order>& orders,
                                             quelva::Store store, QObject* parent)
    : DispatchBulkSession(ecomanagerBulkRows(orders, payloads), std::move(store), false, parent),
      payloads_(std::move(payloads)) {}

QCoro::Task<quelva::Json> EcomanagerBulkSession::post(quelva::Json body, QStringList orderIds) {
  const QString storeId = store().id;
  quelva::Json reply = co_await postEcomanagerOrders(storeId, std::move(body), std::move(orderIds));
  co_return reply;
}

QCoro::Task<DispatchBulkSession::RunOutcome> EcomanagerBulkSession::sendAll() {
  QList<QPair<QString, quelva::Json>> sent;
  QStringList ids;
  const QList<DispatchBulkRow>& rows = state().rows;
  sent.reserve(rows.size());
  for (int i = 0; i < rows.size(); ++i)
    if (rows.at(i).isSending) {
      sent.append({rows.at(i).order->id, payloads_.at(i)});
      ids << rows.at(i).order->id;
    }
  quelva::Json body = ecomanagerSendBody(std::move(sent));
  const quelva::Json reply = co_await post(std::move(body), std::move(ids));
  const EcomanagerReply read = readEcomanagerReply(reply);
  RunOutcome outcome;
  const QString accepted = ecomanagerBulkTexts().ecomanager().orderSent();
  for (const QString& id : read.successes) outcome.created.insert(id, accepted);
  for (const auto& [id, error] : read.failures) outcome.refused.insert(id, error);
  co_return outcome;
}

std::optional<DispatchBulkNotice> EcomanagerBulkSession::applyRunFailure(const std::exception_ptr& failure) {
  const auto& texts = ecomanagerBulkTexts();
  if (const std::optional<LaravelValidationError> refused = ecomanagerRefusalOf(failure)) {
    // The whole request was refused: every order of it shows the refusal,
    // and the error lines hold it once.
    failRunAsWhole(*refused);
    return DispatchBulkNotice{};
  }
  try {
    std::rethrow_exception(failure);
  } catch (const quelva::HttpError& lost) {
    const QString message = lost.message().value_or(QString());
    return DispatchBulkNotice{DispatchBulkNotice::Kind::error,
                              texts.ecomanager().connectionError(message.isEmpty() ? texts.unknownError() : message)};
  } catch (...) {
  }
  return DispatchBulkNotice{DispatchBulkNotice::Kind::error, texts.ecomanager().sendOrdersFailed(errorText(failure))};
}

DispatchBulkNotice EcomanagerBulkSession::saveEdit(int row, const EcomanagerOrder& edited) {
  payloads_[row] = edited.toPayload();
  markEdited(row, ecomanagerBulkAddress(payloads_.at(row)));
  return {DispatchBulkNotice::Kind::info, ecomanagerBulkTexts().ecotrack().changesSaved(state().rows.at(row).order->id)};
}

QCoro::Task<DispatchBulkNotice> EcomanagerBulkSession::resend(int row, EcomanagerOrder edited) {
  payloads_[row] = edited.toPayload();
  markResending(row, ecomanagerBulkAddress(payloads_.at(row)));
  const QString orderId = state().rows.at(row).order->id;
  const quelva::Json body = ecomanagerSendBody({{orderId, payloads_.at(row)}});
  const QPointer<EcomanagerBulkSession> self(this);
  EcomanagerReply read;
  std::exception_ptr failure;
  try {
    const QStringList sentIds{orderId};
    const quelva::Json reply = co_await post(body, sentIds);
    read = readEcomanagerReply(reply);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return DispatchBulkNotice{};
  const auto& texts = ecomanagerBulkTexts().ecotrack();
  std::optional<LaravelValidationError> refused;
  if (failure)
    refused = readCarrierFailure(failure, dispatchBulkFailureRules()).asError();
  else if (!read.failures.isEmpty())
    refused = read.failures.first().second;
  if (refused) {
    markResendFailed(row, *refused);
    co_return DispatchBulkNotice{DispatchBulkNotice::Kind::error, texts.resendFailed(refused->message())};
  }
  markResent(row, ecomanagerBulkTexts().ecomanager().orderSent());
  co_return DispatchBulkNotice{DispatchBulkNotice::Kind::success, texts.orderResent(orderId)};
}

QString EcomanagerBulkSession::runResultText(int sent, int) const {
  return ecomanagerBulkTexts().ecomanager().partiallySent(QString::number(sent), QString::number(state().rows.size()));
}

QString EcomanagerBulkSession::allSentText(int count) const {
  return ecomanagerBulkTexts().ecomanager().allSent(QString::number(count));
}

QString EcomanagerBulkSession::missingFromReplyText() const { return {}; }

FormDialog* openBulkSendToEcomanagerDialog(QWidget* context, const QList<quelva::Order>& orders,
                                           const quelva::Store& store) {
  if (!context) return nullptr;
  const QPointer<QWidget> screen(context);
  if (orders.isEmpty()) {
    SnackbarContextX::showInfoSnackBar(context, ecomanagerBulkTexts().ecomanager().noOrdersSelected());
    return nullptr;
  }
  auto* session = new EcomanagerBulkSession(orders, store);
  auto dialogPointer = std::make_shared<QPointer<FormDialog>>();
  FormDialog::Options options;
  options.fullscreenOnMobile = true;
  options.form.title = ecomanagerBulkTexts().ecomanager().bulkSendTitle();
  options.form.showCancel = true;
  options.form.closeOnSuccess = false;
  options.form.builder = [session, screen, dialogPointer](FormKey&) -> QWidget* {
    auto* view = new DispatchBulkView(*session, [] { return QString(); });
    view->setObjectName(QStringLiteral("ecomanagerBulkView"));
    session->setParent(view);
    const QPointer<EcomanagerBulkSession> target(session);
    QObject::connect(view, &DispatchBulkView::rowTapped, view, [screen, dialogPointer, target](int row) {
      editEcomanagerBulkRow(screen, QPointer<QWidget>(dialogPointer->data()), target, row, false);
    });
    QObject::connect(view, &DispatchBulkView::resendTapped, view, [screen, dialogPointer, target](int row) {
      editEcomanagerBulkRow(screen, QPointer<QWidget>(dialogPointer->data()), target, row, true);
    });
    return view;
  };
  options.form.submitButtonBuilder = [session, screen](std::function<void()>) -> QWidget* {
    const auto& labels = ecomanagerBulkTexts().ecotrack();
    auto* key = new FormKey(session);
    const QPointer<EcomanagerBulkSession> target(session);
    auto* button = new DispatchSubmitButton(*key, labels.startSending(), ecomanagerBulkIcon(LineIcon::upload),
                                            [screen, target]() { return runDispatchBulkSend(screen, target.data()); });
    button->setObjectName(QStringLiteral("ecomanagerBulkStart"));
    QObject::connect(session, &DispatchBulkSession::changed, button, [button, target] {
      if (!target) return;
      const auto& now = ecomanagerBulkTexts().ecotrack();
      button->setText(target->state().isSending ? now.sending() : now.startSending());
    });
    return button;
  };
  auto* dialog = new FormDialog(context, std::move(options));
  *dialogPointer = dialog;
  dialog->show();
  return dialog;
}

QCoro::Task<void> showBulkSendToEcomanagerDialog(QWidget* context, QList<quelva::Order> orders, quelva::Store store) {
  QPointer<FormDialog> dialog = openBulkSendToEcomanagerDialog(context, orders, store);
  if (dialog && !dialog->isClosed()) co_await qCoro(dialog.data(), &ModalOverlay::closed);
}

}  // namespace ravureda

#include "moc_ecomanager_bulk.cpp"
