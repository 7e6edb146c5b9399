// The analytics actions of a store: orders per wilaya, orders per day by
// status and money per day, computed from the store's sample orders.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"
#include "testing/fake_platform/store_access.h"

#include <QDateTime>
#include <QString>

#include <string>

namespace fake_platform {

namespace {

// Answers analytics requests by filtering a store's orders and adding them up afresh each time,
// with no result kept between requests. A handler first calls readAnalyticsQuery, which gives
// either a checked query or the refusal to send back as it is. The query then goes to
// matchingOrders, which applies the period and the optional filters still held in the copied body.
// The handlers differ only in how they group the orders that come back, by wilaya or by day.
struct AnalyticsQuery {
  std::string storeId;
  QDateTime from;
  QDateTime to;
  Json body;
};

// A missing key, a value that is not text and text that does not parse all end as an invalid
// QDateTime, so the caller needs just one isValid test.
QDateTime analyticsTime(const Json& body, const char* key) {
  if (!body.contains(key) || !body[key].is_string()) return {};
  return QDateTime::fromString(QString::fromStdString(body[key].get<std::string>()), Qt::ISODateWithMs);
}

// The query of the body, or the reply that refuses it.
std::variant<AnalyticsQuery, Reply> readAnalyticsQuery(const FakePlatform& p, const Request& r) {
  if (auto refused = refuseNonJsonObject(r)) return *refused;
  const QString storeId = textMember(r.json, "storeId");
  if (auto refused = refuseStoreAccess(p, r, storeId)) return *refused;
  AnalyticsQuery q{storeId.toStdString(), analyticsTime(r.json, "from"), analyticsTime(r.json, "to"), r.json};
  // Only validity is tested, not order. A period whose start lies after its end is accepted and
  // simply matches no order.
  if (!q.from.isValid() || !q.to.isValid())
    return Reply::validation(Json::array({violation(QStringLiteral("The period must be ISO 8601 dates"),
                                                    QStringLiteral("date"), QStringLiteral("from"))}));
  return q;
}

// The store's orders in the period that match the optional filters.
Json matchingOrders(const FakePlatform& p, const AnalyticsQuery& q) {
  Json out = Json::array();
  for (const Json& order : p.collection(QStringLiteral("orders"))) {
    if (order.value("storeId", "") != q.storeId) continue;
    const QDateTime at =
        QDateTime::fromString(QString::fromStdString(order.value("createdAt", "")), Qt::ISODateWithMs);
    // Both ends belong to the period. The times are compared as instants, so differing UTC offsets
    // are taken into account.
    if (at < q.from || at > q.to) continue;
    if (q.body.contains("status") && order.value("status", "") != q.body.value("status", "")) continue;
    // An order without a confirmer is read as null, so a filter of null picks out exactly the
    // orders that nobody confirms. Leaving the key out turns the filter off.
    if (q.body.contains("confirmerId") && order.value("confirmerId", Json()) != q.body["confirmerId"]) continue;
    // "productId": an item of that product; "tags": a tag of that name.
    if (q.body.contains("productId")) {
      bool holds = false;
      // One matching item is enough, and an order without items never matches. The is_object test
      // comes first because value() throws on anything but an object.
      for (const Json& item : order.value("items", Json::array()))
        holds = holds || (item.is_object() && item.value("productId", Json()) == q.body["productId"]);
      if (!holds) continue;
    }
    if (q.body.contains("tags")) {
      bool tagged = false;
      // A tag may be plain text or an object with a "name"; both forms match the same filter text.
      for (const Json& tag : order.value("tags", Json::array()))
        tagged = tagged || tag == q.body["tags"] || (tag.is_object() && tag.value("name", Json()) == q.body["tags"]);
      if (!tagged) continue;
    }
    out.push_back(order);
  }
  return out;
}

// The day is the first ten characters of the stored text, with no time zone conversion. An order
// near midnight therefore stays on the day that is written in it.
std::string dayOf(const Json& order) { return order.value("createdAt", std::string()).substr(0, 10); }

// A total that is missing, null or written as text counts as 0, so the order still adds to the
// number of orders but not to the money.
double orderTotal(const Json& order) {
  const Json total = order.value("total", Json());
  return total.is_number() ? total.get<double>() : 0;
}

}  // namespace

FAKE_PLATFORM_ROUTES(analytics) {
  FakePlatform* p = &platform;

  p->addRoute("POST", QStringLiteral("/v1/actions/analytics/getOrdersCountByField"), [p](const Request& r) {
    auto read = readAnalyticsQuery(*p, r);
    if (auto* refused = std::get_if<Reply>(&read)) return *refused;
    // This refers into "read", which must therefore stay alive for as long as the query is used.
    const auto& q = std::get<AnalyticsQuery>(read);
    const int limit = r.json.value("limit", 60);
    Json counts = Json::object();
    int total = 0;
    for (const Json& order : matchingOrders(*p, q)) {
      const std::string state = order.value("shippingState", Json()).is_string() ? order["shippingState"].get<std::string>() : "";
      // Orders without a state are left out of the total as well, so the total can be smaller than
      // the number of matching orders.
      if (state.empty()) continue;
      // The wilaya as the platform names it: its number without a leading
      // zero ("7", "16").
      bool number = false;
      // "07" and "7" both become the key "7" and are counted together, while a name that is no
      // number stays its own key.
      const int code = QString::fromStdString(state).toInt(&number);
      const std::string key = number ? std::to_string(code) : state;
      counts[key] = counts.value(key, 0) + 1;
      ++total;
    }
    Json limited = Json::object();
    // The cut follows the object's own key order, not the size of the counts. The total still
    // includes what is cut: with counts 5 and 3 and limit 1, one entry remains, the total is 8 and
    // "truncated" is true.
    for (auto& [state, count] : counts.items())
      if (int(limited.size()) < limit) limited[state] = count;
    return Reply::json(Json{{"counts", limited},      {"field", r.json.value("field", "shipping_state")},
                            {"from", r.json["from"]}, {"to", r.json["to"]},
                            {"limit", limit},         {"storeId", q.storeId},
                            {"total", total},         {"truncated", limited.size() < counts.size()}});
  });

  p->addRoute("POST", QStringLiteral("/v1/actions/analytics/getOrdersTimeline"), [p](const Request& r) {
    auto read = readAnalyticsQuery(*p, r);
    if (auto* refused = std::get_if<Reply>(&read)) return *refused;
    const auto& q = std::get<AnalyticsQuery>(read);
    Json timeline = Json::object();
    Json statusCounts = Json::object();
    int totalOrders = 0;
    for (const Json& order : matchingOrders(*p, q)) {
      const std::string status = order.value("status", "draft");
      // A day seen first is still null: it becomes its object of counts.
      Json& day = timeline[dayOf(order)];
      if (!day.is_object()) day = Json::object();
      // A status not yet seen on that day starts from 0. Each order adds one here, one to the
      // overall status counts and one to the total, so the three always agree.
      day[status] = day.value(status, 0) + 1;
      statusCounts[status] = statusCounts.value(status, 0) + 1;
      ++totalOrders;
    }
    return Reply::json(Json{{"timeline", timeline},       {"statusCounts", statusCounts},
                            {"totalOrders", totalOrders}, {"from", r.json["from"]},
                            {"to", r.json["to"]},         {"storeId", q.storeId},
                            {"groupBy", r.json.value("groupBy", "status")}, {"step", r.json.value("step", 86400)}});
  });

  p->addRoute("POST", QStringLiteral("/v1/actions/analytics/getFinancialTimeline"), [p](const Request& r) {
    auto read = readAnalyticsQuery(*p, r);
    if (auto* refused = std::get_if<Reply>(&read)) return *refused;
    const auto& q = std::get<AnalyticsQuery>(read);
    Json revenues = Json::object(), costs = Json::object(), profits = Json::object(), orders = Json::object();
    double revenueSum = 0;
    int orderCount = 0;
    for (const Json& order : matchingOrders(*p, q)) {
      // Cancelled orders are skipped before any sum, so a day with nothing but cancelled orders is
      // absent from the reply.
      if (order.value("status", "") == "cancelled") continue;
      const std::string day = dayOf(order);
      const double total = orderTotal(order);
      revenues[day] = revenues.value(day, 0.0) + total;
      // Writing the zero gives costs the same days as the other three objects, so a client can
      // look up any day in all of them.
      costs[day] = 0.0;
      // With costs at zero, profit equals revenue: orders of 1000 and 500 on one day give 1500 for
      // both.
      profits[day] = profits.value(day, 0.0) + total;
      orders[day] = orders.value(day, 0) + 1;
      revenueSum += total;
      ++orderCount;
    }
    return Reply::json(Json{{"revenues", revenues}, {"costs", costs}, {"profits", profits}, {"orders", orders},
                            {"totals", Json{{"revenues", revenueSum}, {"costs", 0.0}, {"profits", revenueSum},
                                            {"orders", orderCount}}},
                            {"from", r.json["from"]}, {"to", r.json["to"]}, {"storeId", q.storeId},
                            {"step", r.json.value("step", 86400)}});
  });
}

}  // namespace fake_platform
