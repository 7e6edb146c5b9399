#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_session.h"

#include "quelva/core/http_error.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_send_session.h"

#include <QPointer>

namespace ravureda {

CarrierSendSession::CarrierSendSession(quelva::Order order, QObject* parent)
    : QObject(parent), order_(std::move(order)) {}

CarrierSendSession::~CarrierSendSession() = default;

void CarrierSendSession::setValidationError(std::optional<LaravelValidationError> error) {
  validationError_ = std::move(error);
  emit changed();
}

QCoro::Task<DispatchSendResult> CarrierSendSession::send() {
  const QPointer<CarrierSendSession> self(this);
  std::exception_ptr failure;
  try {
    if (unrecorded_) {
      // The parcel exists at the carrier: record it, never send it again.
      const quelva::Json reply = unrecorded_->reply;
      co_await recordKeptParcel(reply);
    } else {
      co_await sendParcel();
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return DispatchSendResult{DispatchOutcome::closeWithError, {}};
  const DispatchSendTexts texts = sendTexts();
  if (!failure) {
    unrecorded_.reset();
    co_return DispatchSendResult{DispatchOutcome::sent, texts.sent};
  }
  QString snack;
  try {
    std::rethrow_exception(failure);
  } catch (const quelva::ParcelRecordingError& recording) {
    unrecorded_ = recording.parcel();
  } catch (const quelva::HttpError& refused) {
    if (const std::optional<LaravelValidationError> read = LaravelValidationError::fromRequestError(refused))
      snack = read->allMessages().join(u'\n');
  } catch (...) {
  }
  const DispatchFailure shown = dispatchFailureOf(failure, texts.unexpected, texts.notRecorded);
  // A failed recording stays in the form whatever its cause, so that the
  // kept reply is recorded by the next Save.
  if (shown.formError) {
    setValidationError(shown.formError);
    co_return DispatchSendResult{DispatchOutcome::stayOpen, snack};
  }
  const DispatchOutcome outcome = staysOpenOnFailure() ? DispatchOutcome::stayOpen : DispatchOutcome::closeWithError;
  co_return DispatchSendResult{outcome, shown.snackText};
}

}  // namespace ravureda

#include "moc_carrier_send_session.cpp"
