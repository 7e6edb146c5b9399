/*
 * Posts packages to the store's Ecomanager endpoint, reads the reply per order, and runs the
 * single send behind the edit form. The dialog hands the form a submit step that goes through
 * sendEcomanagerOrderOnce to sendEcomanagerOrder, which asks the dispatch gate, posts, and then
 * sorts the outcome into unknown, refused, failed or accepted. The gate has to come before the
 * post, and the unknown outcome before the other failures. The submit step and its repeats share
 * one accepted flag per dialog. The coroutines hold their own copies of ids and packages, but the
 * HTTP client is borrowed and must outlive them.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_send.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva/integrations/delivery/order_delivery.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QWidget>

namespace ravureda {
namespace {

// Looked up at each call, so that the words follow the language of that moment.
const auto& ecomanagerSendTexts() { return LocaleSettings::instance().currentTranslations().ordersView().dialogs(); }

// A value as text: a text as it is, anything else as its JSON.
QString ecomanagerIdText(const quelva::Json::Raw& value) {
  if (value.is_string()) return QString::fromStdString(value.get_ref<const std::string&>());
  // Null becomes an empty text and not the word "null" that its JSON would give.
  if (value.is_null()) return {};
  return quelva::Json(value).dumpString();
}

// Rebuilds the field errors as a JSON object because the key mapping reads JSON. The summary
// message passes through unchanged; "orders.0.payload.note" comes out as "note".
LaravelValidationError ecomanagerMapped(const LaravelValidationError& error) {
  quelva::Json fields = quelva::Json::object();
  for (const auto& [key, messages] : error.errors()) {
    quelva::Json list = quelva::Json::array();
    for (const QString& message : messages) list.append(message);
    fields.set(key, list);
  }
  return LaravelValidationError(error.message(), mapEcomanagerValidationErrors(fields));
}

}  // namespace

quelva::Json ecomanagerSendBody(QList<QPair<QString, quelva::Json>> orders) {
  // The payloads move into the body: a bulk run's thousand packages are
  // copied once, by the caller, not again at each level of the body.
  quelva::Json list = quelva::Json::array();
  // The reference must not be const: the move below would then quietly become a copy.
  for (auto& [id, payload] : orders) {
    quelva::Json entry = quelva::Json::object();
    entry.set(QStringLiteral("orderId"), id);
    entry.set(QStringLiteral("payload"), std::move(payload));
    list.append(std::move(entry));
  }
  quelva::Json body = quelva::Json::object();
  body.set(QStringLiteral("orders"), std::move(list));
  return body;
}

EcomanagerReply readEcomanagerReply(const quelva::Json& reply) {
  // Read in place: a bulk reply holds an entry per order, and copying each
  // list and entry out of it cost more than the rest of the reading.
  using Raw = quelva::Json::Raw;
  EcomanagerReply read;
  // A reply that is no object, or has no "results", reads as two empty lists. Only a "results" or
  // a list of the wrong kind throws.
  if (!reply.isObject()) return read;
  const Raw& whole = reply.raw();
  const auto resultsAt = whole.find("results");
  if (resultsAt == whole.end() || resultsAt->is_null()) return read;
  const Raw& results = *resultsAt;
  if (!results.is_object()) throw quelva::TypeError(QStringLiteral("Ecomanager reply: \"results\" is not an object"));
  // The pointers handed out here and by `member` lead into `reply`, so they hold only while it
  // lives. A null list is treated like a missing one, whereas a value of another kind throws.
  const auto listOf = [&](const char* key) -> const Raw* {
    const auto list = results.find(key);
    if (list == results.end() || list->is_null()) return nullptr;
    if (!list->is_array())
      throw quelva::TypeError(QStringLiteral("Ecomanager reply: \"%1\" is not a list").arg(QString::fromLatin1(key)));
    return &*list;
  };
  const auto member = [](const Raw& entry, const char* key) -> const Raw* {
    const auto found = entry.find(key);
    return found == entry.end() || found->is_null() ? nullptr : &*found;
  };
  if (const Raw* successes = listOf("successes")) {
    read.successes.reserve(static_cast<qsizetype>(successes->size()));
    for (const Raw& entry : *successes) {
      // Elements that are no objects are passed over, and successes without an id too, so the
      // lists can be shorter than the request. Match them by order id, not by position.
      if (!entry.is_object()) continue;
      if (const Raw* id = member(entry, "orderId")) read.successes << ecomanagerIdText(*id);
    }
  }
  if (const Raw* failures = listOf("failures")) {
    const QString fallback = ecomanagerSendTexts().ecomanager().sendOrderFailed();
    read.failures.reserve(static_cast<qsizetype>(failures->size()));
    for (const Raw& entry : *failures) {
      if (!entry.is_object()) continue;
      const Raw* message = member(entry, "message");
      const Raw* id = member(entry, "orderId");
      const Raw* errors = member(entry, "validationErrors");
      // The fallback replaces a message that is absent or null; an empty text is kept as the
      // message.
      const QString text = message ? ecomanagerIdText(*message) : fallback;
      LaravelValidationError refusal(text, errors ? mapEcomanagerValidationErrors(*errors)
                                                  : LaravelValidationError::FieldErrors{});
      // A failure without an order id is still recorded, under an empty id, so that the refusal is
      // not lost. {"orderId": 7} alone gives the id "7", the fallback message and no field errors.
      read.failures.append({id ? ecomanagerIdText(*id) : QString(), std::move(refusal)});
    }
  }
  return read;
}

// Rethrows the stored failure to sort it by type, so `failure` must hold an exception: rethrowing
// a null pointer is undefined behaviour.
std::optional<LaravelValidationError> ecomanagerRefusalOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const quelva::QuelvaValidationException& refused) {
    const LaravelValidationError read =
        LaravelValidationError::fromValidationException(refused, ecomanagerSendTexts().ecomanager().sendOrderFailed());
    return ecomanagerMapped(read);
  } catch (const quelva::HttpError& refused) {
    // An HTTP error without a readable refusal falls through to the empty result, and the caller
    // then words it as a plain failure.
    if (const std::optional<LaravelValidationError> read = LaravelValidationError::fromRequestError(refused))
      return ecomanagerMapped(*read);
  } catch (...) {
  }
  return std::nullopt;
}

// `orderIds` must name the orders packed into `body`; the two are passed on side by side and not
// compared here. `http` is a reference and has to outlive the task.
QCoro::Task<quelva::Json> postEcomanagerOrders(QString storeId, quelva::Json body, QStringList orderIds,
                                               quelva::HttpClient& http) {
  const QString path = quelva::storeIntegrationPath(storeId, QStringLiteral("ecomanager/send"));
  const quelva::CarrierReplyShape replyShape = quelva::carrierReplyWithObject("results");
  const quelva::CarrierParcelReader parcelReader = quelva::platformRecordedParcels();
  const quelva::HttpResponse reply =
      co_await quelva::postCarrierSend(http, storeId, QString::fromLatin1(quelva::carrier_names::kEcomanager), path,
                                       body, orderIds, replyShape, parcelReader);
  quelva::Json data = reply.data();
  co_return data;
}

QCoro::Task<bool> sendEcomanagerOrder(QPointer<QWidget> screen, QString storeId, QString orderId, EcomanagerOrder order,
                                      std::function<void(KeptRefusal)> sync,
                                      quelva::HttpClient& http) {
  const auto& texts = ecomanagerSendTexts();
  // The gate is asked before anything is posted. Its "check first" stop is the one case that can
  // be lifted, by checkUnknownDispatch; another stop ends the send further down.
  DispatchGate gate = dispatchGateOf(orderId, QString::fromLatin1(quelva::carrier_names::kEcomanager));
  if (gate.stop && gate.stop->outcome == DispatchOutcome::checkFirst) {
    const DispatchCheck check = co_await checkUnknownDispatch(screen, orderId);
    // Counts as accepted without a new post, since sending again would hand over the same order
    // twice.
    if (check == DispatchCheck::sent) co_return true;
    if (check == DispatchCheck::keep) co_return false;
    // Read again because the first answer dates from before the check; the old stop would still
    // block a send that the check has cleared.
    gate = dispatchGateOf(orderId, QString::fromLatin1(quelva::carrier_names::kEcomanager));
  }
  if (gate.stop) {
    // `screen` is tested before each snack bar because the widget can be destroyed while the
    // coroutine waits.
    if (screen) SnackbarContextX::showErrorSnackBar(screen, gate.stop->snackText);
    co_return false;
  }
  const quelva::Json body = ecomanagerSendBody({{orderId, order.toPayload()}});
  EcomanagerReply read;
  std::exception_ptr failure;
  // The failure is stored and sorted after the block. A reply that cannot be read lands here too,
  // as readEcomanagerReply throws inside the same try.
  try {
    const QStringList sentIds{orderId};
    const quelva::Json reply = co_await postEcomanagerOrders(storeId, body, sentIds, http);
    read = readEcomanagerReply(reply);
  } catch (...) {
    failure = std::current_exception();
  }
  // Comes before the refusal and the plain failure, because an order whose fate is unknown must
  // not be reported as not sent. It is also reached without a failure, with a null pointer.
  if (isDispatchOutcomeUnknown(failure)) {
    // Given as a function and not as finished text, so the note is worded anew when the form reads
    // it. The refusals below carry the platform's own words and are passed as values.
    sync(KeptRefusal::wordedBy([] { return LaravelValidationError(dispatchOutcomeUnknownText(), {}); }));
    if (screen) SnackbarContextX::showErrorSnackBar(screen, dispatchOutcomeUnknownText());
    co_return false;
  }
  if (failure) {
    if (const std::optional<LaravelValidationError> refused = ecomanagerRefusalOf(failure)) {
      sync(refused);
      if (screen) SnackbarContextX::showErrorSnackBar(screen, refused->message());
      co_return false;
    }
    // This path does not call `sync`: there are no field errors to show, so the form keeps the
    // note it has and the snack bar alone tells of the failure.
    QString shown;
    try {
      std::rethrow_exception(failure);
    } catch (const quelva::HttpError& lost) {
      // An absent message and an empty one are treated alike, and both give the general "unknown
      // error" wording.
      const QString message = lost.message().value_or(QString());
      shown = texts.ecomanager().sendErrorWithMessage(message.isEmpty() ? texts.unknownError() : message);
    } catch (...) {
      shown = texts.ecomanager().sendOrderFailedWithError(errorText(failure));
    }
    if (screen) SnackbarContextX::showErrorSnackBar(screen, shown);
    co_return false;
  }
  // The request held one order, so the first failure is the one to show. The HTTP call itself
  // succeeded here; the refusal sits inside the reply.
  if (!read.failures.isEmpty()) {
    const LaravelValidationError first = read.failures.first().second;
    sync(first);
    if (screen) SnackbarContextX::showErrorSnackBar(screen, first.message());
    co_return false;
  }
  // An empty refusal replaces what an earlier attempt left on the form.
  sync(KeptRefusal());
  if (screen) SnackbarContextX::showSuccessSnackBar(screen, texts.ecomanager().orderSent());
  co_return true;
}

namespace {

QCoro::Task<bool> sendEcomanagerOrderOnce(QPointer<QWidget> screen, QString storeId, QString orderId,
                                          EcomanagerOrder order,
                                          std::function<void(KeptRefusal)> sync,
                                          std::shared_ptr<bool> accepted, quelva::HttpClient& http) {
  // A submit repeated after acceptance answers true at once and posts nothing. The flag is set
  // only after a true answer, so a refused order can be corrected and sent again.
  if (*accepted) co_return true;
  const bool sent = co_await sendEcomanagerOrder(screen, storeId, orderId, std::move(order), std::move(sync), http);
  if (sent) *accepted = true;
  co_return sent;
}

}  // namespace

FormDialog* openSendToEcomanagerDialog(QWidget* context, const quelva::Order& order, const quelva::Store& store,
                                       quelva::HttpClient& http) {
  if (!context) return nullptr;
  // The platform records what it handed to Ecomanager: such an order is
  // not sent a second time.
  if (quelva::ecomanagerData(order)) {
    // What this machine kept of its send ends here.
    quelva::DispatchLedger::current().settleFrom(order);
    SnackbarContextX::showInfoSnackBar(context, ecomanagerSendTexts().ecomanager().alreadySent());
    return nullptr;
  }
  // Guarded, since the submit step can still be running when the widget is gone. The ids below are
  // copied because the step outlives the references passed in.
  const QPointer<QWidget> screen(context);
  const QString storeId = store.id;
  const QString orderId = order.id;
  EcomanagerEditArguments arguments;
  arguments.submitIcon = lineIcon(LineIcon::upload, currentTheme().colorScheme.onPrimary, UiScale::instance().px(16));
  arguments.submitLabel = FormText([] { return LocaleSettings::instance().currentTranslations().ordersView().send(); });
  arguments.payload = buildDefaultEcomanagerPayload(order);
  arguments.order = order;
  arguments.title = FormText([] { return ecomanagerSendTexts().ecomanager().sendToEcomanager(); });
  // What the journal knows of the order's send, as the dialog opens; the
  // platform records Ecomanager's parcel within the send.
  arguments.standing = [orderId] {
    return dispatchStandingText(orderId, QString::fromLatin1(quelva::carrier_names::kEcomanager), std::nullopt);
  };
  // Once accepted, the form on its way out sends nothing more.
  auto accepted = std::make_shared<bool>(false);
  // The lambda is no coroutine itself: it copies its captures into the arguments of one, so a
  // running send does not depend on the lambda still existing. The client is held as a bare
  // pointer and must outlive the dialog.
  arguments.onSubmit = [screen, storeId, orderId, accepted, client = &http](
                           EcomanagerOrder built, std::function<void(KeptRefusal)> sync) {
    return sendEcomanagerOrderOnce(screen, storeId, orderId, std::move(built), std::move(sync), accepted, *client);
  };
  // No completion callback is needed, as the sending is done in `onSubmit` before the form closes.
  return openEditEcomanagerOrder(context, arguments, {});
}

QCoro::Task<void> showSendToEcomanagerDialog(QWidget* context, quelva::Order order, quelva::Store store,
                                             quelva::HttpClient& http) {
  // Null when no form was opened, for instance for an order already handed over; the task then
  // completes at once.
  QPointer<FormDialog> dialog = openSendToEcomanagerDialog(context, order, store, http);
  // The closed state is tested first: waiting for a signal that has already been emitted would not
  // end.
  if (dialog && !dialog->isClosed()) co_await qCoro(dialog.data(), &ModalOverlay::closed);
}

}  // namespace ravureda
