#pragma once
// Orders sent to Ecomanager through the platform's store-scoped endpoint,
// one order (the edit form as its dialog) or many in one request; the store's
// own Ecomanager settings play no part. The reply names each order under
// "successes" or "failures".

#include "quelva/core/json.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/ecomanager_edit_form.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"

#include <qcorotask.h>

#include <QList>
#include <QPair>
#include <QStringList>

class QWidget;

namespace quelva {
class HttpClient;
}

namespace ravureda {

// {"orderId", "payload"} per order, in order.
[[nodiscard]] quelva::Json ecomanagerSendBody(QList<QPair<QString, quelva::Json>> orders);

struct EcomanagerReply {
  QStringList successes;  // order ids
  // Order id and its refusal ("Failed to send order" without a message),
  // field keys taken back to payload keys.
  QList<QPair<QString, LaravelValidationError>> failures;
};
// The object elements of "results"."successes" and "failures"; absent
// lists are empty. A "results" that is no object, or a list that is no
// list, fails with a type error.
[[nodiscard]] EcomanagerReply readEcomanagerReply(const quelva::Json& reply);

// The platform's refusal of a whole request with its field keys taken back
// to payload keys; none when the failure carries no readable refusal.
[[nodiscard]] std::optional<LaravelValidationError> ecomanagerRefusalOf(const std::exception_ptr& failure);

// Posts `body`, the packages of the orders `orderIds`, to the store's send
// endpoint as a carrier send (quelva::postCarrierSend) through the platform
// client `http`; the reply's body.
QCoro::Task<quelva::Json> postEcomanagerOrders(QString storeId, quelva::Json body, QStringList orderIds,
                                               quelva::HttpClient& http);

// The single send step: the form's order sent for `orderId`; the refusal
// goes to the form through `sync` and to a snack bar over `screen` while it
// exists. True when the order was accepted.
QCoro::Task<bool> sendEcomanagerOrder(QPointer<QWidget> screen, QString storeId, QString orderId, EcomanagerOrder order,
                                      std::function<void(KeptRefusal)> sync,
                                      quelva::HttpClient& http);

// The edit form over `context`, prefilled with the order's default package,
// sending on "Send" through the platform client `http`; completes when it
// has closed.
QCoro::Task<void> showSendToEcomanagerDialog(QWidget* context, quelva::Order order, quelva::Store store,
                                             quelva::HttpClient& http);
// The same, giving the form as soon as it is open.
FormDialog* openSendToEcomanagerDialog(QWidget* context, const quelva::Order& order, const quelva::Store& store,
                                       quelva::HttpClient& http);

}  // namespace ravureda
