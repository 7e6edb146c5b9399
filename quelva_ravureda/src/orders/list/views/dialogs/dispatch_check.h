#pragma once
// The merchant's check of an order that the send journal does not let send
// without a question: its last carrier send had no clear answer (the
// carrier may hold a parcel that the order does not show), its parcel at
// another carrier is not recorded yet, or the journal is damaged. The send
// panels, the bulk dialogs and the orders list's direct sends offer it
// instead of sending such an order again.

#include <qcorotask.h>

#include <QPointer>
#include <QString>

#include <exception>
#include <optional>

class QWidget;

namespace ravureda {

enum class DispatchCheck {
  // A fresh read of the order shows its dispatch: it was sent.
  sent,
  // Nothing shows it and the merchant, having checked at the carrier, asked
  // to send it again: the dispatch ledger lets it be sent.
  sendAgain,
  // Still unknown: the read failed, or the merchant did not confirm.
  keep,
};

// Reads the order again; shows "already sent" when it shows the dispatch,
// else asks over `context` whether to send it again (with the warning that
// a parcel at the carrier would then be doubled, in the words of what the
// journal knows). A failed read is told in an error snack bar. Nothing is
// shown once `context` is gone.
QCoro::Task<DispatchCheck> checkUnknownDispatch(QPointer<QWidget> context, QString orderId);

// Whether the journal's entry of the order is at another carrier than
// `carrier` (the carrier's word): its parcel is recorded only there.
[[nodiscard]] bool dispatchIsElsewhere(const QString& orderId, const QString& carrier);
// Whether a send of the order to `carrier` must ask first: an unknown
// outcome, a parcel at another carrier, or a damaged journal.
[[nodiscard]] bool dispatchAsksFirst(const QString& orderId, const QString& carrier);
// The carrier's name as the merchant reads it, from its word.
[[nodiscard]] QString carrierDisplayName(const QString& carrier);
// What a panel or a bulk row says of an order that must be checked first.
[[nodiscard]] QString dispatchCheckFirstText(const QString& orderId);
[[nodiscard]] QString dispatchRowCheckFirstText(const QString& orderId);
// What a bulk row of a send to `carrier` (its word) says of a parcel made
// there and not recorded on its order: the carrier's own words `own` where
// it has them, else the dialogs' shared words naming the carrier. Every
// bulk dialog's row words it here.
[[nodiscard]] QString dispatchRowUnrecordedText(const QString& carrier, const std::optional<QString>& own);
// What a carrier's send panel or dialog says as it opens of what the
// journal knows of the order's send: that it must be checked first, or
// that its parcel at this carrier is still to record (`notRecorded`, the
// carrier's own words; none where the platform records the parcel within
// the send); none when the journal knows nothing of it. Every panel and
// single-send dialog opens with it.
[[nodiscard]] std::optional<QString> dispatchStandingText(const QString& orderId, const QString& carrier,
                                                          const std::optional<QString>& notRecorded);
// The text of a send's failure that the journal tells: an unknown outcome,
// or a send it held back (DispatchBlockedError); none for any other.
[[nodiscard]] std::optional<QString> dispatchFailureText(const std::exception_ptr& failure);
// The text of the damaged journal, told once.
[[nodiscard]] QString dispatchJournalDamagedText();

// Whether a send's failure leaves its outcome unknown (no answer in time
// after it went out whole).
[[nodiscard]] bool isDispatchOutcomeUnknown(const std::exception_ptr& failure);

// Whether a send of unknown outcome got an answer that was not the
// carrier's (a status or a body it does not give), as against none at all.
[[nodiscard]] bool dispatchAnsweredUnclearly(const std::exception_ptr& failure);

// The text of a send that went out whole and got no answer in time.
[[nodiscard]] QString dispatchOutcomeUnknownText();
// The same as a bulk row's status line.
[[nodiscard]] QString dispatchRowOutcomeUnknownText();
// The text of a Save of an order whose send is still under way.
[[nodiscard]] QString dispatchUnderWayText();

}  // namespace ravureda
