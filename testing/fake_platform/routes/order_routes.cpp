// The order operations beyond the generic resource: creation with the
// platform's own totals, the price calculation, assignment to a member and
// the dispatcher's dispatch.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/order_checks.h"
#include "testing/fake_platform/order_generator.h"
#include "testing/fake_platform/route_registry.h"

#include <cmath>
#include <optional>
#include <vector>

namespace fake_platform {

namespace {

// Collection name shared by the create, assign and dispatch handlers below, so they all read and
// write the same records.
const QString kOrders = QStringLiteral("orders");

// Turns a computed double into the JSON number to send: 2300.0 goes out as the integer 2300,
// 2300.5 stays a double. The bound of 9.0e15 lies just under 2^53, up to which a double holds
// whole numbers exactly, and it keeps the cast well inside the int64 range. Infinity fails the
// bound and NaN fails the comparison, so neither is cast.
Json number(double value) {
  if (std::floor(value) == value && std::abs(value) < 9.0e15) return static_cast<std::int64_t>(value);
  return value;
}

// Reads an amount without throwing: a missing member, a null, a numeric string such as "12" or a
// value that is no object all give the fallback. The price sums rely on this, since the item check
// does not look at prices or quantities.
double numberOr(const Json& object, const char* key, double fallback) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_number()) return fallback;
  return object[key].get<double>();
}

// Returns the first problem found in the lines, or nullopt when they can be priced. It must run
// before pricingOf, which indexes "items" without checking that it is there. Only the productId is
// demanded of a line.
std::optional<Json> itemsProblem(const Json& body) {
  if (!body.contains("items") || !body["items"].is_array() || body["items"].empty())
    return violation(QStringLiteral("The items field must have at least 1 items"), QStringLiteral("minLength"),
                     QStringLiteral("items"));
  for (const Json& item : body["items"]) {
    if (!item.is_object() || !item.contains("productId") || !item["productId"].is_string())
      return violation(QStringLiteral("Every item needs a productId"), QStringLiteral("required"),
                       QStringLiteral("items.productId"));
  }
  return std::nullopt;
}

// What the line's chosen add-ons add: each add-on of the product, found by its
// title, at its price times the quantity chosen (once per line, whatever the
// line's quantity). Titles the product does not have add nothing.
double addonsPriceOf(const FakePlatform& platform, const Json& item) {
  // A line without chosen add-ons leaves here, before the product is looked up.
  if (!item.contains("addons") || !item["addons"].is_object()) return 0;
  // The price comes from the stored product, not from the line, so a price the caller writes among
  // its add-ons has no effect. An unknown product adds 0.
  const Json product = platform.record(QStringLiteral("products"), textMember(item, "productId"));
  if (!product.is_object() || !product.contains("addons") || !product["addons"].is_array()) return 0;
  double sum = 0;
  for (const auto& [title, quantity] : item["addons"].items()) {
    if (!quantity.is_number()) continue;
    for (const Json& addon : product["addons"]) {
      // The price is tested together with the title, so a matching add-on without a numeric price
      // is passed over and a later one of the same title can still count. With a price of 50 and a
      // chosen quantity of 2 the line gains 100, even if the line's own quantity is 3.
      if (addon.is_object() && addon.value("title", Json()) == title && addon.value("price", Json()).is_number()) {
        sum += addon["price"].get<double>() * quantity.get<double>();
        // Stops at the first match, so a title listed twice in the product is charged once.
        break;
      }
    }
  }
  return sum;
}

// Lines priced as (price - discount) x quantity plus their add-ons.
double subtotalOf(const FakePlatform& platform, const Json& items) {
  double sum = 0;
  for (const Json& item : items)
    sum += (numberOr(item, "price", 0) - numberOr(item, "discount", 0)) * numberOr(item, "quantity", 0) +
           addonsPriceOf(platform, item);
  return sum;
}

// The store's first shipping price table that names the state: home for home
// delivery, the desk (or else the pickup) rate for a pickup, nothing to pay
// for collection in the store. Null when no table has a rate.
Json shippingPriceOf(const FakePlatform& platform, const QString& storeId, const QString& country,
                     const QString& state, const QString& type) {
  // Answered before the tables are read, so collection in the store costs 0 even where no table
  // exists. That 0 is a known price, unlike the null at the end.
  if (type == QLatin1String("store")) return 0;
  for (const Json& table : platform.collection(QStringLiteral("shipping_prices"))) {
    // Tables of other stores and tables without a usable price object are passed over rather than
    // ending the search.
    if (textMember(table, "storeId") != storeId || !table.contains("prices") || !table["prices"].is_object()) continue;
    const Json& countries = table["prices"];
    // An empty country falls back to DZ, so callers may send the state alone.
    const std::string c = (country.isEmpty() ? QStringLiteral("DZ") : country).toStdString();
    // The lookups below index const JSON, where a missing key must not be read, so the country and
    // the state are both confirmed first.
    if (!countries.contains(c) || !countries[c].is_object() || !countries[c].contains(state.toStdString())) continue;
    const Json& rates = countries[c][state.toStdString()];
    static const std::vector<const char*> pickupKeys{"desk", "pickup"};
    static const std::vector<const char*> homeKeys{"home"};
    // The keys are tried in order, so a pickup takes "desk" and falls back to "pickup" when "desk"
    // is missing or not a number. A type other than "pickup" uses the home rate. If no key gives a
    // number, the outer loop goes on to the next table.
    for (const char* key : type == QLatin1String("pickup") ? pickupKeys : homeKeys) {
      if (rates.is_object() && rates.contains(key) && rates[key].is_number()) return rates[key];
    }
  }
  return nullptr;
}

// Prices a body whose items have passed itemsProblem; both the create and the calculate route use
// it. The order's own discount is not part of this sum, so the create subtracts it separately.
Json pricingOf(const FakePlatform& platform, const Json& body) {
  const double subtotal = subtotalOf(platform, body["items"]);
  // An absent type is priced as home delivery, the same default the create later writes into the
  // order.
  const QString type = textMember(body, "shippingType").isEmpty() ? QStringLiteral("home") : textMember(body, "shippingType");
  const Json shipping = shippingPriceOf(platform, textMember(body, "storeId"), textMember(body, "shippingCountry"),
                                        textMember(body, "shippingState"), type);
  // An unknown shipping price counts as 0 in the total but is still reported as null, so the
  // caller can tell it from free shipping. A subtotal of 1900 with a rate of 400 totals 2300; with
  // a null rate it totals 1900.
  const double total = subtotal + (shipping.is_number() ? shipping.get<double>() : 0.0);
  return Json{{"subtotal", number(subtotal)}, {"shippingPrice", shipping}, {"calculatedTotal", number(total)}};
}

// Wraps one violation in the array that a validation reply carries, for the checks that stop at
// the first problem.
Reply validationOf(const Json& violation) { return Reply::validation(Json::array({violation})); }

}  // namespace

FAKE_PLATFORM_ROUTES(orders) {
  // The handlers copy this pointer and run after this function has returned, so the platform must
  // outlive its routes.
  FakePlatform* p = &platform;

  // The platform fills what an order must hold and the create leaves null.
  p->addRoute("POST", QStringLiteral("/v1/orders"), [p](const Request& r) {
    if (!r.json.is_object()) return Reply::error(400, QStringLiteral("The body must be a JSON object"));
    // Checked ahead of the pricing below, which depends on a non-empty array of item objects.
    if (const auto problem = itemsProblem(r.json)) return validationOf(*problem);
    if (textMember(r.json, "storeId").isEmpty())
      return validationOf(
          violation(QStringLiteral("The storeId field must be defined"), QStringLiteral("required"), QStringLiteral("storeId")));
    // Needs the storeId checked just above, because the rules for custom fields are read from that
    // store's record. These problems come back as a ready array, so they skip validationOf.
    if (const auto problems = customFieldsViolations(*p, textMember(r.json, "storeId"), r.json.value("customFields", Json())))
      return Reply::validation(*problems);
    // Works on a copy, as the request is const; members the code below does not touch are stored
    // as they were sent.
    Json order = r.json;
    order.erase("createdAt");
    order.erase("updatedAt");
    // The caller may choose the id, but not one that an order already holds, so a create cannot
    // land on an existing record.
    if (order.contains("id") && order["id"].is_string() && !p->record(kOrders, textMember(order, "id")).is_null())
      return validationOf(
          violation(QStringLiteral("The id has already been taken"), QStringLiteral("unique"), QStringLiteral("id")));
    const Json pricing = pricingOf(*p, order);
    // A numeric subtotal from the caller wins over the computed one; null or text is replaced.
    if (!order.contains("subtotal") || !order["subtotal"].is_number()) order["subtotal"] = pricing["subtotal"];
    // A shipping price of 0 that was sent is kept, since just a missing or null one is filled. It
    // can remain null when no table has a rate.
    if (!order.contains("shippingPrice") || order["shippingPrice"].is_null()) order["shippingPrice"] = pricing["shippingPrice"];
    // Computed again instead of taken from the pricing, because the caller's own subtotal or
    // shipping may have replaced the computed ones, and the order's discount comes off here. 1900
    // + 400 - 300 gives 2000.
    const double calculated = order["subtotal"].get<double>() +
                              (order["shippingPrice"].is_number() ? order["shippingPrice"].get<double>() : 0.0) -
                              numberOr(order, "discount", 0);
    order["calculatedTotal"] = number(calculated);
    // A total that was sent comes first, then a manual amount, then the calculated total, which
    // must therefore be set before this step.
    if (!order.contains("total") || !order["total"].is_number())
      order["total"] = order.contains("manualTotal") && order["manualTotal"].is_number() ? order["manualTotal"]
                                                                                         : order["calculatedTotal"];
    // Null counts as missing here, while an empty string that was sent is kept.
    for (const auto& [key, fallback] : {std::pair{"status", "pending"}, std::pair{"paymentStatus", "unpaid"},
                                        std::pair{"deliveryStatus", "pending"}, std::pair{"shippingType", "home"}}) {
      if (!order.contains(key) || order[key].is_null()) order[key] = fallback;
    }
    for (const char* list : {"tags", "references"})
      if (!order.contains(list) || order[list].is_null()) order[list] = Json::array();
    if (!order.contains("customFields") || order["customFields"].is_null()) order["customFields"] = Json::object();
    Json stored = p->putRecord(kOrders, std::move(order));
    // The event goes out after the write and carries the record as stored, the same one the reply
    // returns.
    pushOrderEvent(*p, "created", stored);
    return Reply::json(stored, 201);
  });

  // Prices a prospective order with the same code as the create, but stores and announces nothing.
  // No storeId is demanded: without a matching table the shipping price is null.
  p->addRoute("POST", QStringLiteral("/v1/orders/calculate"), [p](const Request& r) {
    if (!r.json.is_object()) return Reply::error(400, QStringLiteral("The body must be a JSON object"));
    if (const auto problem = itemsProblem(r.json)) return validationOf(*problem);
    // Collection in the store ships nothing, so it needs no state.
    if (textMember(r.json, "shippingState").isEmpty() && textMember(r.json, "shippingType") != QLatin1String("store"))
      return validationOf(violation(QStringLiteral("The shippingState field must be defined"),
                                    QStringLiteral("required"), QStringLiteral("shippingState")));
    return Reply::json(Json{{"pricing", pricingOf(*p, r.json)}});
  });

  // Sets the member as the order's confirmer.
  const auto assignTo = [p](const QString& orderId, const QString& memberId, const QString& storeId) -> Json {
    Json order = p->record(kOrders, orderId);
    // An order of another store gives the same null as an unknown id, so the assign route answers
    // both with a 404.
    if (order.is_null() || textMember(order, "storeId") != storeId) return nullptr;
    order["confirmerId"] = memberId.toStdString();
    order["updatedAt"] = FakePlatform::nowText().toStdString();
    return p->putRecord(kOrders, std::move(order));
  };

  p->addRoute("POST", QStringLiteral("/v1/orders/assign"), [assignTo](const Request& r) {
    if (textMember(r.json, "memberId").isEmpty())
      return validationOf(
          violation(QStringLiteral("The memberId field must be defined"), QStringLiteral("required"), QStringLiteral("memberId")));
    const Json order = assignTo(textMember(r.json, "orderId"), textMember(r.json, "memberId"), textMember(r.json, "storeId"));
    return order.is_null() ? Reply::notFound() : Reply::json(order);
  });

  p->addRoute("POST", QStringLiteral("/v1/orders/assignMany"), [assignTo](const Request& r) {
    if (textMember(r.json, "memberId").isEmpty() || !r.json.contains("orderIds") || !r.json["orderIds"].is_array())
      return validationOf(violation(QStringLiteral("The memberId and orderIds fields must be defined"),
                                    QStringLiteral("required"), QStringLiteral("orderIds")));
    // Collects the ids that were really assigned, so one bad id does not fail the request and the
    // caller can compare the lists.
    Json assigned = Json::array();
    for (const Json& id : r.json["orderIds"]) {
      if (!id.is_string()) continue;
      const QString orderId = QString::fromStdString(id.get<std::string>());
      // An id sent twice is assigned and listed twice.
      if (!assignTo(orderId, textMember(r.json, "memberId"), textMember(r.json, "storeId")).is_null()) assigned.push_back(id);
    }
    return Reply::json(Json{{"assignedCount", assigned.size()}, {"orderIds", assigned}});
  });

  // The double has no confirmers to share out among: it counts the store's
  // orders that a strategy other than manual-only would hand out.
  p->addRoute("POST", QStringLiteral("/v1/stores/:storeId/integrations/dispatcher/dispatch"), [p](const Request& r) {
    static const QStringList kinds{QStringLiteral("firstUpdate"), QStringLiteral("random"),
                                   QStringLiteral("weightedRandom"), QStringLiteral("roundRobin"),
                                   QStringLiteral("manualOnly"), QStringLiteral("priority")};
    // A body that is not an object yields a null strategy, which has no supported type, so the
    // checks after this one can rely on an object.
    const Json strategy = r.json.is_object() ? r.json.value("strategy", Json()) : Json();
    if (!kinds.contains(textMember(strategy, "type")))
      return validationOf(violation(QStringLiteral("The strategy is not supported"), QStringLiteral("enum"),
                                    QStringLiteral("strategy.type")));
    if (!r.json.contains("orderIds") || !r.json["orderIds"].is_array())
      return validationOf(
          violation(QStringLiteral("The orderIds field must be defined"), QStringLiteral("required"), QStringLiteral("orderIds")));
    std::int64_t count = 0;
    // With manualOnly the orders are not looked up and the count stays 0.
    if (textMember(strategy, "type") != QLatin1String("manualOnly")) {
      for (const Json& id : r.json["orderIds"]) {
        if (!id.is_string()) continue;
        const Json order = p->record(kOrders, QString::fromStdString(id.get<std::string>()));
        // Orders are counted, not changed. Of three ids where one is a number and one belongs to
        // another store, the count is 1.
        if (!order.is_null() && textMember(order, "storeId") == r.param(QStringLiteral("storeId"))) ++count;
      }
    }
    return Reply::json(Json{{"dispatchedCount", count}});
  });
}

}  // namespace fake_platform
