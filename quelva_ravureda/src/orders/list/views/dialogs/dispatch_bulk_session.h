#pragma once
// The carrier-neutral half of the bulk-send dialogs: one row per selected
// order, the run over every row in one request, and the counts and error
// lines the dialog shows. A carrier's holder derives from
// DispatchBulkSession, keeps its own requests beside the rows (one per row,
// same position) and sends them; the rows, the run and the dialog's painted
// list (dispatch_bulk_rows.h) are the same for every carrier.

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_failure.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"

#include <qcorotask.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace ravureda {

// What a row's card shows of the carrier's request.
struct DispatchBulkAddress {
  QString stateName;  // empty or "unknown" when the request has none
  QString cityName;
  bool stopDesk = false;
  bool operator==(const DispatchBulkAddress&) const = default;
};

struct DispatchBulkRow {
  // Shared, never replaced: rows are copied on every change of their
  // result, and an order record is large.
  std::shared_ptr<const quelva::Order> order;
  DispatchBulkAddress address;
  // Set when the row's last send failed: the one test of a failed row.
  std::optional<LaravelValidationError> validationError;
  std::optional<QString> statusMessage;
  bool isSuccess = false;
  bool isSending = false;
  // A sent row's tracking, which its card offers to copy; none without.
  std::optional<QString> tracking;
  // The row's last send had no answer in time: it failed, and its button
  // checks the order instead of editing and resending it.
  bool checkFirst = false;

  [[nodiscard]] bool failed() const { return validationError.has_value(); }
  [[nodiscard]] bool hasState() const;
  [[nodiscard]] bool hasCity() const;
};

// The badge of an order: its "displayId" when set, else its id, cut to four
// characters.
[[nodiscard]] QString dispatchBulkBadge(const quelva::Order& order);

// The lines that stop a run: the orders missing a state, then those missing
// a city; none when every row has both.
[[nodiscard]] std::optional<QString> dispatchBulkMissingAddress(const QList<DispatchBulkRow>& rows);

// How a failed bulk or single send reads on a row: the platform's validation
// messages, a refused request's body (else the client's message, else
// "Network error"), or the failure's text.
[[nodiscard]] CarrierFailureRules dispatchBulkFailureRules();

// A preparation that could not build the request of one order: the rows of
// the others are dropped with it, and the merchant reads which order stopped
// it and why.
class DispatchPreparationError : public std::runtime_error {
 public:
  DispatchPreparationError(QString orderId, std::exception_ptr cause);
  [[nodiscard]] const QString& orderId() const noexcept { return orderId_; }
  [[nodiscard]] const std::exception_ptr& cause() const noexcept { return cause_; }

 private:
  QString orderId_;
  std::exception_ptr cause_;
};

// "{orderId}: {text}" for a DispatchPreparationError, the failure's text
// for anything else.
[[nodiscard]] QString dispatchPreparationFailureText(const std::exception_ptr& error);

// A snack bar for the orders screen after an operation of the dialog.
struct DispatchBulkNotice {
  enum class Kind { none, info, success, error };
  Kind kind = Kind::none;
  QString text;
};

struct DispatchBulkState {
  QList<DispatchBulkRow> rows;
  bool isSending = false;
  // A run went past the address check: no further run in this opening.
  bool ranPastCheck = false;
  int sent = 0;
  int failed = 0;
  // "{orderId}: {text}", in the order the failures came.
  QStringList errorLines;
};

class DispatchBulkSession : public QObject {
  Q_OBJECT

 public:
  ~DispatchBulkSession() override;

  [[nodiscard]] const DispatchBulkState& state() const { return state_; }
  [[nodiscard]] const quelva::Store& store() const { return store_; }
  [[nodiscard]] bool forceFreeShipping() const { return forceFreeShipping_; }
  // -1 when no row has the order.
  [[nodiscard]] int rowOf(const QString& orderId) const;
  [[nodiscard]] bool canStartRun() const { return !state_.isSending && !state_.ranPastCheck; }

  // "Start sending": one run over every row, unless a run is under way or
  // one went past the address check (nothing then). Rows without a state or
  // city stop it before anything changes. Rows whose order the dispatch
  // ledger holds (a send of unknown outcome, a parcel to record, a send
  // under way) are left out of it.
  QCoro::Task<DispatchBulkNotice> sendOrders();
  // The merchant checked a row whose send had no answer: found sent, the
  // row is sent; to be sent again, it waits for a run or its resend; kept,
  // nothing changes.
  void applyCheck(int row, DispatchCheck check);

 signals:
  // Any change of the state; the dialog draws it again.
  void changed();

 protected:
  DispatchBulkSession(QList<DispatchBulkRow> rows, quelva::Store store, bool forceFreeShipping,
                      QObject* parent = nullptr);

  // What the carrier's bulk reply says of each order, by order id; an order
  // in none of them was missing from the reply.
  struct RunOutcome {
    QHash<QString, QString> created;  // the row's status ("Sent - {tracking}")
    QHash<QString, QString> failed;   // the failure text
    // Created at the carrier, but the order update failed: the text says so
    // and the row's resend records the parcel only.
    QHash<QString, QString> unrecorded;
    // Refused with the carrier's field messages; applied after `created`,
    // so an order named in both ends failed.
    QHash<QString, LaravelValidationError> refused;
  };
  // Sends every row's request in one request; a failure marks every row.
  virtual QCoro::Task<RunOutcome> sendAll() = 0;
  [[nodiscard]] virtual QString runResultText(int sent, int failed) const = 0;
  [[nodiscard]] virtual QString allSentText(int count) const = 0;
  [[nodiscard]] virtual QString missingFromReplyText() const = 0;
  // Whether a run stops at rows without a state or city; a run past that
  // check is then the opening's only one.
  [[nodiscard]] virtual bool checksAddresses() const { return true; }
  // Whether a run sends the row; the others keep what they show.
  [[nodiscard]] virtual bool runTakes(const DispatchBulkRow& row) const {
    (void)row;
    return true;
  }
  // Whether a row of the run that the reply left out fails; otherwise it
  // is back to not sent yet.
  [[nodiscard]] virtual bool failsRowsMissingFromReply() const { return true; }
  // A run whose request failed: every row of the run fails with it, and the
  // notice follows from the counts (none here). A carrier may do otherwise
  // and give its own notice.
  virtual std::optional<DispatchBulkNotice> applyRunFailure(const std::exception_ptr& failure);
  // Every row of the run fails with `error`, and the error lines hold its
  // message once, without an order id.
  void failRunAsWhole(const LaravelValidationError& error);

  // Changes made by the carrier's holder, each followed by changed().
  // The re-matching: the row's state stays.
  void setAddress(int row, DispatchBulkAddress address);
  // The edit dialog saved: "Data updated but not yet sent".
  void markEdited(int row, DispatchBulkAddress address);
  void markResending(int row, DispatchBulkAddress address);
  void markResent(int row, QString status);
  void markResendFailed(int row, LaravelValidationError error);

 private:
  void applyOutcome(const RunOutcome& outcome);
  void failRun(const LaravelValidationError& error);
  void failRow(int row, const LaravelValidationError& error);
  void removeErrorLines(const QString& orderId);
  void recount();

  DispatchBulkState state_;
  quelva::Store store_;
  bool forceFreeShipping_ = false;
};

}  // namespace ravureda
