#pragma once
// What the single send panels of the carriers sent through the platform's
// carrier services share: the server's last refusal as the form shows it,
// and the parcel the carrier created whose order update failed. A kept
// parcel is never sent again: the next Save records that reply alone, so
// the carrier holds one parcel for the order whatever the merchant does.

#include "quelva/integrations/delivery/delivery_service.h"
#include "quelva/orders/order.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"

#include <qcorotask.h>

#include <QObject>
#include <QString>

#include <optional>

namespace ravureda {

enum class DispatchOutcome { sent, stayOpen, closeWithError };

// How a panel ends a Save: the success snack bar and close, stay open (the
// form shows the refusal; an error snack bar too when `snackText` is set),
// or close with an error snack bar.
struct DispatchSendResult {
  DispatchOutcome outcome = DispatchOutcome::stayOpen;
  QString snackText;
};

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
  [[nodiscard]] const std::optional<LaravelValidationError>& validationError() const { return validationError_; }
  [[nodiscard]] bool hasUnrecordedParcel() const { return unrecorded_.has_value(); }

  // Save, once the fields passed their checks. A refusal whose body names
  // fields stays in the form and, for an HTTP refusal, in an error snack bar
  // of all its messages; a failure with nothing to show in the form closes
  // the panel with its message.
  QCoro::Task<DispatchSendResult> send();
  // The info snack bar a Save starts with; none when empty.
  [[nodiscard]] virtual QString sendingText() const { return {}; }
  // The refusal the form shows; an edit dialog opens with the last
  // attempt's and keeps it.
  void setValidationError(std::optional<LaravelValidationError> error);

 signals:
  void changed();

 protected:
  CarrierSendSession(quelva::Order order, QObject* parent);

  // The carrier's send of the current request.
  virtual QCoro::Task<void> sendParcel() = 0;
  // The recording alone of a reply the carrier already gave.
  virtual QCoro::Task<void> recordKeptParcel(quelva::Json reply) = 0;
  // Read once the send has ended; an empty `sent` closes without a snack bar.
  [[nodiscard]] virtual DispatchSendTexts sendTexts() const = 0;
  // Whether a failure with nothing for the form keeps the panel open.
  [[nodiscard]] virtual bool staysOpenOnFailure() const { return false; }

 private:
  quelva::Order order_;
  std::optional<LaravelValidationError> validationError_;
  std::optional<quelva::UnrecordedParcel> unrecorded_;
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
