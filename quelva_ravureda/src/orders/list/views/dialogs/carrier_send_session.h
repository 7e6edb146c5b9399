#pragma once
// What the single send panels of the carriers sent through the platform's
// carrier services share: the last refusal the form shows, and what the
// dispatch ledger knows of the order. The refusal is kept as a KeptRefusal:
// the platform's or the carrier's words as they came, ours (a send of
// unknown outcome, a parcel not recorded, the ledger's note, a check of the
// panel) as their wording, worded each time the form reads it, so that an
// open panel says it again in the language of the moment. A parcel the carrier
// created whose order update failed is never sent again: the next Save, in
// this panel or a later one, records that reply alone. A send that got no
// answer in time is not repeated either until the merchant has checked it
// (DispatchOutcome::checkFirst). So the carrier holds one parcel for the
// order whatever it answers and whatever the merchant does.

#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"

#include <qcorotask.h>

#include <QObject>
#include <QString>

#include <optional>

namespace ravureda {

enum class DispatchOutcome { sent, stayOpen, closeWithError, checkFirst };

// How a panel ends a Save: the success snack bar and close, stay open (the
// form shows the refusal; an error snack bar too when `snackText` is set),
// close with an error snack bar, or check first: the order's last send had
// no answer in time, and nothing was sent (checkUnknownDispatch).
struct DispatchSendResult {
  DispatchOutcome outcome = DispatchOutcome::stayOpen;
  QString snackText;
};

// What the send journal lets a Save to `carrier` (its word) do for an order
// before it posts: stop with `stop` (a send of it under way; or check first:
// one of unknown outcome, a parcel at another carrier, a damaged journal),
// or go on, recording `kept` instead of sending when this carrier's parcel
// exists already.
struct DispatchGate {
  std::optional<DispatchSendResult> stop;
  std::optional<quelva::UnrecordedParcel> kept;
};
// A panel whose send succeeded (`panelSent`) is on its way out: it sends
// nothing more, whatever is pressed while it goes.
[[nodiscard]] DispatchGate dispatchGateOf(const QString& orderId, const QString& carrier, bool panelSent = false);
// The snack bar text of a failed send of the carriers whose send ends in a
// snack bar whatever happened: `errorLabel` + ": " + the platform's
// validation messages joined by ", "; a refusal's messages one a line; the
// client's own message; else `unknownError` (the failure logged as
// "Unexpected error: "). A send of unknown outcome says so; a parcel created
// and not recorded gives its cause's text, then `notRecorded` on a line of
// its own.
[[nodiscard]] QString dispatchSnackTextOf(const std::exception_ptr& failure, const QString& errorLabel,
                                          const QString& unknownError, const QString& notRecorded);

// The texts of one carrier's send.
struct DispatchSendTexts {
  QString sent;
  QString unexpected;
  QString notRecorded;
};

class CarrierSendSession : public QObject {
  Q_OBJECT

 public:
  ~CarrierSendSession() override;

  [[nodiscard]] const quelva::Order& order() const { return order_; }
  // The refusal the form shows, worded now.
  [[nodiscard]] std::optional<LaravelValidationError> validationError() const { return refusal_.read(); }
  // A parcel created at the carrier and not yet recorded on the order.
  [[nodiscard]] bool hasUnrecordedParcel() const;

  // The form's note of what the dispatch ledger knows of the order when the
  // panel opens: the outcome of its last send unknown, or its parcel not yet
  // recorded. The note is kept as what the ledger knows, worded when read
  // until a refusal replaces it.
  void showDispatchStanding();

  // Save, once the fields passed their checks. A refusal whose body names
  // fields stays in the form and, for an HTTP refusal, in an error snack bar
  // of all its messages; a failure with nothing to show in the form closes
  // the panel with its message.
  QCoro::Task<DispatchSendResult> send();
  // The info snack bar a Save starts with; none when empty.
  [[nodiscard]] virtual QString sendingText() const { return {}; }
  // The refusal the form shows; an edit dialog opens with the last
  // attempt's and keeps it.
  void setValidationError(KeptRefusal refusal);

 signals:
  void changed();

 protected:
  CarrierSendSession(quelva::Order order, QObject* parent);

  // The carrier's word (as a dispatch's "service").
  [[nodiscard]] virtual QString carrier() const = 0;
  // A refusal of the request found before anything is sent or gated, with
  // its messages set in the form; none lets the send go on.
  [[nodiscard]] virtual std::optional<DispatchSendResult> refusedBeforeSend() { return std::nullopt; }
  // The carrier's send of the current request.
  virtual QCoro::Task<void> sendParcel() = 0;
  // The recording alone of a reply the carrier already gave.
  virtual QCoro::Task<void> recordKeptParcel(quelva::Json reply) = 0;
  // Read once the send has ended; an empty `sent` closes without a snack bar.
  [[nodiscard]] virtual DispatchSendTexts sendTexts() const = 0;
  // Whether a failure with nothing for the form keeps the panel open.
  [[nodiscard]] virtual bool staysOpenOnFailure() const { return false; }
  // How a failed send or recording ends the Save. By default a refusal that
  // names fields stays in the form, as does a failed recording (so that the
  // next Save records the kept reply) and a send of unknown outcome; other
  // failures close the panel, or keep it open (staysOpenOnFailure), with
  // their message.
  [[nodiscard]] virtual DispatchSendResult failureResult(const std::exception_ptr& failure,
                                                         const DispatchSendTexts& texts);

 private:
  quelva::Order order_;
  KeptRefusal refusal_;
  // The send succeeded (dispatchGateOf).
  bool sent_ = false;
};

// The latest-wins numbering of a panel's commune reads: each read takes a
// ticket, and only the newest ticket's result is applied.
class CarrierLoadTickets {
 public:
  [[nodiscard]] int take() { return ++latest_; }
  // The newest ticket, for a step that a later read must overtake.
  [[nodiscard]] int current() const { return latest_; }
  [[nodiscard]] bool isLatest(int ticket) const { return ticket == latest_; }

 private:
  int latest_ = 0;
};

}  // namespace ravureda
