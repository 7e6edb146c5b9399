/*
 * Plays the invoice call of a payment gateway on a FakePlatform. The handler checks the bearer
 * token, then that the body is a JSON object, then its fields, and the first check to fail ends
 * the call with 401, 400 or 422 before anything is stored. A call that passes adds one record to
 * the host's invoices and gets a URL ending in that record's number.
 */
#include "testing/fake_platform/slickpay_host.h"

#include "testing/fake_platform/fake_platform.h"

namespace fake_platform {

namespace {

const QString kSlickpayInvoices = QStringLiteral("slickpay_invoices");

bool slickpayTokenKnown(const FakePlatform& host, const QByteArray& authorization) {
  if (!authorization.startsWith("Bearer ")) return false;
  const std::string token = authorization.mid(7).toStdString();
  for (const Json& known : host.collection(QStringLiteral("slickpay_tokens")))
    if (known.value("token", "") == token) return true;
  return false;
}

}  // namespace

void installSlickpayHostRoutes(FakePlatform& host) {
  // The handler runs after this function has returned and keeps this address, so the host must
  // outlive its routes.
  FakePlatform* p = &host;

  p->addRoute("POST", QStringLiteral("/api/v2/users/invoices"), [p](const Request& r) {
    if (!slickpayTokenKnown(*p, r.header("Authorization")))
      return Reply::json({{"message", "Unauthenticated."}}, 401);
    if (!r.header("Content-Type").toLower().startsWith("application/json") || !r.jsonValid || !r.json.is_object())
      return Reply::json({{"message", "JSON expected"}}, 400);
    Json errors = Json::object();
    // Both fields are checked before the reply, so a body lacking both gets both errors. An amount
    // sent as "1500" or 1500.0 is refused too.
    if (!r.json.value("amount", Json()).is_number_integer()) errors["amount"] = Json::array({"The amount must be an integer."});
    if (!r.json.value("items", Json()).is_array()) errors["items"] = Json::array({"The items field is required."});
    if (!errors.empty()) return Reply::json({{"message", "The given data was invalid."}, {"errors", errors}}, 422);
    // Numbers follow the count of stored invoices: with two kept, the next is 3.
    const int number = int(p->collection(kSlickpayInvoices).size()) + 1;
    p->putRecord(kSlickpayInvoices, {{"id", std::to_string(number)}, {"number", number}, {"body", r.json}});
    return Reply::json({{"success", true},
                        {"message", "Invoice created"},
                        {"url", p->hostUrl().toStdString() + "/invoice/" + std::to_string(number)}});
  }, Access::Public);
}

}  // namespace fake_platform
