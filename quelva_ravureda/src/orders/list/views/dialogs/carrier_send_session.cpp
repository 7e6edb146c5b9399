/*
 * Decides whether a Save may send, runs the send or the recording, and turns its end into an
 * outcome for the panel. send() asks the carrier's own check first, then dispatchGateOf, and only
 * then calls sendParcel or recordKeptParcel. Failures go to failureResult, which either keeps a
 * refusal for the form or returns text for a snack bar. Refusals are stored as functions that word
 * themselves on reading, so they follow both the ledger and the language.
 */
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_send_session.h"

#include "quelva/core/http_error.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/integrations/delivery/dispatch_ledger.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/carrier_failure.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/dispatch_check.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/yalidine_send_session.h"

#include <QDebug>
#include <QPointer>

namespace ravureda {

// At most one of `stop` and `kept` is set; with neither, the send goes on. The order matters:
// dispatchAsksFirst has to come before the ledger's standing, because an unrecorded parcel that
// needs a check must not reach `kept` and be recorded as this carrier's.
DispatchGate dispatchGateOf(const QString& orderId, const QString& carrier, bool panelSent) {
  const quelva::DispatchLedger& ledger = quelva::DispatchLedger::current();
  DispatchGate gate;
  if (panelSent) {
    gate.stop = DispatchSendResult{DispatchOutcome::stayOpen, {}};
    return gate;
  }
  if (dispatchAsksFirst(orderId, carrier)) {
    gate.stop = DispatchSendResult{DispatchOutcome::checkFirst, {}};
    return gate;
  }
  switch (ledger.standing(orderId)) {
    case quelva::DispatchStanding::sending:
      gate.stop = DispatchSendResult{DispatchOutcome::stayOpen, dispatchUnderWayText()};
      break;
    case quelva::DispatchStanding::outcomeUnknown:
      gate.stop = DispatchSendResult{DispatchOutcome::checkFirst, {}};
      break;
    case quelva::DispatchStanding::unrecorded:
      gate.kept = ledger.unrecorded(orderId);
      break;
    case quelva::DispatchStanding::clear:
      break;
  }
  return gate;
}

// `failure` must hold an exception, as rethrowing a null one is undefined. A recording failure
// calls this again on its cause: a validation refusal with messages A and B gives "label: A, B",
// then `notRecorded` on the next line.
QString dispatchSnackTextOf(const std::exception_ptr& failure, const QString& errorLabel, const QString& unknownError,
                            const QString& notRecorded) {
  if (isDispatchOutcomeUnknown(failure)) return dispatchOutcomeUnknownText();
  try {
    std::rethrow_exception(failure);
  } catch (const quelva::ParcelRecordingError& recording) {
    // The parcel exists at the carrier; the cause is what the merchant can
    // act on, and the next send records it.
    const QString cause = recording.cause()
                              ? dispatchSnackTextOf(recording.cause(), errorLabel, unknownError, notRecorded)
                              : unknownError;
    return cause + u'\n' + notRecorded;
  } catch (const quelva::QuelvaValidationException& refused) {
    return errorLabel + QStringLiteral(": ") + refused.messages().join(QStringLiteral(", "));
  } catch (const quelva::HttpError& refused) {
    if (const std::optional<LaravelValidationError> read = LaravelValidationError::fromRequestError(refused))
      return read->allMessages().join(u'\n');
    const QString message = refused.message().value_or(QString());
    return message.isEmpty() ? unknownError : message;
  } catch (...) {
  }
  // Reached only by failures that none of the typed handlers returned for, so ordinary refusals
  // are not logged here.
  qDebug().noquote() << QStringLiteral("Unexpected error: ") + errorLogText(failure);
  return unknownError;
}

CarrierSendSession::CarrierSendSession(quelva::Order order, QObject* parent)
    : QObject(parent), order_(std::move(order)) {}

CarrierSendSession::~CarrierSendSession() = default;

bool CarrierSendSession::hasUnrecordedParcel() const {
  return quelva::DispatchLedger::current().standing(order_.id) == quelva::DispatchStanding::unrecorded &&
         !dispatchIsElsewhere(order_.id, carrier());
}

void CarrierSendSession::showDispatchStanding() {
  // With nothing to note, return before setValidationError, which would replace the current
  // refusal and emit changed().
  if (!dispatchStandingText(order_.id, carrier(), sendTexts().notRecorded)) return;
  setValidationError(KeptRefusal::wordedBy([this]() -> std::optional<LaravelValidationError> {
    const std::optional<QString> standing = dispatchStandingText(order_.id, carrier(), sendTexts().notRecorded);
    // The ledger is asked again on each reading, so the note disappears once the order's standing
    // is settled. The wording captures `this`, so a copy of the refusal must not be read after the
    // session is gone.
    if (!standing) return std::nullopt;
    return LaravelValidationError(*standing, {});
  }));
}

void CarrierSendSession::setValidationError(KeptRefusal refusal) {
  // Stored before the signal, so that a slot reading validationError() gets the new refusal.
  refusal_ = std::move(refusal);
  emit changed();
}

QCoro::Task<DispatchSendResult> CarrierSendSession::send() {
  if (const std::optional<DispatchSendResult> refused = refusedBeforeSend()) {
    const DispatchSendResult stopped = *refused;
    co_return stopped;
  }
  const DispatchGate gate = dispatchGateOf(order_.id, carrier(), sent_);
  if (gate.stop) {
    const DispatchSendResult stopped = *gate.stop;
    co_return stopped;
  }
  // The panel owns the session and may close during the wait. The handler below only stores the
  // failure, so one test of `self` covers both endings before a member is touched.
  const QPointer<CarrierSendSession> self(this);
  std::exception_ptr failure;
  try {
    if (gate.kept) {
      // The parcel exists at the carrier: record it, never send it again.
      const quelva::Json reply = gate.kept->reply;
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
    // Set after a recording as well as after a send. Another press while the panel closes then
    // meets the gate's silent stayOpen.
    sent_ = true;
    const DispatchSendResult sent{DispatchOutcome::sent, texts.sent};
    co_return sent;
  }
  // Rethrown only to sort it by type. If the gate no longer stops, say because the other panel's
  // send has ended meanwhile, the blocked error goes on to failureResult like any other.
  try {
    std::rethrow_exception(failure);
  } catch (const quelva::DispatchBlockedError&) {
    // Another panel began a send of the order meanwhile.
    const DispatchGate now = dispatchGateOf(order_.id, carrier());
    if (now.stop) {
      const DispatchSendResult stopped = *now.stop;
      co_return stopped;
    }
  } catch (...) {
  }
  const DispatchSendResult failed = failureResult(failure, texts);
  co_return failed;
}

DispatchSendResult CarrierSendSession::failureResult(const std::exception_ptr& failure, const DispatchSendTexts& texts) {
  if (isDispatchOutcomeUnknown(failure)) {
    // The fields keep the messages of the last refusal.
    setValidationError(KeptRefusal::wordedBy([last = refusal_]() -> std::optional<LaravelValidationError> {
      // `last` is a copy because refusal_ is being replaced by this very wording. Only its field
      // errors are carried over; the main text becomes the unknown-outcome one, also when such
      // failures follow each other.
      const std::optional<LaravelValidationError> before = last.read();
      return LaravelValidationError(dispatchOutcomeUnknownText(),
                                    before ? before->errors() : LaravelValidationError::FieldErrors{});
    }));
    return DispatchSendResult{DispatchOutcome::stayOpen, {}};
  }
  // Filled only when an HTTP refusal reads as a validation error. For a failed recording it stays
  // empty, so the form alone reports it and endDispatchSave shows no snack bar.
  QString snack;
  try {
    std::rethrow_exception(failure);
  } catch (const quelva::ParcelRecordingError&) {
  } catch (const quelva::HttpError& refused) {
    if (const std::optional<LaravelValidationError> read = LaravelValidationError::fromRequestError(refused))
      snack = read->allMessages().join(u'\n');
  } catch (...) {
  }
  const CarrierFailure shown = readCarrierFailure(failure, carrierSendFailureRules(texts.unexpected, texts.notRecorded));
  // A failed recording stays in the form whatever its cause, so that the
  // kept reply is recorded by the next Save.
  if (shown.correctable) {
    // Read again, quietly, in the tables of each moment the form reads it.
    setValidationError(KeptRefusal::wordedBy([this, failure]() -> std::optional<LaravelValidationError> {
      // The texts are fetched anew on each reading, since `texts` holds the wording of the moment
      // the send failed.
      const DispatchSendTexts now = sendTexts();
      return rereadCarrierFailure(failure, carrierSendFailureRules(now.unexpected, now.notRecorded)).asError();
    }));
    return DispatchSendResult{DispatchOutcome::stayOpen, snack};
  }
  // Nothing was set in the form on this path, so the failure's text travels in the result for the
  // snack bar, whether the panel closes or stays.
  const DispatchOutcome outcome = staysOpenOnFailure() ? DispatchOutcome::stayOpen : DispatchOutcome::closeWithError;
  return DispatchSendResult{outcome, shown.text};
}

}  // namespace ravureda

#include "moc_carrier_send_session.cpp"
