#pragma once
// The carrier dispatch dialogs that capture_screen can open over the
// settled route (--dialog NAME:ORDER_ID[,...]), as the orders screen opens
// them for those orders and the route's store.

#include "quelva/orders/order.h"
#include "quelva/stores/store.h"

#include <qcorotask.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace capture_dialogs {

// The names --dialog accepts.
[[nodiscard]] QStringList dispatchDialogNames();

// Opens the dialog `name` over `context`; fails with the reason when it
// cannot open (an unknown name, no order, a store without the carrier).
QCoro::Task<void> openDispatchDialog(QWidget* context, QString name, QList<quelva::Order> orders, quelva::Store store);

}  // namespace capture_dialogs
