#pragma once
// The Yalidine bulk-send dialog: the selected orders prepared with their
// default parcels, sent in one request, corrected one by one in the parcel
// edit dialog and sent again. The dialog draws its session
// (yalidine_bulk_session.h); snack bars go to the orders screen.

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"

#include <qcorotask.h>

#include <QList>
#include <QPointer>
#include <QWidget>

namespace quelva {
class HttpClient;
}

namespace ravureda {

class FormDialog;

// Prepares the rows, then opens the dialog over `context` and completes:
// the dialog, or none when it does not open (no orders, no Yalidine
// integration, or a preparation that failed: a snack bar says which). The
// preparation and the sends go through the platform client `http`.
QCoro::Task<QPointer<FormDialog>> openBulkSendToYalidineDialog(QWidget* context, QList<quelva::Order> orders,
                                                               quelva::Store store, quelva::HttpClient& http);

// The same, completing when the dialog has closed (at once when it did not
// open): what the orders screen awaits before it clears its selection.
QCoro::Task<void> showBulkSendToYalidineDialog(QWidget* context, QList<quelva::Order> orders, quelva::Store store,
                                               quelva::HttpClient& http);

}  // namespace ravureda
