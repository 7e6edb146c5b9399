#pragma once
// The merchant's check of an order whose last carrier send had no answer in
// time (its outcome is unknown: the carrier may hold a parcel that the order
// does not show). The send panels and the bulk dialogs offer it instead of
// sending such an order again.

#include <qcorotask.h>

#include <QPointer>
#include <QString>

#include <exception>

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
// a parcel at the carrier would then be doubled). A failed read is told in
// an error snack bar. Nothing is shown once `context` is gone.
QCoro::Task<DispatchCheck> checkUnknownDispatch(QPointer<QWidget> context, QString orderId);

// Whether a send's failure leaves its outcome unknown (no answer in time
// after it went out whole).
[[nodiscard]] bool isDispatchOutcomeUnknown(const std::exception_ptr& failure);

// The text of a send that went out whole and got no answer in time.
[[nodiscard]] QString dispatchOutcomeUnknownText();
// The same as a bulk row's status line.
[[nodiscard]] QString dispatchRowOutcomeUnknownText();
// The text of a Save of an order whose send is still under way.
[[nodiscard]] QString dispatchUnderWayText();

}  // namespace ravureda
