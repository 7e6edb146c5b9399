#pragma once
// The Procolis send: no form, since the platform builds the parcel from the
// order itself; the outcome is told in a snack bar.

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"

#include <qcorotask.h>

class QWidget;

namespace quelva {
class HttpClient;
}

namespace ravureda {

// A parcel Procolis created whose recording failed is recorded by the next
// send of the order instead of being sent again; a send of unknown outcome
// is checked first. Never fails; the snack bars show over `context` while it exists.
// Sends through the platform client `http`.
QCoro::Task<void> showSendToProcolisDialog(QWidget* context, quelva::Order order, quelva::Store store,
                                           quelva::HttpClient& http);

}  // namespace ravureda
