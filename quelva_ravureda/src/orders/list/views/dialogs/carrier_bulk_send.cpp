#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_send.h"

#include "quelva/integrations/delivery/delivery_errors.h"
#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "timing/clock.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>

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
  for (const quelva::JsonObject& entry : entries)
    if (const std::optional<QString> key = carrierBulkReplyKey(entry)) index.insert(*key, &entry);
  return index;
}

QString carrierBulkOrNull(const std::optional<QString>& text) { return text.value_or(QStringLiteral("null")); }

}  // namespace

std::optional<QString> carrierBulkReplyText(const quelva::Json& value) {
  QString text;
  if (value.isString())
    text = value.toString().trimmed();
  else if (value.isNumber())
    text = value.dumpString();
  if (text.isEmpty()) return std::nullopt;
  return text;
}

std::optional<QString> carrierBulkReplyKey(const quelva::JsonObject& row) {
  if (std::optional<QString> reference = carrierBulkReplyText(row.value(QStringLiteral("reference")))) return reference;
  return carrierBulkReplyText(row.value(QStringLiteral("externalId")));
}

CarrierBulkSend::CarrierBulkSend(const QList<quelva::Order>& orders, quelva::Store store, QString logName,
                                 QObject* parent)
    : QObject(parent), store_(std::move(store)), logName_(std::move(logName)) {
  rows_.reserve(orders.size());
  for (const quelva::Order& order : orders) {
    CarrierBulkRow row;
    row.order = std::make_shared<const quelva::Order>(order);
    rows_.append(std::move(row));
  }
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

double CarrierBulkSend::progress() const {
  if (rows_.isEmpty()) return 0;
  return static_cast<double>(processedCount()) / static_cast<double>(rows_.size());
}

DispatchBulkRow CarrierBulkSend::paintedRow(int index) const {
  const CarrierBulkRow& row = rows_.at(index);
  DispatchBulkRow painted;
  painted.order = row.order;
  painted.address = addressOf(index);
  painted.isSending = row.status == CarrierBulkStatus::validating || row.status == CarrierBulkStatus::sending;
  // A skipped row was sent before: it reads as sent.
  painted.isSuccess = row.status == CarrierBulkStatus::success || row.status == CarrierBulkStatus::skipped;
  if (row.status != CarrierBulkStatus::pending) painted.statusMessage = statusMessage(row);
  if (row.status == CarrierBulkStatus::success) painted.tracking = row.trackingNumber;
  if (row.status == CarrierBulkStatus::failed)
    painted.validationError = LaravelValidationError(statusMessage(row), row.fieldErrors.value_or(LaravelValidationError::FieldErrors{}));
  painted.checkFirst = row.status == CarrierBulkStatus::failed && row.outcomeUnknown;
  return painted;
}

std::optional<LaravelValidationError> CarrierBulkSend::refusalOf(int index, const QString& dataError) const {
  const CarrierBulkRow& row = rows_.at(index);
  if (!row.fieldErrors || row.fieldErrors->isEmpty()) return std::nullopt;
  return LaravelValidationError(row.errorMessage.value_or(dataError), *row.fieldErrors);
}

LaravelValidationError::FieldErrors CarrierBulkSend::validate(int) const { return {}; }

std::optional<QString> CarrierBulkSend::createdTracking(const quelva::JsonObject& entry) const {
  return carrierBulkReplyText(entry.value(QStringLiteral("tracking")));
}

CarrierBulkSend::RowFailure CarrierBulkSend::failedEntry(const quelva::JsonObject& entry) const {
  const quelva::DeliveryBulkFailedItem item = quelva::deliveryBulkFailedItemFromMap(entry);
  RowFailure failure{quelva::deliveryBulkFailedUserMessage(item), std::nullopt};
  LaravelValidationError::FieldErrors fields;
  if (item.fieldErrors) {
    for (auto it = item.fieldErrors->cbegin(); it != item.fieldErrors->cend(); ++it) fields.append({it.key(), it.value()});
  } else {
    // Else what the carrier's details list: {"errors": {field: [messages]}}.
    const quelva::Json details = entry.value(QStringLiteral("details"));
    const quelva::Json errors = details.isObject() ? details.value(QStringLiteral("errors")) : quelva::Json();
    if (errors.isObject()) {
      for (const QString& key : errors.keys()) {
        const quelva::Json messages = errors.value(key);
        QStringList texts;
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
  qCInfo(lcApp).noquote() << QStringLiteral("[%1] %2: %3").arg(at, logName_, message);
}

void CarrierBulkSend::startSkipped(int index, QString reason) {
  rows_[index].status = CarrierBulkStatus::skipped;
  rows_[index].errorMessage = std::move(reason);
}

void CarrierBulkSend::startFromLedger() {
  const quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
  for (CarrierBulkRow& row : rows_) {
    if (row.status != CarrierBulkStatus::pending) continue;
    const QString& id = row.order->id;
    if (ledger.standing(id) == quelva::DispatchStanding::outcomeUnknown) {
      row.status = CarrierBulkStatus::failed;
      row.outcomeUnknown = true;
      row.errorMessage = dispatchRowOutcomeUnknownText();
    } else if (const std::optional<quelva::UnrecordedParcel> kept = ledger.unrecorded(id)) {
      row.status = CarrierBulkStatus::failed;
      row.errorMessage = unrecordedText();
      row.unrecorded = kept;
    }
  }
}

void CarrierBulkSend::applyCheck(int index, DispatchCheck check) {
  if (index < 0 || index >= rows_.size() || check == DispatchCheck::keep) return;
  CarrierBulkRow& row = rows_[index];
  if (!row.outcomeUnknown) return;
  row.outcomeUnknown = false;
  row.errorMessage.reset();
  row.fieldErrors.reset();
  row.status = check == DispatchCheck::sent ? CarrierBulkStatus::success : CarrierBulkStatus::pending;
  log(QStringLiteral("Order %1 checked: %2")
          .arg(row.order->id, check == DispatchCheck::sent ? QStringLiteral("sent") : QStringLiteral("to send again")));
  emit changed();
}

bool CarrierBulkSend::takesRequest(int index, const QString& logLine) const {
  if (index < 0 || index >= rows_.size()) return false;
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

bool CarrierBulkSend::resetRow(int index) {
  if (index < 0 || index >= rows_.size()) return false;
  CarrierBulkRow& row = rows_[index];
  if (row.status == CarrierBulkStatus::success || row.status == CarrierBulkStatus::skipped) return false;
  // A row of unknown outcome waits for its check whatever is edited.
  if (row.outcomeUnknown) return false;
  row.status = CarrierBulkStatus::pending;
  row.trackingNumber.reset();
  row.errorMessage.reset();
  row.fieldErrors.reset();
  return true;
}

void CarrierBulkSend::fail(int index, RowFailure failure) {
  CarrierBulkRow& row = rows_[index];
  row.status = CarrierBulkStatus::failed;
  row.errorMessage = std::move(failure.message);
  row.fieldErrors = std::move(failure.fieldErrors);
}

QCoro::Task<void> CarrierBulkSend::sendAll() {
  if (processing_) {
    log(QStringLiteral("Already processing, ignoring sendAll request"));
    co_return;
  }
  QList<int> batch;
  const quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
  // An order under way in another window waits for it.
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_.at(i).status == CarrierBulkStatus::pending && ledger.maySend(rows_.at(i).order->id)) batch << i;
  if (batch.isEmpty()) {
    log(QStringLiteral("No pending orders to send"));
    co_return;
  }
  log(QStringLiteral("Starting bulk send for %1 orders").arg(batch.size()));
  processing_ = true;
  cancelled_ = false;
  globalError_.reset();

  // The checks run without a pause, so nothing is drawn between rows: one
  // redraw after them, not two per row (with 2,000 rows that was seconds).
  QList<int> accepted;
  for (const int index : std::as_const(batch)) {
    if (cancelled_) {
      log(QStringLiteral("Operation cancelled"));
      break;
    }
    if (checksRows()) {
      rows_[index].status = CarrierBulkStatus::validating;
      const LaravelValidationError::FieldErrors errors = validate(index);
      if (!errors.isEmpty()) {
        const QString first = errors.first().second.value(0);
        fail(index, RowFailure{first, errors});
        log(QStringLiteral("Validation failed for %1: %2").arg(orderOf(index).id, first));
        continue;
      }
    }
    rows_[index].status = CarrierBulkStatus::sending;
    accepted << index;
  }
  emit changed();

  const QPointer<CarrierBulkSend> self(this);
  if (accepted.isEmpty()) {
    log(QStringLiteral("No valid orders to send after validation"));
  } else {
    quelva::DeliveryBulkSendApiResult reply;
    std::exception_ptr failure;
    try {
      reply = co_await sendMany(accepted);
    } catch (...) {
      failure = std::current_exception();
    }
    // A closed dialog drops its rows; the service has recorded the parcels.
    if (!self) co_return;
    if (failure) {
      log(QStringLiteral("Error calling sendMany service: ") + errorLogText(failure));
      const CarrierFailureRules rules = failureRules(FailureOf::run);
      const CarrierFailure run = readCarrierFailure(failure, rules);
      globalError_ = run.text;
      const QString rowText = run.unexpected && !rules.unexpected.isEmpty() ? rules.unexpected : run.text;
      // No answer in time: the carrier may hold any of the parcels.
      const bool unknown = isDispatchOutcomeUnknown(failure);
      // Rows settled meanwhile (an edit, a single send) keep their result.
      for (const int index : std::as_const(accepted)) {
        const CarrierBulkStatus status = rows_.at(index).status;
        if (status != CarrierBulkStatus::validating && status != CarrierBulkStatus::sending) continue;
        fail(index, RowFailure{unknown ? dispatchRowOutcomeUnknownText() : rowText, std::nullopt});
        rows_[index].outcomeUnknown = unknown;
      }
    } else {
      applyReply(accepted, reply);
    }
  }
  processing_ = false;
  log(QStringLiteral("Bulk send completed. Success: %1, Failed: %2, Skipped: %3")
          .arg(count(CarrierBulkStatus::success))
          .arg(count(CarrierBulkStatus::failed))
          .arg(count(CarrierBulkStatus::skipped)));
  emit changed();
}

void CarrierBulkSend::applyReply(const QList<int>& batch, const quelva::DeliveryBulkSendApiResult& reply) {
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
      if (const auto parcel = unrecorded.constFind(id); parcel != unrecorded.cend()) {
        row.status = CarrierBulkStatus::failed;
        row.trackingNumber = tracking;
        row.errorMessage = unrecordedText();
        row.fieldErrors.reset();
        row.unrecorded = *parcel;
        log(QStringLiteral("Order %1 created but not recorded: %2").arg(id, parcel->error));
        continue;
      }
      row.status = CarrierBulkStatus::success;
      row.trackingNumber = tracking;
      row.errorMessage.reset();
      row.fieldErrors.reset();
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
        failure = RowFailure{quelva::kDeliverySendFailed, std::nullopt};
      }
      // The client library's generic line is Arabic; the row reads it in the
      // interface language.
      if (failure.message == quelva::kDeliverySendFailed)
        failure.message = LocaleSettings::instance().currentTranslations().ordersView().dialogs().bulk().sendFailed();
      log(QStringLiteral("Order %1 failed: %2").arg(id, failure.message));
      // The dump is written only where the log is.
      if (lcApp().isInfoEnabled())
        log(QStringLiteral("Order %1 failed payload JSON: %2").arg(id, (*entry)->dumpString()));
      fail(index, std::move(failure));
    } else if (const auto skip = skipped.constFind(id); skip != skipped.cend()) {
      row.status = CarrierBulkStatus::skipped;
      row.errorMessage = skippedText(**skip);
      log(QStringLiteral("Order %1 skipped: %2").arg(id, *row.errorMessage));
    } else {
      fail(index, RowFailure{noReplyText(), std::nullopt});
      log(QStringLiteral("Order %1: no response received").arg(id));
    }
  }
}

QCoro::Task<void> CarrierBulkSend::sendSingle(int index) {
  if (index < 0 || index >= rows_.size()) co_return;
  const CarrierBulkStatus status = rows_.at(index).status;
  if (status != CarrierBulkStatus::pending && status != CarrierBulkStatus::failed) co_return;
  // Checked first, never sent again blindly.
  if (rows_.at(index).outcomeUnknown) co_return;
  const QString id = orderOf(index).id;
  const quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
  if (ledger.standing(id) == quelva::DispatchStanding::sending) co_return;
  log(QStringLiteral("Sending single order ") + id);
  // The ledger's parcel: another window may have left one since this row
  // was shown.
  std::optional<quelva::UnrecordedParcel> kept = rows_.at(index).unrecorded;
  if (!kept) kept = ledger.unrecorded(id);
  if (!kept && checksRows()) {
    const LaravelValidationError::FieldErrors errors = validate(index);
    if (!errors.isEmpty()) {
      const QString first = errors.first().second.value(0);
      fail(index, RowFailure{first, errors});
      log(QStringLiteral("Validation failed for %1: %2").arg(id, first));
      emit changed();
      co_return;
    }
  }
  rows_[index].status = CarrierBulkStatus::sending;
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
  CarrierBulkRow& row = rows_[index];
  if (!failure) {
    row.status = CarrierBulkStatus::success;
    row.trackingNumber = tracking ? tracking : row.trackingNumber;
    row.errorMessage.reset();
    row.fieldErrors.reset();
    row.unrecorded.reset();
    log(QStringLiteral("Order %1 sent successfully - tracking: %2").arg(id, carrierBulkOrNull(row.trackingNumber)));
  } else {
    log(QStringLiteral("Error for %1: %2").arg(id, errorLogText(failure)));
    std::optional<quelva::UnrecordedParcel> parcel = kept;
    try {
      std::rethrow_exception(failure);
    } catch (const quelva::ParcelRecordingError& recording) {
      parcel = recording.parcel();
    } catch (...) {
    }
    if (parcel) {
      row.status = CarrierBulkStatus::failed;
      row.errorMessage = unrecordedText();
      row.fieldErrors.reset();
      row.unrecorded = parcel;
    } else if (isDispatchOutcomeUnknown(failure)) {
      fail(index, RowFailure{dispatchRowOutcomeUnknownText(), std::nullopt});
      row.outcomeUnknown = true;
    } else {
      CarrierFailure read = readCarrierFailure(failure, failureRules(FailureOf::single));
      RowFailure shown{std::move(read.text), std::nullopt};
      if (!read.fields.isEmpty()) shown.fieldErrors = std::move(read.fields);
      fail(index, std::move(shown));
    }
  }
  emit changed();
}

void CarrierBulkSend::retryAllFailed() {
  log(QStringLiteral("Retrying all failed orders"));
  for (CarrierBulkRow& row : rows_) {
    // A parcel that exists stays failed until its recording is done, and a
    // send of unknown outcome until it is checked.
    if (row.status != CarrierBulkStatus::failed || row.unrecorded || row.outcomeUnknown) continue;
    row.status = CarrierBulkStatus::pending;
    row.trackingNumber.reset();
    row.errorMessage.reset();
    row.fieldErrors.reset();
  }
  globalError_.reset();
  emit changed();
}

void CarrierBulkSend::cancel() {
  log(QStringLiteral("Cancelling operation"));
  cancelled_ = true;
  emit changed();
}

}  // namespace ravureda

#include "moc_carrier_bulk_send.cpp"
