#pragma once
// The Procolis send: no form, since the platform builds the parcel from the
// order itself; the outcome is told in a snack bar.

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"

#include <qcorotask.h>

class QWidget;

namespace ravureda {

// The snack bar text of a failed Procolis send: the platform's validation
// messages, the refusal's messages one a line, the client's message, else
// "Unknown error" (logged).
[[nodiscard]] QString procolisFailureText(const std::exception_ptr& failure);

// Never fails; the snack bars show over `context` while it exists.
QCoro::Task<void> showSendToProcolisDialog(QWidget* context, quelva::Order order, quelva::Store store);

}  // namespace ravureda
