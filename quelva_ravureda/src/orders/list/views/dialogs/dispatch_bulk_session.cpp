/*
 * Runs a bulk send and keeps the state that its dialog shows: the rows, the counts and the error
 * lines. A run marks the rows it takes as sending, announces that, waits for the carrier's reply,
 * and then settles each marked row as sent or failed. The sending flag is therefore what ties a
 * row to the current run, and rows without it are left alone when the reply is applied. Between
 * runs, single rows are edited, resent or checked through their own methods, which update the row
 * and emit changed. The dispatch ledger decides which failed rows must be checked before they are
 * sent again.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_session.h"

#include "quelva/core/http_error.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/i18n/strings_yalidine.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QPointer>

namespace ravureda {
namespace {

const Translations& bulkSessionTexts() { return LocaleSettings::instance().currentTranslations(); }

// Whether the dispatch ledger holds the row's order as sent without an
// answer in time.
bool dispatchBulkOutcomeUnknown(const DispatchBulkRow& row) {
  return quelva::DispatchLedger::current().standing(row.order->id) == quelva::DispatchStanding::outcomeUnknown;
}

}  // namespace

bool DispatchBulkRow::hasState() const {
  return !address.stateName.isEmpty() && address.stateName != QLatin1String("unknown");
}

bool DispatchBulkRow::hasCity() const { return !address.cityName.isEmpty(); }

QString dispatchBulkBadge(const quelva::Order& order) {
  const quelva::Json shown = order.metadata.value(QStringLiteral("displayId"));
  QString text;
  if (shown.isString())
    text = shown.toString();
  else if (shown.isNumber())
    text = shown.dumpString();
  if (!text.isEmpty()) return text;
  return order.id.size() > 4 ? order.id.left(4) : order.id;
}

// Returns nothing when every address is complete, otherwise up to two lines, states first. An
// order lacking both is named in both: with A lacking a state and B lacking both, the first line
// lists "A, B" and the second "B".
std::optional<QString> dispatchBulkMissingAddress(const QList<DispatchBulkRow>& rows) {
  QStringList noState;
  QStringList noCity;
  for (const DispatchBulkRow& row : rows) {
    if (!row.hasState()) noState << row.order->id;
    if (!row.hasCity()) noCity << row.order->id;
  }
  if (noState.isEmpty() && noCity.isEmpty()) return std::nullopt;
  const auto& texts = bulkSessionTexts().ordersView().dialogs();
  QStringList lines;
  if (!noState.isEmpty()) lines << texts.ordersMissingState(noState.join(QStringLiteral(", ")));
  if (!noCity.isEmpty()) lines << texts.ordersMissingCity(noCity.join(QStringLiteral(", ")));
  return lines.join(u'\n');
}

// Built anew for each failure, so the texts are in the language current at that moment.
CarrierFailureRules dispatchBulkFailureRules() {
  const Translations& texts = bulkSessionTexts();
  CarrierFailureRules rules;
  rules.noMessage = texts.ordersView().dialogs().ecotrack().networkError();
  rules.unexpected = texts.yalidine().dialog().unexpectedError();
  return rules;
}

// The base class is initialised before the members, so its message reads orderId and cause while
// they still hold their values; the moves come after.
DispatchPreparationError::DispatchPreparationError(QString orderId, std::exception_ptr cause)
    : std::runtime_error("preparing the order " + orderId.toStdString() + " failed: " +
                         errorLogText(cause).toStdString()),
      orderId_(std::move(orderId)),
      cause_(std::move(cause)) {}

// The exception has to be rethrown to learn its type, so the pointer must not be null. A
// preparation error is shown as the order's id and the text of its cause, and anything else by its
// own text.
QString dispatchPreparationFailureText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const DispatchPreparationError& failure) {
    return failure.orderId() + QStringLiteral(": ") + errorText(failure.cause());
  } catch (...) {
    return errorText(error);
  }
}

// Rows may arrive already settled. Of five rows with one sent and one that the ledger holds
// without an answer, the session starts with counts of 1 and 1.
DispatchBulkSession::DispatchBulkSession(QList<DispatchBulkRow> rows, quelva::Store store, bool forceFreeShipping,
                                         QObject* parent)
    : QObject(parent), store_(std::move(store)), forceFreeShipping_(forceFreeShipping) {
  state_.rows = std::move(rows);
  // An earlier send of an order that had no answer in time.
  const quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
  for (DispatchBulkRow& row : state_.rows) {
    // A row already shown as sent keeps its success, whatever the ledger holds for it.
    if (row.isSuccess || ledger.standing(row.order->id) != quelva::DispatchStanding::outcomeUnknown) continue;
    row.checkFirst = true;
    row.validationError = LaravelValidationError(dispatchRowOutcomeUnknownText(), {});
    row.statusMessage = row.validationError->message();
  }
  recount();
}

DispatchBulkSession::~DispatchBulkSession() = default;

// A linear search that returns -1 for an unknown order.
int DispatchBulkSession::rowOf(const QString& orderId) const {
  for (int i = 0; i < state_.rows.size(); ++i)
    if (state_.rows.at(i).order->id == orderId) return i;
  return -1;
}

// Returns the notice to show after the run. A notice of kind none means that there is nothing to
// tell: the run could not start, or the session was gone when the reply came.
QCoro::Task<DispatchBulkNotice> DispatchBulkSession::sendOrders() {
  if (!canStartRun()) co_return DispatchBulkNotice{};
  // Checked before any state changes, so a run refused for its addresses leaves the rows and the
  // earlier results as they were.
  if (checksAddresses()) {
    if (const std::optional<QString> missing = dispatchBulkMissingAddress(state_.rows))
      co_return DispatchBulkNotice{DispatchBulkNotice::Kind::error, *missing};
    state_.ranPastCheck = true;
  }
  state_.isSending = true;
  state_.sent = 0;
  state_.failed = 0;
  state_.errorLines.clear();
  const quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
  for (DispatchBulkRow& row : state_.rows) {
    // A row that is skipped here keeps its earlier result and stays out of the run, because only
    // rows marked as sending are settled later.
    if (!runTakes(row) || !ledger.maySend(row.order->id)) continue;
    row.isSending = true;
    row.checkFirst = false;
    row.validationError.reset();
    row.statusMessage.reset();
    row.isSuccess = false;
  }
  // Announced before the wait, so the rows show as sending while the request is under way.
  emit changed();

  // The session can be destroyed while the coroutine is suspended. The pointer, the outcome and
  // the failure live in the coroutine's frame, so they can still be read afterwards; members can't
  // until the pointer has been tested.
  const QPointer<DispatchBulkSession> self(this);
  RunOutcome outcome;
  std::exception_ptr failure;
  try {
    outcome = co_await sendAll();
  } catch (...) {
    failure = std::current_exception();
  }
  // Closing the dialog does not stop the request; its results go with it.
  if (!self) co_return DispatchBulkNotice{};
  // Holds a notice only if applyRunFailure supplies one, which then replaces the result text built
  // from the counts.
  std::optional<DispatchBulkNotice> told;
  if (isDispatchOutcomeUnknown(failure))
    // No answer in time: the carrier may hold any of the parcels.
    failRun(LaravelValidationError(dispatchRowOutcomeUnknownText(), {}));
  else if (failure)
    told = applyRunFailure(failure);
  else
    applyOutcome(outcome);
  // Whatever happened, no row is left busy.
  for (DispatchBulkRow& row : state_.rows) row.isSending = false;
  // The counters raised while settling cover this run alone. Counting the rows again adds those
  // from earlier: with three sent before and two now, the total becomes 5, and the comparison with
  // the number of rows below relies on that.
  recount();
  state_.isSending = false;
  emit changed();
  if (told) co_return *told;
  // Only rows the reply named as sent count: a reply that names nothing is
  // no success.
  if (state_.failed > 0 || state_.sent < static_cast<int>(state_.rows.size()))
    co_return DispatchBulkNotice{DispatchBulkNotice::Kind::error, runResultText(state_.sent, state_.failed)};
  // Reached only if no row failed and the sent rows are as many as all the rows, including those
  // sent by earlier runs.
  co_return DispatchBulkNotice{DispatchBulkNotice::Kind::success, allSentText(static_cast<int>(state_.rows.size()))};
}

// The first list that holds the order's id decides. An order in both unrecorded and created is
// thus failed, because unrecorded is looked up first, and a refusal likewise wins over created.
void DispatchBulkSession::applyOutcome(const RunOutcome& outcome) {
  for (int i = 0; i < state_.rows.size(); ++i) {
    DispatchBulkRow& row = state_.rows[i];
    if (!row.isSending) continue;
    const QString& id = row.order->id;
    // A parcel created but not recorded is this row's failure alone: the
    // other created rows stay sent.
    if (const auto unrecorded = outcome.unrecorded.constFind(id); unrecorded != outcome.unrecorded.cend()) {
      failRow(i, LaravelValidationError(*unrecorded, {}));
    } else if (const auto refused = outcome.refused.constFind(id); refused != outcome.refused.cend()) {
      failRow(i, *refused);
    } else if (const auto created = outcome.created.constFind(id); created != outcome.created.cend()) {
      row.isSuccess = true;
      row.validationError.reset();
      row.statusMessage = *created;
      row.isSending = false;
      ++state_.sent;
    } else if (const auto failed = outcome.failed.constFind(id); failed != outcome.failed.cend()) {
      failRow(i, LaravelValidationError(*failed, {}));
    } else if (failsRowsMissingFromReply()) {
      // The reply did not name this order. Depending on the session's rule, the row fails with a
      // text saying so, or merely stops being busy; it is then counted neither as sent nor as
      // failed, and the run still ends in an error notice.
      failRow(i, LaravelValidationError(missingFromReplyText(), {}));
    } else {
      row.isSending = false;
    }
  }
}

// Gives every row still sending the same error, read from the exception. Returning nothing lets
// sendOrders word the notice from the counts.
std::optional<DispatchBulkNotice> DispatchBulkSession::applyRunFailure(const std::exception_ptr& failure) {
  failRun(readCarrierFailure(failure, dispatchBulkFailureRules()).asError());
  return std::nullopt;
}

// Differs from failRun in what it logs: 200 rows add a single error line without an order id,
// where failRun adds 200. It leaves the failed counter alone, which sendOrders corrects by
// counting the rows again.
void DispatchBulkSession::failRunAsWhole(const LaravelValidationError& error) {
  for (DispatchBulkRow& row : state_.rows) {
    if (!row.isSending) continue;
    row.isSuccess = false;
    row.validationError = error;
    row.statusMessage = error.message();
    row.isSending = false;
    row.checkFirst = dispatchBulkOutcomeUnknown(row);
  }
  state_.errorLines << error.message();
}

void DispatchBulkSession::failRun(const LaravelValidationError& error) {
  for (int i = 0; i < state_.rows.size(); ++i)
    if (state_.rows.at(i).isSending) failRow(i, error);
}

// The message is stored with the row and also logged as "id: message". removeErrorLines finds the
// line by that beginning, so the two formats must stay alike.
void DispatchBulkSession::failRow(int index, const LaravelValidationError& error) {
  DispatchBulkRow& row = state_.rows[index];
  row.isSuccess = false;
  row.validationError = error;
  row.statusMessage = error.message();
  row.isSending = false;
  // Asked of the ledger at the time of failure, so the row's button offers a check only if the
  // order is held there as unanswered.
  row.checkFirst = dispatchBulkOutcomeUnknown(row);
  ++state_.failed;
  state_.errorLines << row.order->id + QStringLiteral(": ") + error.message();
}

// Applies the answer to a check of one order. An index out of range or an answer of keep changes
// nothing.
void DispatchBulkSession::applyCheck(int index, DispatchCheck check) {
  if (index < 0 || index >= state_.rows.size() || check == DispatchCheck::keep) return;
  DispatchBulkRow& row = state_.rows[index];
  // Only a row still waiting for its check is changed, so a second answer for the same row has no
  // effect.
  if (!row.checkFirst) return;
  row.checkFirst = false;
  removeErrorLines(row.order->id);
  const auto& bulk = bulkSessionTexts().ordersView().dialogs().bulk();
  if (check == DispatchCheck::sent) {
    row.validationError.reset();
    row.isSuccess = true;
    row.statusMessage = bulk.sent();
  } else {
    // Its resend sends it; a run not yet made takes it as well.
    row.validationError = LaravelValidationError(bulk.pending(), {});
    row.statusMessage = row.validationError->message();
  }
  recount();
  emit changed();
}

void DispatchBulkSession::removeErrorLines(const QString& orderId) {
  // The colon is part of the match, so clearing order "12" does not remove the lines of order
  // "123".
  const QString lead = orderId + u':';
  state_.errorLines.removeIf([&](const QString& line) { return line.startsWith(lead); });
}

// Derives both counts from the rows, so they can't drift from what is shown. A row that is neither
// sent nor failed counts in neither: five rows with three sent, one failed and one edited give 3
// and 1.
void DispatchBulkSession::recount() {
  state_.sent = 0;
  state_.failed = 0;
  // as_const keeps the loop from detaching the shared QList, which would copy every row just to
  // read it.
  for (const DispatchBulkRow& row : std::as_const(state_.rows)) {
    if (row.isSuccess) ++state_.sent;
    if (row.failed()) ++state_.failed;
  }
}

// The index must be valid. An unchanged address returns before anything is written or announced.
void DispatchBulkSession::setAddress(int index, DispatchBulkAddress address) {
  if (state_.rows.at(index).address == address) return;
  state_.rows[index].address = std::move(address);
  emit changed();
}

// Puts an edited row back to unsent: it loses its failure or success and its error lines, and its
// message says that it was updated but not sent.
void DispatchBulkSession::markEdited(int index, DispatchBulkAddress address) {
  DispatchBulkRow& row = state_.rows[index];
  row.address = std::move(address);
  row.validationError.reset();
  row.isSuccess = false;
  row.isSending = false;
  row.statusMessage = bulkSessionTexts().ordersView().dialogs().ecotrack().updatedNotSent();
  removeErrorLines(row.order->id);
  recount();
  emit changed();
}

// Only marks the row as busy. The counts, the error lines and the previous message stay until
// markResent or markResendFailed settles the row.
void DispatchBulkSession::markResending(int index, DispatchBulkAddress address) {
  DispatchBulkRow& row = state_.rows[index];
  row.address = std::move(address);
  row.isSending = true;
  row.validationError.reset();
  emit changed();
}

// The order's error lines go with its failure, so the log no longer names an order that was sent.
void DispatchBulkSession::markResent(int index, QString status) {
  DispatchBulkRow& row = state_.rows[index];
  row.validationError.reset();
  row.isSuccess = true;
  row.statusMessage = std::move(status);
  row.isSending = false;
  removeErrorLines(row.order->id);
  recount();
  emit changed();
}

void DispatchBulkSession::markResendFailed(int index, LaravelValidationError error) {
  DispatchBulkRow& row = state_.rows[index];
  // The ledger is asked first because its answer can replace the error: an order without an answer
  // in time shows that text instead of the one passed in.
  row.checkFirst = dispatchBulkOutcomeUnknown(row);
  if (row.checkFirst) error = LaravelValidationError(dispatchRowOutcomeUnknownText(), {});
  row.validationError = error;
  row.isSuccess = false;
  row.statusMessage = error.message();
  row.isSending = false;
  // Old lines are removed before the new one is added, so repeated failures leave one line per
  // order.
  removeErrorLines(row.order->id);
  state_.errorLines << row.order->id + QStringLiteral(": ") + error.message();
  recount();
  emit changed();
}

}  // namespace ravureda

#include "moc_dispatch_bulk_session.cpp"
