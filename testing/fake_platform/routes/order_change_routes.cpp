// The payment checkout of an order: a payment page for an unpaid order of a
// store that takes online payments (the update is in order_update_routes).

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"
#include "testing/fake_platform/store_access.h"

namespace fake_platform {

namespace {

// Answers a checkout request with the address of a payment page, after a chain of checks on the
// order, its store, the caller, the body and the payment settings. The handler works on copies and
// stores nothing itself, so asking again for the same order builds the same address.
const QString kChangedOrders = QStringLiteral("orders");

// Needs a payment object that is not switched off and at least one method that is not switched
// off. A missing "active" counts as true: {"methods":[{}]} is enough, while {} or an empty methods
// list is not.
bool takesOnlinePayments(const Json& store) {
  const Json payment = store.value("integrations", Json::object()).value("payment", Json());
  if (!payment.is_object() || !payment.value("active", true)) return false;
  for (const Json& method : payment.value("methods", Json::array()))
    if (method.is_object() && method.value("active", true)) return true;
  return false;
}

}  // namespace

FAKE_PLATFORM_ROUTES(order_changes) {
  FakePlatform* p = &platform;

  p->addRoute("POST", QStringLiteral("/v1/orders/:id/payment/checkout"), [p](const Request& r) {
    const Json order = p->record(kChangedOrders, r.param(QStringLiteral("id")));
    if (order.is_null()) return Reply::notFound();
    const Json store = p->record(FakePlatform::kStores, textMember(order, "storeId"));
    if (auto refused = refuseStoreAccess(*p, r, store)) return *refused;
    if (auto refused = refuseNonJsonObject(r)) return *refused;
    // Tested before the paid state, so a paid order in a store without online payments gets this
    // message.
    if (!takesOnlinePayments(store))
      return Reply::error(422, QStringLiteral("Online payments are not enabled for this store"));
    // Only the exact text "paid" is refused; a missing paymentStatus counts as unpaid.
    if (order.value("paymentStatus", "") == "paid") return Reply::error(422, QStringLiteral("The order is already paid"));
    // The address ends in the order id, so "ord_7" gives one ending in "checkout/ord_7".
    return Reply::json(Json{{"checkoutUrl", "https://pay.quelva.test/checkout/" + order["id"].get<std::string>()}});
  });
}

}  // namespace fake_platform
