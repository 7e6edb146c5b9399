/*
 * Takes a list of orders through one carrier's bulk send: a request is built for each row, the
 * rows are checked, one call carries the accepted ones, and the reply is written back onto them.
 * prepare() starts in the turn after construction, and runs and single sends wait for it through
 * whenPrepared(). runBatch() first records parcels that exist but were not recorded, then sends
 * the batch and ends in applyReply() or applyRunFailure(); sendSingle() ends in settleOne(). The
 * rows are the shared state: status, outcomeUnknown and unrecorded together decide whether a row
 * may go out again. The object can be deleted while a request is out, so the coroutines hold a
 * QPointer and test it before they touch a row.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"

#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "timing/turn_slices.h"
#include "timing/clock.h"

#include <QCoro/QCoroSignal>

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <algorithm>

#include <chrono>

namespace ravureda {
namespace {

// Points into the reply, which outlives it: copying 2,000 rows of JSON
// cost a good part of a frame.
using CarrierBulkIndex = QHash<QString, const quelva::JsonObject*>;

// Later rows with the same key replace earlier ones.
CarrierBulkIndex carrierBulkIndexOf(const QList<quelva::JsonObject>& entries) {
  CarrierBulkIndex index;
  index.reserve(entries.size());
  // An entry with neither a usable reference nor an externalId is left out of the index, so its
  // order counts as unanswered. The stored address is that of the list's own element, so the list
  // must not change while the index is in use.
  for (const quelva::JsonObject& entry : entries)
    if (const std::optional<QString> key = carrierBulkReplyKey(entry)) index.insert(*key, &entry);
  return index;
}

QString carrierBulkOrNull(const std::optional<QString>& text) { return text.value_or(QStringLiteral("null")); }

}  // namespace

// Strings are trimmed and numbers become their JSON text, so 1024 and " 1024 " both read as
// "1024". A blank string, a boolean, null, an array or an object gives nothing, which lets callers
// move on to their next field.
std::optional<QString> carrierBulkReplyText(const quelva::Json& value) {
  QString text;
  if (value.isString())
    text = value.toString().trimmed();
  else if (value.isNumber())
    text = value.dumpString();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

// The externalId counts only when the reference is absent or blank. The result is compared with
// order ids, so both sides must be the same text.
std::optional<QString> carrierBulkReplyKey(const quelva::JsonObject& row) {
  if (std::optional<QString> reference = carrierBulkReplyText(row.value(QStringLiteral("reference")))) return reference;
  return carrierBulkReplyText(row.value(QStringLiteral("externalId")));
}

CarrierBulkSend::CarrierBulkSend(const QList<quelva::Order>& orders, quelva::Store store, QString logName,
                                 quelva::HttpClient& http, QObject* parent)
    : QObject(parent), store_(std::move(store)), http_(http), logName_(std::move(logName)) {
  // Each order is copied once into a shared constant object. Copying a row later, as a run does to
  // remember its former state, then copies a pointer and not the order.
  rows_.reserve(orders.size());
  for (const quelva::Order& order : orders) {
    CarrierBulkRow row;
    row.order = std::make_shared<const quelva::Order>(order);
    rows_.append(std::move(row));
  }
  // The carrier is whole from the next turn, and the dialog shown by then.
  if (rows_.isEmpty()) return;
  // While this constructor runs, a virtual call would reach this class's own version and not the
  // derived carrier's, so the work is queued. The QPointer covers an object deleted before the
  // slice runs.
  timing::queueTurnSlice([self = QPointer<CarrierBulkSend>(this)] {
    if (self) prepare(self);
    return true;
  });
}

// Takes a QPointer and not `this`, because the coroutine can outlive the object across its waits.
// Rows are built one after another until the time slice is spent, then the event loop gets a turn,
// so a long selection does not freeze the window.
QCoro::Task<void> CarrierBulkSend::prepare(QPointer<CarrierBulkSend> self) {
  if (!self || self->isPrepared()) co_return;
  timing::SliceBudget slice;
  while (self && !self->isPrepared()) {
    if (slice.spent()) {
      co_await timing::nextTurn();
      slice.restart();
      // Going back to the loop condition tests `self` again, as the object may have been deleted
      // during the wait.
      continue;
    }
    // prepared_ is both the number of finished rows and the index of the next one: at 3, rows 0 to
    // 2 are done and row 3 is built now.
    const int row = static_cast<int>(self->prepared_);
    // False means the request could not be built at once, and the awaiting version takes over. Its
    // exception is kept and handled further down, so that `self` is tested before the failure is
    // written to the object.
    if (!self->buildRequest(row)) {
      std::exception_ptr failure;
      try {
        co_await self->buildRequestFromPlatform(row);
      } catch (...) {
        failure = std::current_exception();
      }
      if (!self) co_return;
      if (failure) {
        self->log(QStringLiteral("Preparing order %1 failed: %2").arg(self->orderOf(row).id, errorLogText(failure)));
        // One failure stops the whole preparation: prepared_ stays at this row, so runBatch()
        // finds the rows unprepared and returns without sending. The flag also keeps
        // retryAllFailed() from clearing the message.
        self->preparationFailed_ = true;
        self->globalFailure_ = CarrierLine(failureReason(failure));
        break;
      }
      // The reply came in a turn of its own.
      slice.restart();
    }
    // The address is stored before the count rises, so a row counted as prepared has its entry in
    // addresses_.
    self->readAddress(row);
    ++self->prepared_;
  }
  if (!self) co_return;
  // Emitted after a failed preparation too, otherwise coroutines waiting in whenPrepared() would
  // hang. Those that wake must therefore test isPrepared() themselves.
  emit self->prepared();
  emit self->changed();
}

QCoro::Task<void> CarrierBulkSend::buildRequestFromPlatform(int) { co_return; }

// Finishes the preparation in one go for requests that are already built: it reads the addresses
// still lacking and counts all rows as prepared. It emits neither prepared() nor changed().
void CarrierBulkSend::takeBuiltRequests() {
  for (int row = static_cast<int>(prepared_); row < rows_.size(); ++row) readAddress(row);
  prepared_ = rows_.size();
}

// Keeps addresses_ in step with the row indexes. With four addresses held, row 4 is appended, rows
// 0 to 3 are replaced, and row 5 or a negative row is ignored, since appending it would put an
// address under the wrong row.
void CarrierBulkSend::readAddress(int row) {
  if (row == addresses_.size())
    addresses_.append(addressOf(row));
  else if (row >= 0 && row < addresses_.size())
    addresses_[row] = addressOf(row);
}

// Without a row, the addresses read so far are read again; rows still waiting for their
// preparation get theirs from prepare().
void CarrierBulkSend::addressChanged(std::optional<int> row) {
  if (row)
    readAddress(*row);
  else
    for (int each = 0; each < addresses_.size(); ++each) readAddress(each);
  emit changed();
}

QCoro::Task<void> CarrierBulkSend::whenPrepared() {
  if (!isPreparing()) co_return;
  co_await qCoro(this, &CarrierBulkSend::prepared);
}

// Nothing is painted until the preparation is complete. Without a list the rows come in their own
// order; with one, its order and its repeats are kept, and each index must be valid because
// paintedRow() does not check it.
QList<DispatchBulkRow> CarrierBulkSend::paintedRows(const std::optional<QList<int>>& rows) const {
  QList<DispatchBulkRow> painted;
  if (!isPrepared()) return painted;
  if (!rows) {
    painted.reserve(rows_.size());
    for (int i = 0; i < rows_.size(); ++i) painted << paintedRow(i);
    return painted;
  }
  painted.reserve(rows->size());
  for (const int row : *rows) painted << paintedRow(row);
  return painted;
}

CarrierBulkSend::~CarrierBulkSend() = default;

int CarrierBulkSend::count(CarrierBulkStatus status) const {
  int found = 0;
  for (const CarrierBulkRow& row : rows_)
    if (row.status == status) ++found;
  return found;
}

int CarrierBulkSend::processedCount() const {
  int found = 0;
  for (const CarrierBulkRow& row : rows_)
    if (row.processed()) ++found;
  return found;
}

// Skipped rows count as sent here, as they do on the painted row. The run's tally differs: its
// `sent` holds the successes alone and the skipped ones are counted apart.
int CarrierBulkSend::sentCount() const {
  return count(CarrierBulkStatus::success) + count(CarrierBulkStatus::skipped);
}

int CarrierBulkSend::toCheckCount() const {
  return static_cast<int>(std::count_if(rows_.cbegin(), rows_.cend(), carrierBulkRowToCheck));
}

// Counts what a run would still work on, rows under way included. A failed row counts only if its
// outcome is known and the run takes its kind. With three pending rows, two plain failures and one
// unrecorded parcel, a run that records but does not retry gives 4.
int CarrierBulkSend::sendableCount() const {
  const bool retries = runRetriesFailed();
  const bool records = runRecordsKept();
  int found = 0;
  for (const CarrierBulkRow& row : rows_) {
    if (row.status == CarrierBulkStatus::pending || row.status == CarrierBulkStatus::validating ||
        row.status == CarrierBulkStatus::sending)
      ++found;
    else if (row.status == CarrierBulkStatus::failed && !row.outcomeUnknown &&
             (row.unrecorded ? records : retries))
      ++found;
  }
  return found;
}

// Rows that failed together with the run share one message, so it is listed once and without an
// order id. Two such rows and one with its own error give two lines, the latter starting with its
// order's id.
QStringList CarrierBulkSend::errorLines() const {
  QStringList lines;
  bool wholeShown = false;
  for (const CarrierBulkRow& row : rows_) {
    if (row.status != CarrierBulkStatus::failed) continue;
    const QString text = row.errorMessage().value_or(QString());
    if (!row.failedWithRun) {
      lines << row.order->id + QStringLiteral(": ") + text;
    } else if (!wholeShown) {
      lines << text;
      wholeShown = true;
    }
  }
  return lines;
}

// Gives the first match when an order is listed twice, and -1 when there is none.
int CarrierBulkSend::rowOf(const QString& orderId) const {
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_.at(i).order->id == orderId) return i;
  return -1;
}

std::optional<QString> CarrierBulkSend::pendingLine(const CarrierBulkRow&) const { return std::nullopt; }

// The returned function holds a copy of the rules and not `this`. runBatch() takes it before the
// request goes out and may call it after this object has been deleted.
CarrierBulkSend::RunFailureReader CarrierBulkSend::runFailureReader() const {
  const CarrierFailureRules rules = failureRules(FailureOf::run);
  return [rules](const std::exception_ptr& failure) {
    // Read once now (a failure none of the rules read is logged), worded
    // again by the rules each time it is shown.
    const CarrierFailure run = readCarrierFailure(failure, rules);
    RunFailure read;
    read.line = carrierFailureLine(failure, rules);
    // On the rows, an unexpected failure uses the carrier's wording for unexpected failures if the
    // rules have one; otherwise the rows repeat the run's own line.
    read.rows = RowFailure{run.unexpected && rules.unexpected ? CarrierLine::wordedBy(rules.unexpected) : *read.line,
                           std::nullopt};
    return read;
  };
}

// An empty list gives 0 and avoids a division by zero; three processed rows of four give 0.75.
double CarrierBulkSend::progress() const {
  if (rows_.isEmpty()) return 0;
  return static_cast<double>(processedCount()) / static_cast<double>(rows_.size());
}

DispatchBulkRow CarrierBulkSend::paintedRow(int index) const {
  const CarrierBulkRow& row = rows_.at(index);
  DispatchBulkRow painted;
  painted.order = row.order;
  painted.address = addresses_.value(index);
  painted.total = rowTotal(row);
  painted.isSending = row.status == CarrierBulkStatus::validating || row.status == CarrierBulkStatus::sending;
  // A skipped row was sent before: it reads as sent.
  painted.isSuccess = row.status == CarrierBulkStatus::success || row.status == CarrierBulkStatus::skipped;
  if (row.status == CarrierBulkStatus::pending) {
    painted.statusMessage = pendingLine(row);
    // No run takes it any more: its own send is the way left.
    if (runSpent_ && painted.statusMessage) painted.validationError = LaravelValidationError(*painted.statusMessage, {});
  } else if (const QString line = statusMessage(row); !line.isEmpty()) {
    painted.statusMessage = line;
  }
  // The number is painted for a success alone. A parcel that was created but not recorded also
  // holds a tracking number, yet its row reads as failed and does not show it.
  if (row.status == CarrierBulkStatus::success) painted.tracking = row.trackingNumber;
  if (row.status == CarrierBulkStatus::failed)
    painted.validationError = LaravelValidationError(statusMessage(row), row.fieldErrors ? row.fieldErrors->errors() : LaravelValidationError::FieldErrors{});
  painted.checkFirst = row.status == CarrierBulkStatus::failed && row.outcomeUnknown;
  return painted;
}

KeptRefusal CarrierBulkSend::refusalOf(int index, CarrierWording dataError) const {
  const CarrierBulkRow& row = rows_.at(index);
  if (!row.fieldErrors || row.fieldErrors->isEmpty()) return {};
  // The function keeps copies of the row's line and fields, so it does not depend on the row
  // staying as it is. Fields that come from the checks are worked out again at each reading: once
  // the order has been corrected they are empty and there is no refusal left to show.
  return KeptRefusal::wordedBy([line = row.failure, fields = *row.fieldErrors,
                                dataError = std::move(dataError)]() -> std::optional<LaravelValidationError> {
    const LaravelValidationError::FieldErrors now = fields.errors();
    if (now.isEmpty()) return std::nullopt;
    return LaravelValidationError(line ? line->text() : carrierWords(dataError), now);
  });
}

// The default for a carrier without checks of its own: an empty list lets the row go out.
LaravelValidationError::FieldErrors CarrierBulkSend::validate(int) const { return {}; }

// Prefers the reply's message, then its reason, then the carrier's own wording, and adds the
// tracking number when there is one: "Already sent" with "T-9" reads "Already sent - T-9". Text
// from the reply stays as it came, while our wording is read anew at each display and needs this
// object alive for that.
CarrierLine CarrierBulkSend::skippedText(const quelva::JsonObject& entry) const {
  const std::optional<QString> tracking = createdTracking(entry);
  const auto withTracking = [tracking](const QString& reason) {
    return tracking ? reason + QStringLiteral(" - ") + *tracking : reason;
  };
  std::optional<QString> told = carrierBulkReplyText(entry.value(QStringLiteral("message")));
  if (!told) told = carrierBulkReplyText(entry.value(QStringLiteral("reason")));
  if (told) return CarrierLine::asCame(withTracking(*told));
  return CarrierLine::wordedBy([this, withTracking] { return withTracking(skippedReason()); });
}

std::optional<QString> CarrierBulkSend::createdTracking(const quelva::JsonObject& entry) const {
  return carrierBulkReplyText(entry.value(QStringLiteral("tracking")));
}

// Turns one refused entry into the row's message and its errors by field. Field errors the library
// has already read win, and `details` is looked at only without them. An empty result leaves
// fieldErrors unset, so "no fields" has a single form.
CarrierBulkSend::RowFailure CarrierBulkSend::failedEntry(const quelva::JsonObject& entry) const {
  const quelva::DeliveryBulkFailedItem item = quelva::deliveryBulkFailedItemFromMap(entry);
  RowFailure failure{CarrierLine::asCame(quelva::deliveryBulkFailedUserMessage(item)), std::nullopt};
  LaravelValidationError::FieldErrors fields;
  if (item.fieldErrors) {
    for (auto it = item.fieldErrors->cbegin(); it != item.fieldErrors->cend(); ++it) fields.append({it.key(), it.value()});
  } else {
    // Else what the carrier's details list: {"errors": {field: [messages]}}.
    const quelva::Json details = entry.value(QStringLiteral("details"));
    // Anything but an object in `details` becomes a null value here, which the next test turns
    // away.
    const quelva::Json errors = details.isObject() ? details.value(QStringLiteral("errors")) : quelva::Json();
    if (errors.isObject()) {
      for (const QString& key : errors.keys()) {
        const quelva::Json messages = errors.value(key);
        QStringList texts;
        // A field may hold a list or a single value. {"phone": ["Invalid", 12]} gives the two
        // texts "Invalid" and "12", and {"phone": "Invalid"} gives one. What is not readable text
        // is kept as raw JSON, so that no message is lost.
        if (messages.isArray()) {
          for (qsizetype i = 0; i < messages.size(); ++i)
            texts << carrierBulkReplyText(messages.at(i)).value_or(messages.at(i).dumpString());
        } else {
          texts << carrierBulkReplyText(messages).value_or(messages.dumpString());
        }
        fields.append({key, texts});
      }
    }
  }
  if (!fields.isEmpty()) failure.fieldErrors = std::move(fields);
  return failure;
}

void CarrierBulkSend::log(const QString& message) const {
  // A run writes a line per row: the time is not formatted for nothing.
  if (!lcApp().isInfoEnabled()) return;
  const auto since = timing::clock().wallNow().time_since_epoch();
  const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  const QString at = QDateTime::fromMSecsSinceEpoch(ms).toString(Qt::ISODateWithMs);
  // The three texts go into a single arg() call, which replaces the markers in one pass. With
  // chained calls, a "%2" inside a message would be taken for a marker.
  qCInfo(lcApp).noquote() << QStringLiteral("[%1] %2: %3").arg(at, logName_, message);
}

// Marks a row as skipped before any run. Runs take pending rows, and failed ones on a retry, so
// this row stays out of them. The reason goes into `failure`, the field that also holds error
// texts. The index is not checked.
void CarrierBulkSend::startSkipped(int index, CarrierWording reason) {
  rows_[index].status = CarrierBulkStatus::skipped;
  rows_[index].failure = CarrierLine::wordedBy(std::move(reason));
}

CarrierLine CarrierBulkSend::unrecordedLine(const quelva::UnrecordedParcel& parcel) const {
  return CarrierLine::wordedBy([this, parcel] { return dispatchRowUnrecordedText(carrier(), ownUnrecordedText(parcel)); });
}

// Brings pending rows into line with the journal of earlier sends; a row that already has another
// status is left alone. The question whether an order went out comes before the unrecorded parcel,
// so an order with both is shown as one to check.
void CarrierBulkSend::startFromLedger() {
  const quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
  for (CarrierBulkRow& row : rows_) {
    if (row.status != CarrierBulkStatus::pending) continue;
    const QString& id = row.order->id;
    if (dispatchAsksFirst(id, carrier())) {
      row.status = CarrierBulkStatus::failed;
      row.outcomeUnknown = true;
      row.failure = CarrierLine::wordedBy([id] { return dispatchRowCheckFirstText(id); });
    } else if (const std::optional<quelva::UnrecordedParcel> kept = ledger.unrecorded(id)) {
      row.status = CarrierBulkStatus::failed;
      row.failure = unrecordedLine(*kept);
      row.unrecorded = kept;
    }
  }
}

// Takes the user's answer about a send of unknown outcome. "Sent" makes the row a success and the
// other answer makes it pending, so that a run can take it again. A row that asked no question is
// left untouched, so a second answer to the same row has no effect.
void CarrierBulkSend::applyCheck(int index, DispatchCheck check) {
  if (index < 0 || index >= rows_.size() || check == DispatchCheck::keep) return;
  CarrierBulkRow& row = rows_[index];
  if (!row.outcomeUnknown) return;
  row.outcomeUnknown = false;
  row.failure.reset();
  row.fieldErrors.reset();
  row.status = check == DispatchCheck::sent ? CarrierBulkStatus::success : CarrierBulkStatus::pending;
  row.failedWithRun = false;
  log(QStringLiteral("Order %1 checked: %2")
          .arg(row.order->id, check == DispatchCheck::sent ? QStringLiteral("sent") : QStringLiteral("to send again")));
  emit changed();
}

bool CarrierBulkSend::takesRequest(int index, const QString& logLine) const {
  // Rows from prepared_ on have no request yet, so there is nothing to change in them.
  if (index < 0 || index >= prepared_) return false;
  const CarrierBulkStatus status = rows_.at(index).status;
  if (status == CarrierBulkStatus::success || status == CarrierBulkStatus::skipped) return false;
  log(logLine + orderOf(index).id);
  return true;
}

QList<quelva::Order> CarrierBulkSend::ordersOf(const QList<int>& rows) const {
  QList<quelva::Order> orders;
  orders.reserve(rows.size());
  for (const int index : rows) orders << orderOf(index);
  return orders;
}

// Puts a row back to pending, for instance after an edit, and tells whether it did. Sent and
// skipped rows are refused, because as pending rows they could be sent a second time.
bool CarrierBulkSend::resetRow(int index) {
  if (index < 0 || index >= rows_.size()) return false;
  CarrierBulkRow& row = rows_[index];
  if (row.status == CarrierBulkStatus::success || row.status == CarrierBulkStatus::skipped) return false;
  // A row of unknown outcome waits for its check whatever is edited.
  if (row.outcomeUnknown) return false;
  row.status = CarrierBulkStatus::pending;
  row.trackingNumber.reset();
  row.failure.reset();
  row.fieldErrors.reset();
  row.failedWithRun = false;
  return true;
}

// Replaces the message and the field errors together, so no old field stays under a new message.
// It leaves outcomeUnknown, unrecorded and failedWithRun as they are; callers that need them set
// them after this call.
void CarrierBulkSend::fail(int index, RowFailure failure) {
  CarrierBulkRow& row = rows_[index];
  row.status = CarrierBulkStatus::failed;
  row.failure = std::move(failure.message);
  row.fieldErrors.reset();
  if (failure.fieldErrors) row.fieldErrors = CarrierFields(std::move(*failure.fieldErrors));
}

void CarrierBulkSend::failChecks(int index, const LaravelValidationError::FieldErrors& errors) {
  // The checks' messages are ours: read again when shown, in the language
  // of that moment.
  const CarrierFields fields = CarrierFields::wordedBy([this, index] { return validate(index); });
  // The row's message is the first text of the first field. With "Phone required" under one field
  // and "City unknown" under the next, the row says "Phone required" and keeps both fields. If the
  // checks find nothing any more, the line is empty.
  const CarrierLine first = CarrierLine::wordedBy([fields] {
    const LaravelValidationError::FieldErrors now = fields.errors();
    return now.isEmpty() ? QString() : now.first().second.value(0);
  });
  fail(index, RowFailure{first, std::nullopt});
  if (!errors.isEmpty()) rows_[index].fieldErrors = fields;
}

// One run: what it sends, each row as it stood before (a failure that
// changes no row puts them back), and what it did.
struct CarrierBulkSend::RunPlan {
  QList<int> batch;
  // Keyed by row index and filled before the run changes the row, so the saved copy still has its
  // former status and error.
  QHash<int, CarrierBulkRow> before;
  CarrierBulkRunTally tally;
  // When set, sendOrders() gives this notice in place of the summary.
  std::optional<DispatchBulkNotice> told;
};

QCoro::Task<void> CarrierBulkSend::sendAll() {
  co_await runBatch(std::make_shared<RunPlan>());
}

// Runs the batch and returns the message to show for it. An empty notice means that no run could
// start, and a failed selection check gives an error notice before anything is sent.
QCoro::Task<DispatchBulkNotice> CarrierBulkSend::sendOrders() {
  co_await whenPrepared();
  if (!canStartRun()) co_return DispatchBulkNotice{};
  if (const std::optional<QString> stop = selectionCheck()) co_return DispatchBulkNotice{DispatchBulkNotice::Kind::error, *stop};
  // Set before the run goes out. From then on, rows that are still pending are painted with their
  // pending line as an error.
  if (oneRunPastCheck()) runSpent_ = true;
  // Read now: the message is still given once the dialog has closed.
  const CarrierBulkSummaryWords words = summaryWords();
  // Shared between this coroutine and the run. After the wait only the plan and the words are
  // read, not the object, so the message can still be built when the dialog has been deleted.
  const auto plan = std::make_shared<RunPlan>();
  co_await runBatch(plan);
  if (plan->told) co_return *plan->told;
  co_return carrierBulkSummary(words, plan->tally);
}

// Finishes parcels that the carrier already holds but that were not recorded; they are recorded
// through recordOne() and not sent. The rows are chosen before the first wait, so one that fails
// again is not taken twice, and they are handled one at a time.
QCoro::Task<void> CarrierBulkSend::recordKept(std::shared_ptr<RunPlan> plan) {
  QList<int> kept;
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_.at(i).status == CarrierBulkStatus::failed && rows_.at(i).unrecorded && !rows_.at(i).outcomeUnknown) kept << i;
  const QPointer<CarrierBulkSend> self(this);
  for (const int index : std::as_const(kept)) {
    // A copy, because settleOne() clears or replaces the row's own parcel.
    const quelva::UnrecordedParcel parcel = *rows_.at(index).unrecorded;
    rows_[index].status = CarrierBulkStatus::sending;
    emit changed();
    ++plan->tally.packages;
    std::optional<QString> tracking;
    std::exception_ptr failure;
    try {
      tracking = co_await recordOne(index, parcel);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!self) {
      if (!failure) ++plan->tally.created;
      co_return;
    }
    settleOne(index, tracking, failure, parcel);
    // Raises one of the two counters according to the status settleOne() has just set, so it must
    // come after that call.
    ++(rows_.at(index).status == CarrierBulkStatus::success ? plan->tally.created : plan->tally.failed);
    if (carrierBulkRowToCheck(rows_.at(index))) ++plan->tally.unknown;
  }
}

QCoro::Task<void> CarrierBulkSend::runBatch(std::shared_ptr<RunPlan> plan) {
  co_await whenPrepared();
  if (!isPrepared()) co_return;
  // Two runs at once could put the same rows into two requests, so a second one ends here.
  if (processing_) {
    log(QStringLiteral("Already processing, ignoring sendAll request"));
    co_return;
  }
  const QPointer<CarrierBulkSend> self(this);
  plan->tally.rows = static_cast<int>(rows_.size());
  // Recording comes before sending. processing_ is already set for it, since it waits on requests
  // of its own and a second run must not start meanwhile.
  if (runRecordsKept()) {
    processing_ = true;
    co_await recordKept(plan);
    if (!self) co_return;
    processing_ = false;
  }
  QList<int> batch;
  const quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
  const bool retries = runRetriesFailed();
  // An order under way in another window waits for it.
  for (int i = 0; i < rows_.size(); ++i) {
    const CarrierBulkRow& row = rows_.at(i);
    // Failed rows join only when the run retries them, and then without those whose parcel exists
    // or whose outcome is unknown: sending these could create a second parcel.
    const bool takes = row.status == CarrierBulkStatus::pending ||
                       (retries && row.status == CarrierBulkStatus::failed && !row.unrecorded && !row.outcomeUnknown);
    if (!takes) continue;
    const QString id = row.order->id;
    if (dispatchAsksFirst(id, carrier())) {
      // Never sent without a question: the row asks to be checked.
      rows_[i].status = CarrierBulkStatus::failed;
      rows_[i].outcomeUnknown = true;
      rows_[i].failure = CarrierLine::wordedBy([id] { return dispatchRowCheckFirstText(id); });
      continue;
    }
    if (ledger.maySend(id)) batch << i;
  }
  if (batch.isEmpty()) {
    log(QStringLiteral("No pending orders to send"));
    // The totals are filled in even though nothing goes out, because sendOrders() builds its
    // summary from the tally.
    plan->tally.sent = count(CarrierBulkStatus::success);
    plan->tally.skipped = count(CarrierBulkStatus::skipped);
    plan->tally.failedRows = failedCount();
    plan->tally.toCheckRows = toCheckCount();
    co_return;
  }
  log(QStringLiteral("Starting bulk send for %1 orders").arg(batch.size()));
  processing_ = true;
  // Clears a cancel left from before, which would otherwise stop this run at its first row.
  cancelled_ = false;
  globalFailure_.reset();

  // The checks run without a pause, so nothing is drawn between rows: one
  // redraw after them, not two per row (with 2,000 rows that was seconds).
  QList<int> accepted;
  for (const int index : std::as_const(batch)) {
    if (cancelled_) {
      log(QStringLiteral("Operation cancelled"));
      break;
    }
    // Must come before the lines below, which change the row: applyRunFailure() and applyReply()
    // put this copy back when the carrier gave the row no result.
    plan->before.insert(index, rows_.at(index));
    rows_[index].edited = false;
    rows_[index].failedWithRun = false;
    if (checksRows()) {
      rows_[index].status = CarrierBulkStatus::validating;
      const LaravelValidationError::FieldErrors errors = validate(index);
      if (!errors.isEmpty()) {
        const QString first = errors.first().second.value(0);
        failChecks(index, errors);
        ++plan->tally.failed;
        log(QStringLiteral("Validation failed for %1: %2").arg(orderOf(index).id, first));
        continue;
      }
    }
    // This status marks a row as still waiting for its answer. If an edit changes it while the
    // request is out, a failed or skipped answer for the old copy is ignored.
    rows_[index].status = CarrierBulkStatus::sending;
    accepted << index;
  }
  emit changed();
  plan->batch = accepted;
  // Added and not assigned, because recordKept() has counted its parcels already: two recorded and
  // five accepted make seven.
  plan->tally.packages += static_cast<int>(accepted.size());

  if (accepted.isEmpty()) {
    log(QStringLiteral("No valid orders to send after validation"));
  } else {
    // Read before the request goes out: the dialog, and this send with it,
    // may close while it is out, and the run is still told.
    const RunFailureReader readFailure = runFailureReader();
    const bool missingFails = !noReplyText().isEmpty();
    // Kept apart from the rows, which are gone if the object is deleted during the request. As a
    // set it counts an order listed twice once.
    QSet<QString> ids;
    for (const int index : std::as_const(accepted)) ids << rows_.at(index).order->id;
    // The rows outside the run, as they stand.
    const int sentElsewhere = count(CarrierBulkStatus::success);
    const int skippedElsewhere = count(CarrierBulkStatus::skipped);
    const int failedElsewhere = failedCount();
    const int toCheckElsewhere = toCheckCount();
    quelva::DeliveryBulkSendApiResult reply;
    std::exception_ptr failure;
    try {
      reply = co_await sendMany(accepted);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!self) {
      // A closed dialog drops its rows; the service has recorded the
      // parcels, and the run's tally comes from the reply alone.
      CarrierBulkRunTally& tally = plan->tally;
      int created = 0;
      int failed = 0;
      int unknown = 0;
      int unrecorded = 0;
      if (failure) {
        const RunFailure read = readFailure(failure);
        plan->told = read.notice;
        // With an unknown outcome the whole batch counts as failed, and as to be checked too. A
        // failure that concerns no row counts none.
        if (read.rows || isDispatchOutcomeUnknown(failure)) failed = static_cast<int>(ids.size());
        if (isDispatchOutcomeUnknown(failure)) unknown = failed;
      } else {
        // Holds the orders already answered. Created entries go in first, so an order that is both
        // created and failed counts once, as created. The unrecorded parcels are counted before
        // the failed entries join, which ties them to created orders.
        QSet<QString> named;
        for (const quelva::JsonObject& entry : reply.created)
          if (const std::optional<QString> key = carrierBulkReplyKey(entry); key && ids.contains(*key)) named << *key;
        created = static_cast<int>(named.size());
        for (const quelva::UnrecordedParcel& parcel : reply.unrecorded)
          if (named.contains(parcel.orderId)) ++unrecorded;
        for (const quelva::JsonObject& entry : reply.failed)
          if (const std::optional<QString> key = carrierBulkReplyKey(entry); key && ids.contains(*key) && !named.contains(*key)) {
            named << *key;
            ++failed;
          }
        // For a carrier that treats silence as a failure, the orders without an answer are added:
        // of ten ids with seven named, three more have failed.
        if (missingFails) failed += static_cast<int>(ids.size() - named.size());
      }
      tally.created += created;
      tally.failed += failed;
      tally.unknown += unknown;
      tally.unrecorded += unrecorded;
      // A created parcel that was not recorded counts as a failed row and not as a sent one. With
      // two sent before, five created and one of them unrecorded, `sent` is 6 and that one goes
      // into failedRows and toCheckRows.
      tally.sent = sentElsewhere + created - unrecorded;
      tally.skipped = skippedElsewhere;
      tally.failedRows = failedElsewhere + failed + unrecorded;
      tally.toCheckRows = toCheckElsewhere + unknown + unrecorded;
      co_return;
    }
    if (failure)
      applyRunFailure(accepted, failure, readFailure(failure), *plan);
    else
      applyReply(accepted, reply, *plan);
  }
  // Cleared before runEnded() and changed(), so that whoever reads the state then sees a finished
  // run.
  processing_ = false;
  // Counted again from the rows and not summed from the reply, as single sends may have settled
  // some rows meanwhile.
  plan->tally.sent = count(CarrierBulkStatus::success);
  plan->tally.skipped = count(CarrierBulkStatus::skipped);
  plan->tally.failedRows = failedCount();
  plan->tally.toCheckRows = toCheckCount();
  runEnded(plan->tally);
  log(QStringLiteral("Bulk send completed. Success: %1, Failed: %2, Skipped: %3")
          .arg(count(CarrierBulkStatus::success))
          .arg(count(CarrierBulkStatus::failed))
          .arg(count(CarrierBulkStatus::skipped)));
  emit changed();
}

// Handles a request that failed as a whole, in one of three ways: an unknown outcome fails the
// rows and asks for a check, a failure meant for the rows is written on each, and any other puts
// the rows back as they were.
void CarrierBulkSend::applyRunFailure(const QList<int>& batch, const std::exception_ptr& failure, const RunFailure& read,
                                      RunPlan& plan) {
  log(QStringLiteral("Error calling sendMany service: ") + errorLogText(failure));
  globalFailure_ = read.line;
  plan.told = read.notice;
  // No clear answer: the carrier may hold any of the parcels.
  const bool unknown = isDispatchOutcomeUnknown(failure);
  // An answer that was not the carrier's (a 5xx, a gateway's page, a
  // redirect, an unreadable body) says so in the interface's words, never
  // in the HTTP layer's; a lost connection or a time-out keeps the
  // carrier's own line.
  if (unknown && dispatchAnsweredUnclearly(failure)) globalFailure_ = CarrierLine::wordedBy(dispatchOutcomeUnknownText);
  // Rows settled meanwhile (an edit, a single send) keep their result.
  for (const int index : batch) {
    const CarrierBulkStatus status = rows_.at(index).status;
    if (status != CarrierBulkStatus::validating && status != CarrierBulkStatus::sending) continue;
    if (unknown) {
      fail(index, RowFailure{CarrierLine::wordedBy(dispatchRowOutcomeUnknownText), std::nullopt});
      rows_[index].outcomeUnknown = true;
      ++plan.tally.unknown;
    } else if (read.rows) {
      fail(index, *read.rows);
      // Marks the text as shared by the run, so errorLines() lists it once and not for each row.
      rows_[index].failedWithRun = read.asWhole;
    } else {
      // A row that was being retried gets its former error back with its status. The `continue`
      // keeps it out of the failed count.
      rows_[index] = plan.before.value(index, rows_.at(index));
      continue;
    }
    ++plan.tally.failed;
  }
}

// Matches each row with the reply by order id, in a fixed order: created, failed, skipped, then no
// answer. The first match decides, so an order named both created and failed is treated as
// created.
void CarrierBulkSend::applyReply(const QList<int>& batch, const quelva::DeliveryBulkSendApiResult& reply, RunPlan& plan) {
  log(QStringLiteral("Results: %1 created, %2 failed, %3 skipped")
          .arg(reply.created.size())
          .arg(reply.failed.size())
          .arg(reply.skipped.size()));
  const CarrierBulkIndex created = carrierBulkIndexOf(reply.created);
  const CarrierBulkIndex failed = carrierBulkIndexOf(reply.failed);
  const CarrierBulkIndex skipped = carrierBulkIndexOf(reply.skipped);
  QHash<QString, quelva::UnrecordedParcel> unrecorded;
  for (const quelva::UnrecordedParcel& parcel : reply.unrecorded) unrecorded.insert(parcel.orderId, parcel);

  for (const int index : batch) {
    CarrierBulkRow& row = rows_[index];
    const QString id = row.order->id;
    if (const auto entry = created.constFind(id); entry != created.cend()) {
      // The parcel exists, whatever became of the row while the request
      // was out: an edited row that offered Send again would send it twice.
      if (row.status == CarrierBulkStatus::success || row.status == CarrierBulkStatus::skipped) continue;
      const std::optional<QString> tracking = createdTracking(**entry);
      // The carrier has the parcel but our record of it is lacking. The row becomes failed with
      // the parcel attached, so that a later run or single send records it and does not send it
      // again. It raises both the created and the unrecorded count.
      if (const auto parcel = unrecorded.constFind(id); parcel != unrecorded.cend()) {
        row.status = CarrierBulkStatus::failed;
        row.trackingNumber = tracking;
        row.failure = unrecordedLine(*parcel);
        row.fieldErrors.reset();
        row.unrecorded = *parcel;
        ++plan.tally.created;
        ++plan.tally.unrecorded;
        log(QStringLiteral("Order %1 created but not recorded: %2").arg(id, parcel->error));
        continue;
      }
      row.status = CarrierBulkStatus::success;
      row.trackingNumber = tracking;
      row.failure.reset();
      row.fieldErrors.reset();
      row.sentAlone = false;
      ++plan.tally.created;
      log(QStringLiteral("Order %1 sent successfully - tracking: %2").arg(id, carrierBulkOrNull(tracking)));
      continue;
    }
    // The other answers are for the copy that went out: a row edited since
    // keeps its edit.
    if (row.status != CarrierBulkStatus::sending) continue;
    if (const auto entry = failed.constFind(id); entry != failed.cend()) {
      RowFailure failure;
      try {
        failure = failedEntry(**entry);
      } catch (...) {
        // One unreadable row fails alone.
        failure = RowFailure{CarrierLine::asCame(quelva::kDeliverySendFailed), std::nullopt};
      }
      // The client library's generic line is Arabic; the row reads it in the
      // interface language.
      if (failure.message.text() == quelva::kDeliverySendFailed)
        failure.message = CarrierLine::wordedBy(
            [] { return LocaleSettings::instance().currentTranslations().ordersView().dialogs().bulk().sendFailed(); });
      log(QStringLiteral("Order %1 failed: %2").arg(id, failure.message.text()));
      // The dump is written only where the log is.
      if (lcApp().isInfoEnabled())
        log(QStringLiteral("Order %1 failed payload JSON: %2").arg(id, (*entry)->dumpString()));
      fail(index, std::move(failure));
      ++plan.tally.failed;
    } else if (const auto skip = skipped.constFind(id); skip != skipped.cend()) {
      row.status = CarrierBulkStatus::skipped;
      row.failure = skippedText(**skip);
      log(QStringLiteral("Order %1 skipped: %2").arg(id, row.failure->text()));
    } else if (!noReplyText().isEmpty()) {
      // Here silence counts as a failure, because this carrier has a text for it. Carriers without
      // one get the former row back in the branch below.
      fail(index, RowFailure{CarrierLine::wordedBy([this] { return noReplyText(); }), std::nullopt});
      ++plan.tally.failed;
      log(QStringLiteral("Order %1: no response received").arg(id));
    } else {
      // Left out of the reply: the row stays as it was.
      row = plan.before.value(index, row);
      log(QStringLiteral("Order %1: no response received").arg(id));
    }
  }
}

// Sends or records one row outside a run. It does not set processing_; the row's own status keeps
// it apart from a run, which takes neither sending nor finished rows. The conditions are tested
// after the wait, since the row may have changed during it.
QCoro::Task<void> CarrierBulkSend::sendSingle(int index) {
  co_await whenPrepared();
  if (index < 0 || index >= rows_.size() || !isPrepared()) co_return;
  const CarrierBulkStatus status = rows_.at(index).status;
  if (status != CarrierBulkStatus::pending && status != CarrierBulkStatus::failed) co_return;
  // Checked first, never sent again blindly.
  if (rows_.at(index).outcomeUnknown) co_return;
  const QString id = orderOf(index).id;
  const quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
  // The order is already on its way, perhaps from another window, so the row is left as it is.
  if (ledger.standing(id) == quelva::DispatchStanding::sending) co_return;
  // Another window, or a failed step of the journal, may ask for a check
  // since this row was shown.
  if (dispatchAsksFirst(id, carrier())) {
    rows_[index].status = CarrierBulkStatus::failed;
    rows_[index].outcomeUnknown = true;
    rows_[index].failure = CarrierLine::wordedBy([id] { return dispatchRowCheckFirstText(id); });
    emit changed();
    co_return;
  }
  log(QStringLiteral("Sending single order ") + id);
  // The ledger's parcel: another window may have left one since this row
  // was shown.
  std::optional<quelva::UnrecordedParcel> kept = rows_.at(index).unrecorded;
  if (!kept) kept = ledger.unrecorded(id);
  // With a kept parcel the checks are left out: the parcel exists, and an error in the order's
  // fields must not prevent its recording.
  if (!kept && checksRows()) {
    const LaravelValidationError::FieldErrors errors = validate(index);
    if (!errors.isEmpty()) {
      const QString first = errors.first().second.value(0);
      failChecks(index, errors);
      log(QStringLiteral("Validation failed for %1: %2").arg(id, first));
      emit changed();
      co_return;
    }
  }
  // Set before the request goes out, so that a run or a second click during the wait finds the row
  // taken.
  rows_[index].status = CarrierBulkStatus::sending;
  rows_[index].edited = false;
  rows_[index].failedWithRun = false;
  emit changed();

  const QPointer<CarrierBulkSend> self(this);
  std::optional<QString> tracking;
  std::exception_ptr failure;
  try {
    if (kept)
      tracking = co_await recordOne(index, *kept);
    else
      tracking = co_await sendOne(index);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  settleOne(index, tracking, failure, kept);
}

// Writes the result of one send or recording onto its row. `kept` is the parcel that was to be
// recorded, and is empty for a plain send. The caller must have made sure that the object still
// exists.
void CarrierBulkSend::settleOne(int index, const std::optional<QString>& tracking, const std::exception_ptr& failure,
                                const std::optional<quelva::UnrecordedParcel>& kept) {
  CarrierBulkRow& row = rows_[index];
  const QString id = row.order->id;
  if (!failure) {
    row.status = CarrierBulkStatus::success;
    // A recording may return no number; the one the row got when the parcel was created then
    // stays.
    row.trackingNumber = tracking ? tracking : row.trackingNumber;
    row.failure.reset();
    row.fieldErrors.reset();
    row.unrecorded.reset();
    row.sentAlone = true;
    log(QStringLiteral("Order %1 sent successfully - tracking: %2").arg(id, carrierBulkOrNull(row.trackingNumber)));
  } else {
    log(QStringLiteral("Error for %1: %2").arg(id, errorLogText(failure)));
    // Starts from the parcel that was to be recorded. A ParcelRecordingError brings the parcel of
    // this very attempt, which replaces it; any other exception leaves it in place.
    std::optional<quelva::UnrecordedParcel> parcel = kept;
    try {
      std::rethrow_exception(failure);
    } catch (const quelva::ParcelRecordingError& recording) {
      parcel = recording.parcel();
    } catch (...) {
    }
    // Tested before the unknown outcome. If the recording of a known parcel ends in a time-out,
    // the parcel still exists, so the row must keep offering the recording and not ask whether it
    // was sent.
    if (parcel) {
      row.status = CarrierBulkStatus::failed;
      row.failure = unrecordedLine(*parcel);
      row.fieldErrors.reset();
      row.unrecorded = parcel;
    } else if (isDispatchOutcomeUnknown(failure)) {
      fail(index, RowFailure{CarrierLine::wordedBy(dispatchRowOutcomeUnknownText), std::nullopt});
      row.outcomeUnknown = true;
    } else {
      const CarrierFailureRules rules = failureRules(FailureOf::single);
      CarrierFailure read = readCarrierFailure(failure, rules);
      RowFailure shown{carrierFailureLine(failure, rules), std::nullopt};
      if (!read.fields.isEmpty()) shown.fieldErrors = std::move(read.fields);
      fail(index, std::move(shown));
    }
  }
  emit changed();
}

// Puts failed rows back to pending and clears their errors; it sends nothing itself. Of three
// failed rows, one of them with an unrecorded parcel, two become pending.
void CarrierBulkSend::retryAllFailed() {
  log(QStringLiteral("Retrying all failed orders"));
  for (CarrierBulkRow& row : rows_) {
    // A parcel that exists stays failed until its recording is done, and a
    // send of unknown outcome until it is checked.
    if (row.status != CarrierBulkStatus::failed || row.unrecorded || row.outcomeUnknown) continue;
    row.status = CarrierBulkStatus::pending;
    row.trackingNumber.reset();
    row.failure.reset();
    row.fieldErrors.reset();
  }
  // A failure to build the requests stays said.
  if (!preparationFailed_) globalFailure_.reset();
  emit changed();
}

// Sets the flag that runBatch() reads between rows during its checks. A request that is already
// out is not called back by it, and its reply is still applied.
void CarrierBulkSend::cancel() {
  log(QStringLiteral("Cancelling operation"));
  cancelled_ = true;
  emit changed();
}

// Builds a failure that shows on the rows and not above them: `line` is not filled in, so the run
// leaves no general message of its own.
CarrierBulkSend::RunFailure CarrierBulkSend::rowsFailWith(const std::exception_ptr& error,
                                                          const CarrierFailureRules& rules) {
  const CarrierFailure read = readCarrierFailure(error, rules);
  RunFailure failure;
  RowFailure row{carrierFailureLine(error, rules), std::nullopt};
  if (!read.fields.isEmpty()) row.fieldErrors = read.fields;
  failure.rows = std::move(row);
  return failure;
}

CarrierBulkSend::RowFailure CarrierBulkSend::refusalEntry(const quelva::JsonObject& entry, const CarrierLine& fallback) {
  const std::optional<QString> told = carrierBulkReplyText(entry.value(QStringLiteral("message")));
  RowFailure failure{told ? CarrierLine::asCame(*told) : fallback, std::nullopt};
  const quelva::Json errors = entry.value(QStringLiteral("errors"));
  if (errors.isNull()) return failure;
  // The errors are wrapped with the message in the shape Laravel gives a validation reply, so that
  // the common reader can parse them: {"message": "Refused", "errors": {"phone": ["Invalid"]}}.
  quelva::Json shaped = quelva::Json::object();
  shaped.set(QStringLiteral("message"), failure.message.text());
  shaped.set(QStringLiteral("errors"), errors);
  try {
    const LaravelValidationError read = LaravelValidationError::fromJson(shaped);
    if (!read.errors().isEmpty()) failure.fieldErrors = read.errors();
  } catch (const std::exception&) {
    // An unreadable list names no field; the message stands.
  }
  return failure;
}

// Sends one row again and words the result. The order's id is copied first, because the object may
// be gone after the wait, and then the notice is empty. A row that still waits for its check is
// not sent; it remains failed, so its message comes back as an error.
QCoro::Task<DispatchBulkNotice> resendCarrierBulkRow(QPointer<CarrierBulkSend> send, int row) {
  if (!send || row < 0 || row >= send->rows().size()) co_return DispatchBulkNotice{};
  const QString orderId = send->rows().at(row).order->id;
  co_await send->sendSingle(row);
  if (!send) co_return DispatchBulkNotice{};
  const CarrierBulkRow& now = send->rows().at(row);
  const auto& texts = LocaleSettings::instance().currentTranslations().ordersView().dialogs().ecotrack();
  if (now.status == CarrierBulkStatus::success)
    co_return DispatchBulkNotice{DispatchBulkNotice::Kind::success, texts.orderResent(orderId)};
  if (now.status == CarrierBulkStatus::failed)
    co_return DispatchBulkNotice{DispatchBulkNotice::Kind::error, texts.resendFailed(now.errorMessage().value_or(QString()))};
  co_return DispatchBulkNotice{};
}

// Words for a summary measured against the whole selection. With ten sent and two refused of
// twelve, `partial` gets "10", "2" and "12", while `allSent` gets the total.
CarrierBulkSummaryWords carrierBulkSelectionWords(
    std::function<QString(const QString&)> allSent,
    std::function<QString(const QString&, const QString&, const QString&)> partial) {
  CarrierBulkSummaryWords words;
  words.allRowsCount = true;
  words.allSent = [allSent](const CarrierBulkOutcomes& counted) { return allSent(QString::number(counted.total)); };
  words.withRefusals = [partial](const CarrierBulkOutcomes& counted) {
    return partial(QString::number(counted.sent), QString::number(counted.refused), QString::number(counted.total));
  };
  return words;
}

// Words for a summary that names no total: ten sent and two refused give "10" and "2". A run with
// refusals is told as information here.
CarrierBulkSummaryWords carrierBulkCountWords(std::function<QString(const QString&)> allSent,
                                              std::function<QString(const QString&, const QString&)> withFailures) {
  CarrierBulkSummaryWords words;
  words.refusalsKind = DispatchBulkNotice::Kind::info;
  words.allSent = [allSent](const CarrierBulkOutcomes& counted) { return allSent(QString::number(counted.sent)); };
  words.withRefusals = [withFailures](const CarrierBulkOutcomes& counted) {
    return withFailures(QString::number(counted.sent), QString::number(counted.refused));
  };
  return words;
}

}  // namespace ravureda

#include "moc_carrier_bulk_send.cpp"
