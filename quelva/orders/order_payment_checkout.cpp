/*
 * Asks the server for an order's payment page with a single POST and picks the link out of the
 * reply.
 */
#include "quelva/orders/order_payment_checkout.h"

#include "quelva/core/format_error.h"
#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json.h"

namespace quelva {

// The id is taken by value so that the coroutine frame owns it across the await; the client is a
// reference and must outlive the task.
QCoro::Task<std::optional<QString>> createPaymentCheckout(HttpClient& client, QString orderId) {
  const QString path = QStringLiteral("/orders/") + pathSegment(orderId) + QStringLiteral("/payment/checkout");
  const HttpBody body = Json::object();
  const HttpResponse response = co_await client.post(path, body);
  const Json reply = Json::parse(response.body());
  if (!reply.isObject()) throw FormatException(QStringLiteral("The payment reply is not a JSON object"));
  const Json url = reply.value(QStringLiteral("checkoutUrl"));
  std::optional<QString> result;
  if (url.isString()) result = url.toString();
  co_return result;
}

}  // namespace quelva
