/*
 * Sends a selection of orders to Ecomanager in one dialog. A session keeps one request payload per
 * row, index for index with the orders, and CarrierBulkSend drives it through the overrides here:
 * they build the payloads, post them, turn replies and exceptions into row results and word the
 * outcome. Tapping a row opens the edit form, whose result replaces that row's payload and is
 * either kept for later or sent at once. The dialog's view owns the session, so everything that
 * runs across a wait holds it through a QPointer and looks again before using it.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_bulk.h"

#include "quelva/core/http_error.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva_ravureda/i18n/bind_texts.h"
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

// Looked up at every call, so that the functions below that word a text when asked follow a change
// of language.
const auto& ecomanagerBulkTexts() { return LocaleSettings::instance().currentTranslations().ordersView().dialogs(); }

quelva::JsonObject ecomanagerBulkReplyRow(const QString& orderId) {
  quelva::JsonObject row;
  row.set(QStringLiteral("reference"), orderId);
  return row;
}

// A refusal as a failed reply row: {"reference", "message", "errors"}.
quelva::JsonObject ecomanagerBulkRefusalRow(const QString& orderId, const LaravelValidationError& refusal) {
  quelva::JsonObject row = ecomanagerBulkReplyRow(orderId);
  row.set(QStringLiteral("message"), refusal.message());
  // Each field keeps its messages as an array, even a single one: a refusal of "phone" with
  // messages A and B gives {"phone": ["A", "B"]}. A refusal without field messages gives an empty
  // object, not a missing key.
  quelva::Json errors = quelva::Json::object();
  for (const auto& [field, messages] : refusal.errors()) {
    quelva::Json list = quelva::Json::array();
    for (const QString& message : messages) list.append(message);
    errors.set(field, std::move(list));
  }
  row.set(QStringLiteral("errors"), std::move(errors));
  return row;
}

// Painted with the theme colour and the interface scale of the moment; an icon already made does
// not follow a later change of either.
QIcon ecomanagerBulkIcon(LineIcon icon) {
  return lineIcon(icon, currentTheme().colorScheme.onPrimary, UiScale::instance().px(16));
}

// Runs one edit from the tap to its notice. The pointers are taken by value as QPointers because
// the form may stay open for long, and the screen, the dialog or the session can be destroyed
// meanwhile. With `resend` false the edit is only stored; with true it is stored and the row is
// sent.
QCoro::Task<void> editEcomanagerBulkRow(QPointer<QWidget> screen, QPointer<QWidget> dialog,
                                        QPointer<EcomanagerBulkSession> session, int row, bool resend) {
  if (!dialog || !session || row < 0 || row >= session->rows().size()) co_return;
  const DispatchBulkRow shown = session->paintedRow(row);
  // A row whose request is out is not opened: its payload must not change while the reply to the
  // old one is awaited.
  if (shown.isSending) co_return;
  EcomanagerEditArguments arguments;
  arguments.submitIcon = ecomanagerBulkIcon(resend ? LineIcon::upload : LineIcon::check);
  arguments.submitLabel = FormText([resend] {
    const auto& texts = ecomanagerBulkTexts().ecotrack();
    return resend ? texts.confirmAndSend() : texts.saveChanges();
  });
  arguments.payload = session->payload(row);
  // The row's refusal as the list paints it, worded when the form reads it.
  arguments.error = KeptRefusal::wordedBy([session, row]() -> std::optional<LaravelValidationError> {
    // Checked again because the form may ask after the session is gone; a negative row was already
    // turned away above.
    if (!session || row >= session->rows().size()) return std::nullopt;
    return session->paintedRow(row).validationError;
  });
  arguments.order = *shown.order;
  arguments.title = FormText([resend, id = shown.order->id] {
    const auto& texts = ecomanagerBulkTexts().ecotrack();
    return resend ? texts.editAndSendOrder(id) : texts.editOrder(id);
  });
  // An empty result means the form gave no edited order, and the row then keeps its payload. The
  // session is tested after the wait, since the check made before it no longer proves anything.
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

// Reads the address a row shows from its request, so an edited row shows the edited place. A
// missing key or a value that is not a string gives an empty text: {"wilaya": 16} yields no
// wilaya, {"wilaya": "16"} yields "16". Stop desk is true only for a value equal to JSON true.
DispatchBulkAddress ecomanagerBulkAddress(const quelva::Json& payload) {
  const auto text = [&](const char* key) {
    const quelva::Json value = payload.value(QString::fromLatin1(key));
    return value.isString() ? value.toString() : QString();
  };
  return {text("wilaya"), text("commune"), payload.value(QStringLiteral("is_stopdesk")) == quelva::Json(true)};
}

EcomanagerBulkSession::EcomanagerBulkSession(const QList<quelva::Order>& orders, quelva::Store store,
                                             quelva::HttpClient& http, QObject* parent)
    : CarrierBulkSend(orders, std::move(store), QStringLiteral("EcomanagerBulkSend"), http, parent) {
  payloads_.reserve(orders.size());
  // Orders that already carry Ecomanager data start as skipped, before the ledger is consulted by
  // the call after the loop.
  for (int i = 0; i < orders.size(); ++i)
    if (quelva::ecomanagerData(orders.at(i))) startSkipped(i);
  startFromLedger();
}

// The payload is appended, not placed at `row`, so rows must be built once each and in ascending
// order from 0; otherwise `payloads_.at(row)` elsewhere would read another order's request.
bool EcomanagerBulkSession::buildRequest(int row) {
  payloads_.append(buildDefaultEcomanagerPayload(orderOf(row)));
  return true;
}

QString EcomanagerBulkSession::statusMessage(const CarrierBulkRow& row) const {
  const auto& texts = ecomanagerBulkTexts();
  switch (row.status) {
    case CarrierBulkStatus::success:
      return texts.ecomanager().orderSent();
    case CarrierBulkStatus::skipped:
      return texts.ecotrack().bulkStatus().skipped();
    case CarrierBulkStatus::failed:
      return row.errorMessage().value_or(texts.unknownError());
    // These states have no text here and fall to the empty return. They are listed instead of
    // using a default, so that a compiler can warn when a new status is not handled.
    case CarrierBulkStatus::pending:
    case CarrierBulkStatus::validating:
    case CarrierBulkStatus::sending:
      break;
  }
  return {};
}

// Tells a row that was corrected and not sent yet from one still holding its default request; the
// latter has no line.
std::optional<QString> EcomanagerBulkSession::pendingLine(const CarrierBulkRow& row) const {
  if (row.edited) return ecomanagerBulkTexts().ecotrack().updatedNotSent();
  return std::nullopt;
}

DispatchBulkAddress EcomanagerBulkSession::addressOf(int row) const { return ecomanagerBulkAddress(payloads_.at(row)); }

QCoro::Task<quelva::Json> EcomanagerBulkSession::post(quelva::Json body, QStringList orderIds) {
  const QString storeId = store().id;
  quelva::Json reply = co_await postEcomanagerOrders(storeId, std::move(body), std::move(orderIds), http());
  co_return reply;
}

// Sends the rows in one request and sorts the reply into created and failed entries keyed by order
// id. For rows 0, 2 and 3 with the reply accepting two and refusing one, `created` gets two
// reference rows and `failed` one with its message and field errors.
QCoro::Task<quelva::DeliveryBulkSendApiResult> EcomanagerBulkSession::sendMany(QList<int> rows) {
  QList<QPair<QString, quelva::Json>> sent;
  QStringList ids;
  sent.reserve(rows.size());
  // Payloads and ids are gathered in the same pass, so the ids handed to the post are exactly
  // those of the body.
  for (const int row : std::as_const(rows)) {
    sent.append({orderOf(row).id, payloads_.at(row)});
    ids << orderOf(row).id;
  }
  quelva::Json body = ecomanagerSendBody(std::move(sent));
  const quelva::Json reply = co_await post(std::move(body), std::move(ids));
  const EcomanagerReply read = readEcomanagerReply(reply);
  quelva::DeliveryBulkSendApiResult result;
  for (const QString& id : read.successes) result.created.append(ecomanagerBulkReplyRow(id));
  for (const auto& [id, error] : read.failures) result.failed.append(ecomanagerBulkRefusalRow(id, error));
  co_return result;
}

// Uses the same body and reply reader as the bulk request, with a list of one order. A refusal
// leaves as a CarrierRefusal exception and not as a return value; the empty optional on success
// carries no text.
QCoro::Task<std::optional<QString>> EcomanagerBulkSession::sendOne(int row) {
  const QString orderId = orderOf(row).id;
  const quelva::Json body = ecomanagerSendBody({{orderId, payloads_.at(row)}});
  const QStringList sentIds{orderId};
  const quelva::Json reply = co_await post(body, sentIds);
  const EcomanagerReply read = readEcomanagerReply(reply);
  // One order was sent, so the first failure is the one that concerns it.
  if (!read.failures.isEmpty()) throw CarrierRefusal(read.failures.first().second);
  co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> EcomanagerBulkSession::recordOne(int, quelva::UnrecordedParcel parcel) {
  // The accepted order is the whole record: nothing is written back.
  co_return carrierBulkReplyText(parcel.reply.value(QStringLiteral("tracking")));
}

// The fallback text is passed as a function, so that an entry using it can be worded again in
// another language.
CarrierBulkSend::RowFailure EcomanagerBulkSession::failedEntry(const quelva::JsonObject& entry) const {
  return refusalEntry(entry, CarrierLine::wordedBy([] { return ecomanagerBulkTexts().unknownError(); }));
}

CarrierFailureRules EcomanagerBulkSession::failureRules(FailureOf) const { return dispatchBulkFailureRules(); }

// The order of the tests matters: an unknown outcome is settled first, then a refusal of the whole
// request, and what is left is treated as a plain failure. The reader captures nothing, so it does
// not depend on the session's lifetime.
CarrierBulkSend::RunFailureReader EcomanagerBulkSession::runFailureReader() const {
  return [](const std::exception_ptr& failure) {
    RunFailure read;
    // No answer in time: the rows say so, and the counts give the message.
    if (isDispatchOutcomeUnknown(failure)) return read;
    const auto& texts = ecomanagerBulkTexts();
    if (const std::optional<LaravelValidationError> refused = ecomanagerRefusalOf(failure)) {
      // The whole request was refused: every order of it shows the refusal,
      // and the error lines hold it once.
      read.rows = RowFailure{CarrierLine::asCame(refused->message()), refused->errors()};
      read.asWhole = true;
      read.notice = DispatchBulkNotice{};
      return read;
    }
    // Any other failure changes no row.
    try {
      // An exception_ptr can be told apart by type only by throwing it again. An HttpError gives
      // the connection message, with the unknown-error text when its own is empty or absent; any
      // other type is swallowed here and worded below from `errorText`.
      std::rethrow_exception(failure);
    } catch (const quelva::HttpError& lost) {
      const QString message = lost.message().value_or(QString());
      read.notice = DispatchBulkNotice{DispatchBulkNotice::Kind::error,
                                       texts.ecomanager().connectionError(message.isEmpty() ? texts.unknownError() : message)};
      return read;
    } catch (...) {
    }
    read.notice = DispatchBulkNotice{DispatchBulkNotice::Kind::error, texts.ecomanager().sendOrdersFailed(errorText(failure))};
    return read;
  };
}

// The partial wording drops the middle count it is handed and uses two: 3 sent of 5 rows is worded
// from "3" and "5".
CarrierBulkSummaryWords EcomanagerBulkSession::summaryWords() const {
  return carrierBulkSelectionWords(
      [](const QString& rows) { return ecomanagerBulkTexts().ecomanager().allSent(rows); },
      [](const QString& sent, const QString&, const QString& rows) {
        return ecomanagerBulkTexts().ecomanager().partiallySent(sent, rows);
      });
}

// Stores the edited order as the row's request and sends nothing; the notice names the order by
// its id.
DispatchBulkNotice EcomanagerBulkSession::saveEdit(int row, const EcomanagerOrder& edited) {
  replaceRequest(payloads_, row, edited.toPayload(), QStringLiteral("Updating package for order "));
  return {DispatchBulkNotice::Kind::info, ecomanagerBulkTexts().ecotrack().changesSaved(rows().at(row).order->id)};
}

QCoro::Task<DispatchBulkNotice> EcomanagerBulkSession::resend(int row, EcomanagerOrder edited) {
  // The edit is stored before the send, because the send reads the row's payload; an edit stored
  // afterwards would leave the old request going out.
  replaceRequest(payloads_, row, edited.toPayload(), QStringLiteral("Updating package for order "));
  const DispatchBulkNotice notice = co_await resendCarrierBulkRow(QPointer<CarrierBulkSend>(this), row);
  co_return notice;
}

// Returns null, with no dialog made, for a null context or an empty selection; the latter also
// tells the merchant so.
FormDialog* openBulkSendToEcomanagerDialog(QWidget* context, const QList<quelva::Order>& orders,
                                           const quelva::Store& store, quelva::HttpClient& http) {
  if (!context) return nullptr;
  const QPointer<QWidget> screen(context);
  if (orders.isEmpty()) {
    SnackbarContextX::showInfoSnackBar(context, ecomanagerBulkTexts().ecomanager().noOrdersSelected());
    return nullptr;
  }
  // Made without a parent because its view does not exist yet; the builder below hands it over,
  // and from then on it is destroyed with the view.
  auto* session = new EcomanagerBulkSession(orders, store, http);
  // The builder is written before the dialog exists, so the row handlers share this holder, which
  // is filled once the dialog is constructed and read only when a row is tapped.
  auto dialogPointer = std::make_shared<QPointer<FormDialog>>();
  FormDialog::Options options;
  options.fullscreenOnMobile = true;
  options.form.title = [] { return ecomanagerBulkTexts().ecomanager().bulkSendTitle(); };
  options.form.showCancel = true;
  options.form.closeOnSuccess = false;
  options.form.builder = [session, screen, dialogPointer](FormKey&) -> QWidget* {
    auto* view = new DispatchBulkView(*session, [] { return QString(); });
    view->setObjectName(QStringLiteral("ecomanagerBulkView"));
    session->setParent(view);
    const QPointer<EcomanagerBulkSession> target(session);
    // The handlers let go of the returned task: a QCoro coroutine starts at once and goes on
    // without its handle. The last argument alone separates the two, false to save the edit and
    // true to send it as well.
    QObject::connect(view, &DispatchBulkView::rowTapped, view, [screen, dialogPointer, target](int row) {
      editEcomanagerBulkRow(screen, QPointer<QWidget>(dialogPointer->data()), target, row, false);
    });
    QObject::connect(view, &DispatchBulkView::resendTapped, view, [screen, dialogPointer, target](int row) {
      editEcomanagerBulkRow(screen, QPointer<QWidget>(dialogPointer->data()), target, row, true);
    });
    return view;
  };
  // The callback offered by the dialog is not used: the button starts the bulk run itself. It gets
  // a FormKey of its own, a child of the session, because its constructor needs one to check on
  // each press.
  options.form.submitButtonBuilder = [session, screen](std::function<void()>) -> QWidget* {
    const auto& labels = ecomanagerBulkTexts().ecotrack();
    auto* key = new FormKey(session);
    const QPointer<EcomanagerBulkSession> target(session);
    auto* button = new DispatchSubmitButton(*key, labels.startSending(), ecomanagerBulkIcon(LineIcon::upload), [screen, target]() {
      return runCarrierBulkSend(screen, QPointer<CarrierBulkSend>(target.data()));
    });
    button->setObjectName(QStringLiteral("ecomanagerBulkStart"));
    holdUntilPrepared(button, *session);
    // The button was given a fixed text, which is not worded again by itself, so this runs on
    // every session change and every change of language and picks the text from whether a run is
    // under way.
    const auto label = [button, target] {
      if (!target) return;
      const auto& now = ecomanagerBulkTexts().ecotrack();
      button->setText(target->isProcessing() ? now.sending() : now.startSending());
    };
    QObject::connect(session, &CarrierBulkSend::changed, button, label);
    onLanguageChange(button, label);
    return button;
  };
  auto* dialog = new FormDialog(context, std::move(options));
  *dialogPointer = dialog;
  dialog->show();
  return dialog;
}

QCoro::Task<void> showBulkSendToEcomanagerDialog(QWidget* context, QList<quelva::Order> orders, quelva::Store store,
                                                 quelva::HttpClient& http) {
  QPointer<FormDialog> dialog = openBulkSendToEcomanagerDialog(context, orders, store, http);
  // Waits until the dialog closes. One already closed is not awaited, as its signal would not come
  // again, and without a dialog the task ends at once.
  if (dialog && !dialog->isClosed()) co_await qCoro(dialog.data(), &ModalOverlay::closed);
}

}  // namespace ravureda

#include "moc_ecomanager_bulk.cpp"
