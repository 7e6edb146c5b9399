#pragma once
// The bulk send of the carriers whose dialogs show a status per row
// (Ecotrack, ZR Express, Maystro): the rows with their six statuses, the
// counters, one sendMany of the pending rows per run, the single send of one
// row, the retry, the cancel and the replacement of a row's request. A row
// whose send had no answer in time is not sent again until it is checked.
//
// A notifying QObject rather than a Bloc: a cancel, an edit and a single
// send must act while the run's request is in flight, which an event queue
// would hold back behind the run or let the run's result supersede.
//
// A carrier derives from it, keeps its requests beside the rows (one per
// row, same position) and gives its checks, requests and texts.

#include "quelva/integrations/delivery/bulk_send_result.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_failure.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_session.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"

#include <qcorotask.h>

#include <QList>
#include <QObject>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace ravureda {

enum class CarrierBulkStatus { pending, validating, sending, success, failed, skipped };

struct CarrierBulkRow {
  std::shared_ptr<const quelva::Order> order;
  CarrierBulkStatus status = CarrierBulkStatus::pending;
  std::optional<QString> trackingNumber;
  // The failure of a failed row, the reason of a skipped one.
  std::optional<QString> errorMessage;
  std::optional<LaravelValidationError::FieldErrors> fieldErrors;
  // Created at the carrier, but the order update failed: the row is failed
  // and its single send records this parcel instead of sending again.
  std::optional<quelva::UnrecordedParcel> unrecorded;
  // The row's last send had no answer in time: the row is failed, and
  // neither a run, a retry nor its single send posts it until the merchant
  // has checked it (applyCheck).
  bool outcomeUnknown = false;

  [[nodiscard]] bool processed() const {
    return status == CarrierBulkStatus::success || status == CarrierBulkStatus::failed ||
           status == CarrierBulkStatus::skipped;
  }
};

// What a skipped row's status line says: the carrier's one line for every
// skipped row, or the reason the row was given (that line without one).
enum class CarrierBulkSkipLine { generic, reason };

// A row's status line from a carrier's group of status texts (pending,
// validating, sending, sentWithTracking, failed, skipped); `sent` is the line
// of a row sent without a tracking number.
template <typename StatusTexts>
[[nodiscard]] QString carrierBulkStatusLine(const CarrierBulkRow& row, const StatusTexts& status, const QString& sent,
                                            CarrierBulkSkipLine skipLine) {
  switch (row.status) {
    case CarrierBulkStatus::pending:
      return status.pending();
    case CarrierBulkStatus::validating:
      return status.validating();
    case CarrierBulkStatus::sending:
      return status.sending();
    case CarrierBulkStatus::success:
      return row.trackingNumber ? status.sentWithTracking(*row.trackingNumber) : sent;
    case CarrierBulkStatus::failed:
      return row.errorMessage.value_or(status.failed());
    case CarrierBulkStatus::skipped:
      return skipLine == CarrierBulkSkipLine::reason ? row.errorMessage.value_or(status.skipped()) : status.skipped();
  }
  return {};
}

// A reply value as text, trimmed: a number is read as its digits, other
// kinds and an empty text as absent. Reply rows come from several carriers
// through the platform, and one odd value must not cost the other rows.
[[nodiscard]] std::optional<QString> carrierBulkReplyText(const quelva::Json& value);
// The order a reply row speaks of: its "reference", else its "externalId".
[[nodiscard]] std::optional<QString> carrierBulkReplyKey(const quelva::JsonObject& row);

class CarrierBulkSend : public QObject {
  Q_OBJECT

 public:
  // A run's request, or a row's own send.
  enum class FailureOf { run, single };

  ~CarrierBulkSend() override;

  [[nodiscard]] const QList<CarrierBulkRow>& rows() const { return rows_; }
  [[nodiscard]] const quelva::Store& store() const { return store_; }
  [[nodiscard]] bool isProcessing() const { return processing_; }
  [[nodiscard]] bool isCancelled() const { return cancelled_; }
  [[nodiscard]] const std::optional<QString>& globalError() const { return globalError_; }
  [[nodiscard]] int count(CarrierBulkStatus status) const;
  [[nodiscard]] int processedCount() const;
  [[nodiscard]] bool canSend() const { return !processing_ && count(CarrierBulkStatus::pending) > 0; }
  [[nodiscard]] bool hasRetryableOrders() const { return count(CarrierBulkStatus::failed) > 0; }
  // Processed rows over all rows; 0 without rows.
  [[nodiscard]] double progress() const;
  // The row's status line in the carrier's texts.
  [[nodiscard]] virtual QString statusMessage(const CarrierBulkRow& row) const = 0;
  // The row as the shared painted list draws it.
  [[nodiscard]] DispatchBulkRow paintedRow(int row) const;
  // What the row's edit opens with: its failure and field messages when it
  // has field messages (`dataError` for a failure without text), else none.
  [[nodiscard]] std::optional<LaravelValidationError> refusalOf(int row, const QString& dataError) const;

  // One request for every pending row that passes the checks.
  QCoro::Task<void> sendAll();
  // A pending or failed row alone; a row whose parcel exists but is not
  // recorded is recorded, not sent again.
  QCoro::Task<void> sendSingle(int row);
  void retryAllFailed();
  // Stops a run before its next check; a request in flight is not stopped.
  void cancel();
  // The merchant checked a row whose send had no answer: found sent, it is
  // sent; to be sent again, it is pending; kept, nothing changes.
  void applyCheck(int row, DispatchCheck check);

 signals:
  void changed();

 protected:
  CarrierBulkSend(const QList<quelva::Order>& orders, quelva::Store store, QString logName, QObject* parent = nullptr);

  // The carrier's checks of one row's request, in their order; empty when
  // it passes. A carrier without checks keeps the default.
  [[nodiscard]] virtual LaravelValidationError::FieldErrors validate(int row) const;
  [[nodiscard]] virtual bool checksRows() const { return true; }
  // What the row's card shows of its request.
  [[nodiscard]] virtual DispatchBulkAddress addressOf(int row) const = 0;
  // Sends the given rows' requests in one request.
  virtual QCoro::Task<quelva::DeliveryBulkSendApiResult> sendMany(QList<int> rows) = 0;
  // Sends one row's request; completes with its tracking.
  virtual QCoro::Task<std::optional<QString>> sendOne(int row) = 0;
  // Records a parcel created but not recorded; completes with its tracking.
  virtual QCoro::Task<std::optional<QString>> recordOne(int row, quelva::UnrecordedParcel parcel) = 0;

  // What the reply says of a row.
  [[nodiscard]] virtual std::optional<QString> createdTracking(const quelva::JsonObject& entry) const;
  struct RowFailure {
    QString message;
    std::optional<LaravelValidationError::FieldErrors> fieldErrors;
  };
  [[nodiscard]] virtual RowFailure failedEntry(const quelva::JsonObject& entry) const;
  [[nodiscard]] virtual QString skippedText(const quelva::JsonObject& entry) const = 0;
  [[nodiscard]] virtual QString noReplyText() const = 0;
  [[nodiscard]] virtual QString unrecordedText() const = 0;
  // How the carrier's failures read: a run's request (the line above the
  // list, which every row of the run shows too, save a failure none of the
  // rules read: the rows then show the rules' `unexpected` where they have
  // one) and a row's own send.
  [[nodiscard]] virtual CarrierFailureRules failureRules(FailureOf failure) const = 0;

  // The row's request was replaced: back to pending, unless it is settled.
  // False when nothing changed.
  bool resetRow(int row);
  // The edit dialog saved: the row takes `request` (in `requests`, the
  // carrier's requests beside the rows) and is pending again, unless it is
  // settled; `logLine` and the order id go to the log.
  template <typename Request>
  void replaceRequest(QList<Request>& requests, int row, Request request, const QString& logLine) {
    if (!takesRequest(row, logLine)) return;
    requests[row] = std::move(request);
    resetRow(row);
    emit changed();
  }
  // The orders of the given rows, in their order.
  [[nodiscard]] QList<quelva::Order> ordersOf(const QList<int>& rows) const;
  void log(const QString& message) const;
  [[nodiscard]] const quelva::Order& orderOf(int row) const { return *rows_.at(row).order; }
  // A row that starts skipped.
  void startSkipped(int row, QString reason);
  // The rows as the dispatch ledger knows their orders: of unknown outcome,
  // or with a parcel to record. Called once the carrier's texts can be read.
  void startFromLedger();

 private:
  [[nodiscard]] bool takesRequest(int row, const QString& logLine) const;
  void applyReply(const QList<int>& batch, const quelva::DeliveryBulkSendApiResult& reply);
  void fail(int row, RowFailure failure);

  QList<CarrierBulkRow> rows_;
  quelva::Store store_;
  QString logName_;
  bool processing_ = false;
  bool cancelled_ = false;
  std::optional<QString> globalError_;
};

}  // namespace ravureda
