#pragma once
// The online payment page of one order, which the merchant sends to the
// customer.

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace quelva {

class HttpClient;

// POST "/orders/<id>/payment/checkout" with an empty object; the reply's
// "checkoutUrl", none when it has no such text. A reply that is not a JSON
// object is a FormatException; HTTP failures pass unchanged.
QCoro::Task<std::optional<QString>> createPaymentCheckout(HttpClient& client, QString orderId);

}  // namespace quelva
