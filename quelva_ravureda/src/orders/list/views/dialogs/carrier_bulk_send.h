#pragma once
// The one bulk send of every carrier: the rows with their six statuses, the
// carrier's checks of each row before a run, one sendMany of the rows a run
// takes, the single send of one row, the retry of the failed rows, the
// cancel, the replacement of a row's request, the counts and error lines a
// dialog shows and the message after a run. A row whose send had no answer
// in time is not sent again until it is checked; a row whose parcel exists
// but is not recorded is recorded, never sent again.
//
// The rows' requests are built after the send is made, a slice per turn of
// the event loop (turn_slices.h), so that the dialog shows its count at once
// at a thousand orders, its list waiting until they are built. Rule: every
// carrier builds its requests in buildRequest (and buildRequestFromPlatform
// where a row needs the platform), never in its constructor (Yalidine's come
// built, its communes matched before its dialog opens: takeBuiltRequests); until they are
// all built no run starts and no row is sent, edited or drawn with its
// request (canSend and canStartRun are false, paintedRows is empty), and a
// run or a row's send asked for meanwhile waits for them.
//
// A notifying QObject rather than a Bloc: a cancel, an edit and a single
// send must act while the run's request is in flight, which an event queue
// would hold back behind the run or let the run's result supersede.
//
// A carrier derives from it, keeps its requests beside the rows (one per
// row, same position) and gives its requests, its reply reading, its texts
// and its log name.
//
// Rule: a failure is kept as what failed (a CarrierLine: the carrier's own
// words as they came, or ours as their wording) and worded when shown, so
// that a dialog drawn again after a language switch words each row's failure
// and the line above the list in the new language. A row's failure, a skipped
// row's reason and the line above the list are set only as CarrierLines
// (fail, startSkipped, the run's failure), never as a text made when they
// came; a row's field messages likewise (CarrierFields: a failed check's are
// its checks read again when shown, failChecks).

#include "quelva/integrations/delivery/bulk_send_result.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_bulk_summary.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_failure.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_bulk_rows.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"

#include <qcorotask.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quelva {
class HttpClient;
}

namespace ravureda {

enum class CarrierBulkStatus { pending, validating, sending, success, failed, skipped };

struct CarrierBulkRow {
  std::shared_ptr<const quelva::Order> order;
  CarrierBulkStatus status = CarrierBulkStatus::pending;
  std::optional<QString> trackingNumber;
  // The failure of a failed row, the reason of a skipped one, worded when
  // shown.
  std::optional<CarrierLine> failure;
  // Its field messages, kept the same way: a failed check's are read again
  // from the checks when shown.
  std::optional<CarrierFields> fieldErrors;
  // Created at the carrier, but the order update failed: the row is failed
  // and its single send records this parcel instead of sending again.
  std::optional<quelva::UnrecordedParcel> unrecorded;
  // The row's last send had no answer in time: the row is failed, and
  // neither a run, a retry nor its single send posts it until the merchant
  // has checked it (applyCheck).
  bool outcomeUnknown = false;
  // The merchant saved the row's request since its last send.
  bool edited = false;
  // Sent by its own send, not by a run.
  bool sentAlone = false;
  // Failed with the refusal of its run's whole request: the error lines
  // hold that refusal once for all its rows.
  bool failedWithRun = false;

  // Its failure or reason in the current language.
  [[nodiscard]] std::optional<QString> errorMessage() const {
    return failure ? std::optional<QString>(failure->text()) : std::nullopt;
  }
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
      return row.errorMessage().value_or(status.failed());
    case CarrierBulkStatus::skipped:
      return skipLine == CarrierBulkSkipLine::reason ? row.errorMessage().value_or(status.skipped()) : status.skipped();
  }
  return {};
}

// A reply value as text, trimmed: a number is read as its digits, other
// kinds and an empty text as absent. Reply rows come from several carriers
// through the platform, and one odd value must not cost the other rows.
[[nodiscard]] std::optional<QString> carrierBulkReplyText(const quelva::Json& value);
// The order a reply row speaks of: its "reference", else its "externalId".
[[nodiscard]] std::optional<QString> carrierBulkReplyKey(const quelva::JsonObject& row);

// What one run did, for the message after it: the rows it sent (a parcel
// only recorded counts), those of them the carrier created (its recording
// failed or not) and those that failed, and every row's counts after it.
// Of the run's created ones, `unrecorded` are not recorded on their orders;
// of its failed ones, `unknown` had no clear answer; of the failed rows,
// `toCheckRows` are either (carrier_bulk_summary.h counts them apart).
struct CarrierBulkRunTally {
  int rows = 0;
  int packages = 0;
  int created = 0;
  int failed = 0;
  int sent = 0;
  int skipped = 0;
  int failedRows = 0;
  int unrecorded = 0;
  int unknown = 0;
  int toCheckRows = 0;
};

class CarrierBulkSend : public QObject {
  Q_OBJECT

 public:
  // A run's request, or a row's own send.
  enum class FailureOf { run, single };

  ~CarrierBulkSend() override;

  [[nodiscard]] const QList<CarrierBulkRow>& rows() const { return rows_; }
  [[nodiscard]] const quelva::Store& store() const { return store_; }
  // The platform client every request of the send goes through.
  [[nodiscard]] quelva::HttpClient& http() const { return http_; }
  [[nodiscard]] bool isProcessing() const { return processing_; }
  [[nodiscard]] bool isCancelled() const { return cancelled_; }
  // The line above the list, in the current language.
  [[nodiscard]] std::optional<QString> globalError() const {
    return globalFailure_ ? std::optional<QString>(globalFailure_->text()) : std::nullopt;
  }
  [[nodiscard]] int count(CarrierBulkStatus status) const;
  [[nodiscard]] int processedCount() const;
  [[nodiscard]] bool canSend() const { return isPrepared() && !processing_ && count(CarrierBulkStatus::pending) > 0; }
  // The rows' requests are being built; all built (a failure to build them
  // is neither: globalError says it and nothing can be sent).
  [[nodiscard]] bool isPreparing() const { return !isPrepared() && !preparationFailed_; }
  [[nodiscard]] bool isPrepared() const { return prepared_ == rows_.size(); }
  // Completes once the requests are built, or their building failed.
  QCoro::Task<void> whenPrepared();
  // The rows a Send takes (those it is sending included): pending ones,
  // failed ones too where a run sends them again, rows with a parcel to
  // record where a run records them.
  [[nodiscard]] int sendableCount() const;
  // A run may start: none is out, and none went past the carrier's check
  // of the whole selection where a dialog allows one run.
  [[nodiscard]] bool canStartRun() const { return isPrepared() && !processing_ && !runSpent_; }
  [[nodiscard]] bool runSpent() const { return runSpent_; }
  // Sent and skipped rows; failed rows.
  [[nodiscard]] int sentCount() const;
  [[nodiscard]] int failedCount() const { return count(CarrierBulkStatus::failed); }
  // Failed rows whose parcel may exist or exists unrecorded.
  [[nodiscard]] int toCheckCount() const;
  // "{orderId}: {text}" of each failed row in row order; a refusal of a
  // run's whole request once, without an order id.
  [[nodiscard]] QStringList errorLines() const;
  // -1 when no row has the order.
  [[nodiscard]] int rowOf(const QString& orderId) const;
  [[nodiscard]] bool hasRetryableOrders() const { return count(CarrierBulkStatus::failed) > 0; }
  // Processed rows over all rows; 0 without rows.
  [[nodiscard]] double progress() const;
  // The row's status line in the carrier's texts.
  [[nodiscard]] virtual QString statusMessage(const CarrierBulkRow& row) const = 0;
  // The carrier's word (as a dispatch's "service").
  [[nodiscard]] virtual QString carrier() const = 0;
  // The row as the shared painted list draws it; its request built.
  [[nodiscard]] DispatchBulkRow paintedRow(int row) const;
  // The given rows (all of them by default) as the list draws them; none
  // while the requests are being built.
  [[nodiscard]] QList<DispatchBulkRow> paintedRows(const std::optional<QList<int>>& rows = std::nullopt) const;
  // What the row's edit opens with: its failure and field messages when it
  // has field messages (`dataError` for a failure without text), else none;
  // kept as the row's line and fields, worded when the edit reads it.
  [[nodiscard]] KeptRefusal refusalOf(int row, CarrierWording dataError) const;

  // One request for every pending row that passes the checks.
  QCoro::Task<void> sendAll();
  // A dialog's Send: the carrier's check of the whole selection (its
  // failure is the message and nothing is sent), the parcels to record
  // where a run records them, then one run; completes with the message for
  // the orders screen, also when the dialog closed meanwhile.
  QCoro::Task<DispatchBulkNotice> sendOrders();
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
  // The requests are all built, or their building failed.
  void prepared();

 protected:
  CarrierBulkSend(const QList<quelva::Order>& orders, quelva::Store store, QString logName, quelva::HttpClient& http,
                  QObject* parent = nullptr);

  // Builds the request of `row` from its order, beside those of the rows
  // before it (rows come in order, each once). False when the row needs the
  // platform: buildRequestFromPlatform(row) builds it then, and a failure
  // there (thrown) stops the building with its text as the error line.
  virtual bool buildRequest(int row) = 0;
  virtual QCoro::Task<void> buildRequestFromPlatform(int row);
  // The requests came built with the rows, before the send was made:
  // nothing is left to build.
  void takeBuiltRequests();

  // The carrier's checks of one row's request, in their order; empty when
  // it passes. A carrier without checks keeps the default.
  [[nodiscard]] virtual LaravelValidationError::FieldErrors validate(int row) const;
  [[nodiscard]] virtual bool checksRows() const { return true; }
  // The carrier's check of the whole selection before a run: the message
  // that stops it; none lets it go. A carrier whose check stops nothing
  // allows one run past it in a dialog.
  [[nodiscard]] virtual std::optional<QString> selectionCheck() const { return std::nullopt; }
  [[nodiscard]] virtual bool oneRunPastCheck() const { return false; }
  // A run sends the failed rows again (not those waiting for a check or a
  // recording), and records the parcels that exist unrecorded.
  [[nodiscard]] virtual bool runRetriesFailed() const { return false; }
  [[nodiscard]] virtual bool runRecordsKept() const { return false; }
  // The order's total at the end of its card's title line; none shows nothing.
  [[nodiscard]] virtual std::optional<QString> rowTotal(const CarrierBulkRow& row) const {
    (void)row;
    return std::nullopt;
  }
  // A pending row's line on its card; none shows nothing.
  [[nodiscard]] virtual std::optional<QString> pendingLine(const CarrierBulkRow& row) const;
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
    CarrierLine message;
    std::optional<LaravelValidationError::FieldErrors> fieldErrors;
  };
  [[nodiscard]] virtual RowFailure failedEntry(const quelva::JsonObject& entry) const;
  // A row the reply skipped: its "message", else its "reason", else the
  // carrier's reason, and " - " and its tracking when it has one.
  [[nodiscard]] virtual CarrierLine skippedText(const quelva::JsonObject& entry) const;
  [[nodiscard]] virtual QString skippedReason() const { return {}; }
  // A row of the run the reply left out; empty: the row stays as it was.
  [[nodiscard]] virtual QString noReplyText() const { return {}; }
  // A row's words for a parcel made at this carrier and not recorded on
  // its order, where the carrier has words of its own (Yalidine names the
  // parcel's tracking); none: the dialogs' shared words, which name the
  // carrier (dispatchRowUnrecordedText, the one place a bulk row words it).
  [[nodiscard]] virtual std::optional<QString> ownUnrecordedText(const quelva::UnrecordedParcel& parcel) const {
    (void)parcel;
    return std::nullopt;
  }
  // How the carrier's failures read: a run's request (the line above the
  // list, which every row of the run shows too, save a failure none of the
  // rules read: the rows then show the rules' `unexpected` where they have
  // one) and a row's own send.
  [[nodiscard]] virtual CarrierFailureRules failureRules(FailureOf failure) const = 0;

  // How a run whose request failed leaves its rows and what it says. Read
  // without the send: the dialog may have closed while the request was out.
  struct RunFailure {
    // The line above the list; none: no line.
    std::optional<CarrierLine> line;
    // Every row of the run fails with it; none: the rows stay as they were.
    std::optional<RowFailure> rows;
    // The refusal of the whole request: the error lines hold it once.
    bool asWhole = false;
    // The message after the run instead of the one the counts give.
    std::optional<DispatchBulkNotice> notice;
  };
  using RunFailureReader = std::function<RunFailure(const std::exception_ptr&)>;
  // By default the rules of a run (failureRules): their line above the
  // list, every row failed with it (with `unexpected` for a failure none of
  // the rules read, where they have one).
  [[nodiscard]] virtual RunFailureReader runFailureReader() const;
  // What the carrier says after a run, summed up by carrierBulkSummary;
  // none (no allSent) by default. Read without the send, as above.
  [[nodiscard]] virtual CarrierBulkSummaryWords summaryWords() const { return {}; }
  // A run ended with the send still open, just before it is drawn again.
  virtual void runEnded(const CarrierBulkRunTally& run) { (void)run; }

  // A run whose rows each fail with the failure as the rules read it, field
  // messages included, and no line above the list.
  [[nodiscard]] static RunFailure rowsFailWith(const std::exception_ptr& failure, const CarrierFailureRules& rules);
  // A failed reply row of the shape {"message", "errors": {field:
  // [messages]}}: its message (`fallback` without one) and its field
  // messages; an unreadable "errors" gives none.
  [[nodiscard]] static RowFailure refusalEntry(const quelva::JsonObject& entry, const CarrierLine& fallback);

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
    readAddress(row);
    if (resetRow(row)) rows_[row].edited = true;
    emit changed();
  }
  // The same where the request of `row` changed without the merchant: the
  // row's card is drawn again, nothing else changes; all rows' without a
  // row.
  void addressChanged(std::optional<int> row = std::nullopt);
  // The orders of the given rows, in their order.
  [[nodiscard]] QList<quelva::Order> ordersOf(const QList<int>& rows) const;
  void log(const QString& message) const;
  [[nodiscard]] const quelva::Order& orderOf(int row) const { return *rows_.at(row).order; }
  // A row that starts skipped, with the wording of its reason.
  void startSkipped(int row, CarrierWording reason = {});
  // The rows as the send journal knows their orders: to be checked first (of
  // unknown outcome, with a parcel at another carrier, or on a damaged
  // journal), or with a parcel of this carrier to record. Called once the
  // carrier's texts can be read.
  void startFromLedger();

 private:
  [[nodiscard]] bool takesRequest(int row, const QString& logLine) const;
  // The card's address of the row, read from its request once it is built
  // or replaced (a read converts the whole request: not once a row at each
  // drawing of a thousand).
  void readAddress(int row);
  // Builds the requests a slice per turn, from the turn after the send was
  // made (its carrier is whole by then, and the dialog shown).
  static QCoro::Task<void> prepare(QPointer<CarrierBulkSend> self);
  struct RunPlan;
  void applyReply(const QList<int>& batch, const quelva::DeliveryBulkSendApiResult& reply, RunPlan& plan);
  void applyRunFailure(const QList<int>& batch, const std::exception_ptr& failure, const RunFailure& read,
                       RunPlan& plan);
  void fail(int row, RowFailure failure);
  // The row fails the carrier's checks: its first message, worded again by
  // the checks when shown.
  void failChecks(int row, const LaravelValidationError::FieldErrors& errors);
  // A parcel made at this carrier and not recorded on its order, in the
  // words of ownUnrecordedText or the dialogs' shared ones.
  [[nodiscard]] CarrierLine unrecordedLine(const quelva::UnrecordedParcel& parcel) const;
  // Records the kept parcels of the rows a run takes, one after another.
  QCoro::Task<void> recordKept(std::shared_ptr<RunPlan> plan);
  QCoro::Task<void> runBatch(std::shared_ptr<RunPlan> plan);
  // A row's own send or recording came back: sent, or failed as it reads.
  void settleOne(int row, const std::optional<QString>& tracking, const std::exception_ptr& failure,
                 const std::optional<quelva::UnrecordedParcel>& kept);

  QList<CarrierBulkRow> rows_;
  quelva::Store store_;
  quelva::HttpClient& http_;
  QString logName_;
  bool processing_ = false;
  bool cancelled_ = false;
  bool runSpent_ = false;
  std::optional<CarrierLine> globalFailure_;
  // Rows whose request is built, from the first, and their cards' addresses.
  qsizetype prepared_ = 0;
  QList<DispatchBulkAddress> addresses_;
  bool preparationFailed_ = false;
};

// A row's own send (a parcel to record is recorded), then "Order … resent
// successfully" or "Resend failed: …" for the orders screen.
QCoro::Task<DispatchBulkNotice> resendCarrierBulkRow(QPointer<CarrierBulkSend> send, int row);

// The words of a dialog that counts all its rows: `allSent` (all rows) when
// every row is sent, else `partial` (sent, refused, all rows) as an error.
[[nodiscard]] CarrierBulkSummaryWords carrierBulkSelectionWords(
    std::function<QString(const QString& rows)> allSent,
    std::function<QString(const QString& sent, const QString& refused, const QString& rows)> partial);

// The words of a dialog that counts its rows: nothing when no row is sent
// or refused, `withFailures` (sent, refused) when some were refused, else
// `allSent` (sent).
[[nodiscard]] CarrierBulkSummaryWords carrierBulkCountWords(
    std::function<QString(const QString& sent)> allSent,
    std::function<QString(const QString& sent, const QString& refused)> withFailures);

}  // namespace ravureda
