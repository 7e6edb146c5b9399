// A store's own operations: the signed-in user's stores, the overview
// figures, the custom domain and the members.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"
#include "testing/fake_platform/store_access.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QTime>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace fake_platform {

namespace {

// Gives an empty string when the request has no signed-in user, so callers can compare ids without
// testing for a session first.
std::string userIdOf(const FakePlatform& platform, const Request& request) {
  return platform.authenticatedUser(request).value_or(QString()).toStdString();
}

// "2026-12-01 10:00:00.000Z", as the summary's query carries it, or ISO 8601.
std::optional<QDateTime> queryTime(const std::optional<QString>& text) {
  // Absent and unreadable text both come back as nullopt. A caller that must tell them apart has
  // to look at the raw query value too, as the summary does.
  if (!text) return std::nullopt;
  QString iso = *text;
  // Qt's ISO formats want a "T" between date and time: "2026-12-01 10:00:00.000Z" becomes
  // "2026-12-01T10:00:00.000Z" before it is parsed.
  iso.replace(u' ', u'T');
  QDateTime value = QDateTime::fromString(iso, Qt::ISODateWithMs);
  if (!value.isValid()) value = QDateTime::fromString(iso, Qt::ISODate);
  if (!value.isValid()) return std::nullopt;
  return value;
}

// A record without "createdAt" yields an invalid QDateTime rather than an error, so a caller that
// needs a real date has to test for it.
QDateTime createdAt(const Json& record) {
  return QDateTime::fromString(QString::fromStdString(record.value("createdAt", "")), Qt::ISODateWithMs);
}

// The store's orders, read where the double keeps them (a summary of a store
// of 50,000 orders copies none of them).
std::vector<std::reference_wrapper<const Json>> ordersOf(const FakePlatform& platform, const std::string& storeId) {
  // The references point into the double's own records: use them within the request, before
  // anything changes the orders.
  std::vector<std::reference_wrapper<const Json>> out;
  for (const Json& order : platform.records(QStringLiteral("orders"))) {
    const auto store = order.find("storeId");
    // The type is tested before get_ref, which throws on a value that is not a string. An order
    // without a store id is passed over.
    if (store != order.end() && store->is_string() && store->get_ref<const std::string&>() == storeId)
      out.push_back(std::cref(order));
  }
  return out;
}

Json availableMethods() { return Json::array({"A", "CNAME"}); }

// What the merchant publishes for `domain`: the addresses of the storefront
// host, its CNAME target and the TXT record that proves the domain is theirs.
Json dnsInstructions(const Json& store) {
  // A store that never had a domain and one whose domain was removed (stored as null) both fail
  // the object test and get empty instructions.
  const Json domain = store.value("domain", Json());
  if (!domain.is_object()) return Json::object();
  const std::string name = domain.value("name", "");
  // The TXT value depends on the store's id alone, the record's name on the domain. Store "st_1"
  // with "shop.example.com" is told to publish "verify-st_1" at "_verify.shop.example.com"; with
  // another domain only the name changes.
  return Json{{"recommendedIPv4", Json::array({Json{{"value", Json::array({"203.0.113.10", "203.0.113.11"})}}})},
              {"recommendedCNAME", Json::array({Json{{"value", "stores.example.net"}}})},
              {"verification", Json::array({Json{{"type", "TXT"},
                                                 {"domain", "_verify." + name},
                                                 {"value", "verify-" + store.value("id", std::string())}}})}};
}

}  // namespace

// Registers the store routes. Those with a store id in their path share one pattern: load the
// store through storeOf, let refuseStoreAccess answer first, then read or change the store. The
// order figures are counted afresh from ordersOf on each request, so no totals need keeping in
// step with the orders. The domain and member routes that change something edit their own copy of
// the store and save it whole with putRecord.
FAKE_PLATFORM_ROUTES(stores) {
  FakePlatform* p = &platform;
  // The lambda returns by value, so each handler holds a copy: an edit is lost unless it is handed
  // to putRecord. Handlers capture the lambda by copy, as it must outlive this function.
  auto storeOf = [p](const Request& r) { return p->record(FakePlatform::kStores, r.param(QStringLiteral("storeId"))); };

  // "user_id" picks the stores a user owns or works in; sent bare it means
  // the signed-in user.
  p->addRoute("GET", QStringLiteral("/v1/stores"), [p](const Request& r) {
    // The request is copied because "user_id" is taken out of its query: the choice of stores is
    // made here, and listReply gets the query without it.
    Request rest = r;
    std::optional<std::string> userId;
    // erase already returns the next item, so the iterator advances only when nothing was removed.
    // If "user_id" is repeated, every one is removed and the last one counts.
    for (auto it = rest.query.begin(); it != rest.query.end();) {
      if (it->first == QLatin1String("user_id")) {
        userId = it->second.isEmpty() ? userIdOf(*p, r) : it->second.toStdString();
        it = rest.query.erase(it);
      } else {
        ++it;
      }
    }
    Json records = Json::array();
    // Without "user_id" the list starts from all stores. A bare one sent without a session sets an
    // empty id, which still filters.
    for (const Json& store : p->collection(FakePlatform::kStores))
      if (!userId || worksInStore(store, *userId)) records.push_back(store);
    return p->listReply(FakePlatform::kStores, rest, records);
  });

  p->addRoute("GET", QStringLiteral("/v1/stores/:storeId/summary"), [p, storeOf](const Request& r) {
    const Json store = storeOf(r);
    if (auto refused = refuseStoreAccess(*p, r, store)) return *refused;
    const auto from = queryTime(r.queryValue(QStringLiteral("from")));
    const auto to = queryTime(r.queryValue(QStringLiteral("to")));
    // queryTime gives nullopt for bad text as well as for none, so the raw value is checked again.
    // Otherwise an unreadable "from" would quietly widen the period to all orders.
    if ((r.queryValue(QStringLiteral("from")) && !from) || (r.queryValue(QStringLiteral("to")) && !to))
      return Reply::validation(Json::array({violation(QStringLiteral("The period is not a date"), QStringLiteral("date"))}));
    // Every status listed here is in the reply, even at zero. A status outside the list adds to
    // "total" only: two "completed" orders and one "returned" give total 3, completed 2.
    Json counts = Json{{"total", 0},      {"draft", 0},    {"pending", 0},   {"review", 0},
                       {"processing", 0}, {"accepted", 0}, {"completed", 0}, {"cancelled", 0}};
    for (const Json& order : ordersOf(*p, store.value("id", ""))) {
      if (from || to) {
        const QDateTime at = createdAt(order);
        // Both ends belong to the period: an order created exactly at "from" or "to" is counted.
        if ((from && at < *from) || (to && at > *to)) continue;
      }
      counts["total"] = counts["total"].get<int>() + 1;
      const std::string status = order.value("status", "");
      if (counts.contains(status)) counts[status] = counts[status].get<int>() + 1;
    }
    return Reply::json(Json{{"orders", counts}});
  });

  p->addRoute("GET", QStringLiteral("/v1/stores/:storeId/chart"), [p, storeOf](const Request& r) {
    const Json store = storeOf(r);
    if (auto refused = refuseStoreAccess(*p, r, store)) return *refused;
    // Days are UTC days: an order created at 2026-12-01T23:30:00-02:00 counts under 2026-12-02.
    QMap<QString, int> perDay;
    for (const Json& order : ordersOf(*p, store.value("id", "")))
      ++perDay[createdAt(order).toUTC().date().toString(Qt::ISODate)];
    Json orders = Json::object();
    // Newest first, as the platform sends it.
    const QStringList days = perDay.keys();
    // QMap keeps its keys sorted, and ISO dates sort as text in date order, so walking the keys
    // backwards visits the newest day first.
    for (auto it = days.crbegin(); it != days.crend(); ++it) orders[it->toStdString()] = perDay.value(*it);
    return Reply::json(Json{{"orders", orders}});
  });

  // Eight UTC days, oldest first and today last, days without orders as
  // zero rows; "lastItemDate" is today's date.
  p->addRoute("GET", QStringLiteral("/v1/stores/:storeId/analytics/lor"), [p, storeOf](const Request& r) {
    const Json store = storeOf(r);
    if (auto refused = refuseStoreAccess(*p, r, store)) return *refused;
    // The clock is read once, so "lastSync", "lastItemDate" and the window agree even if midnight
    // passes during the request.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDate last = now.date();
    const QDate first = last.addDays(-7);
    // One row per day, each holding completed, cancelled and all other orders, in that order. The
    // 8 goes with addDays(-7) above, as both end days are included; change them together.
    std::array<std::array<int, 3>, 8> perDay{};
    qint64 total = 0;
    for (const Json& order : ordersOf(*p, store.value("id", ""))) {
      const QDate day =
          QDateTime::fromString(QString::fromStdString(order.value("createdAt", "")), Qt::ISODateWithMs).toUTC().date();
      // This test keeps the index below within 0 to 7. With today 2026-12-08 the window opens on
      // 2026-12-01: an order of that day lands in row 0, one of today in row 7. Skipped orders are
      // left out of "totalOrders" too.
      if (!day.isValid() || day < first || day > last) continue;
      const std::string status = order.value("status", "");
      ++perDay[std::size_t(first.daysTo(day))][status == "completed" ? 0 : status == "cancelled" ? 1 : 2];
      ++total;
    }
    Json rows = Json::array();
    for (const auto& row : perDay) rows.push_back(Json::array({row[0], row[1], row[2]}));
    return Reply::json(Json{{"lor", Json{{"lastSync", now.toString(Qt::ISODateWithMs).toStdString()},
                                         {"lastItemDate", last.toString(Qt::ISODate).toStdString()},
                                         {"totalOrders", total},
                                         {"data", rows}}}});
  });

  // The confirmers of the store's orders in the period (today, week, month
  // or all, by creation), best first: XP is 10 per completed order, 2 per
  // order on its way, and nothing for the others.
  p->addRoute("GET", QStringLiteral("/v1/stores/:storeId/leaderboard"), [p, storeOf](const Request& r) {
    const Json store = storeOf(r);
    if (auto refused = refuseStoreAccess(*p, r, store)) return *refused;
    const QString period = r.queryValue(QStringLiteral("period")).value_or(QString());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Stays invalid for "all", which turns the date test below off. "today" starts at midnight
    // UTC, while "week" and "month" reach back 7 and 30 days from this moment, not to a calendar
    // boundary. A missing period is refused like an unknown one.
    QDateTime since;
    if (period == u"today") since = QDateTime(now.date(), QTime(0, 0), Qt::UTC);
    else if (period == u"week") since = now.addDays(-7);
    else if (period == u"month") since = now.addDays(-30);
    else if (period != u"all") return Reply::error(400, QStringLiteral("period must be today, week, month or all"));
    struct Tally {
      qint64 assigned = 0, inReview = 0, inDelivery = 0, success = 0, failed = 0;
    };
    // Keyed by confirmer id, so the rows are built in id order; the stable sort below relies on
    // this to give ties the same order each time.
    QMap<QString, Tally> tallies;
    for (const Json& order : ordersOf(*p, store.value("id", ""))) {
      const Json confirmer = order.value("confirmerId", Json());
      if (!confirmer.is_string()) continue;
      if (since.isValid() && createdAt(order) < since) continue;
      Tally& tally = tallies[QString::fromStdString(confirmer.get<std::string>())];
      // Counted before the status is looked at, so "assigned" can exceed the sum of the other
      // four: a "draft" order adds to it alone.
      ++tally.assigned;
      const std::string status = order.value("status", "");
      if (status == "completed") ++tally.success;
      else if (status == "cancelled") ++tally.failed;
      else if (status == "review" || status == "pending") ++tally.inReview;
      else if (status == "processing" || status == "accepted") ++tally.inDelivery;
    }
    std::vector<Json> items;
    for (auto it = tallies.cbegin(); it != tallies.cend(); ++it) {
      // The confirmer may have no user record; the row then shows the id as its name and a null
      // avatar, and the orders still count.
      const Json user = p->record(QStringLiteral("users"), it.key());
      const Tally& t = it.value();
      // Only finished orders enter the rate, and none finished gives 0.0 instead of a division by
      // zero. With 3 completed, 1 cancelled and 2 in delivery, "totalCompleted" is 4,
      // "successRate" 0.75 and "xp" 3 * 10 + 2 * 2 = 34.
      const qint64 done = t.success + t.failed;
      items.push_back(Json{{"id", it.key().toStdString()},
                           {"name", user.is_object() ? user.value("name", it.key().toStdString()) : it.key().toStdString()},
                           {"avatar", user.is_object() ? user.value("photoUrl", Json()) : Json()},
                           {"assigned", t.assigned},
                           {"inReview", t.inReview},
                           {"inDelivery", t.inDelivery},
                           {"success", t.success},
                           {"failed", t.failed},
                           {"totalCompleted", done},
                           {"successRate", done > 0 ? double(t.success) / double(done) : 0.0},
                           {"xp", t.success * 10 + t.inDelivery * 2}});
    }
    std::stable_sort(items.begin(), items.end(), [](const Json& a, const Json& b) { return a["xp"] > b["xp"]; });
    Json reply = Json::array();
    // Ranks are places after the sort, so ties don't share one: XP of 34, 20 and 20 gives ranks 1,
    // 2 and 3.
    for (std::size_t place = 0; place < items.size(); ++place) {
      items[place]["rank"] = place + 1;
      reply.push_back(items[place]);
    }
    return Reply::json(reply);
  });

  // ---- custom domain ---------------------------------------------------------
  p->addRoute("POST", QStringLiteral("/v1/stores/:storeId/domain"), [p, storeOf](const Request& r) {
    Json store = storeOf(r);
    if (auto refused = refuseStoreAccess(*p, r, store)) return *refused;
    if (auto refused = refuseNonJsonObject(r)) return *refused;
    const std::string name = textMember(r.json, "name").toStdString();
    // A name needs only to contain a dot: "shop.example.com" is taken, "localhost" is refused.
    if (name.empty() || name.find('.') == std::string::npos)
      return Reply::validation(Json::array(
          {violation(QStringLiteral("The domain name is not valid"), QStringLiteral("domain"), QStringLiteral("name"))}));
    // The whole domain object is replaced, so setting a domain again, even the same one, drops its
    // earlier verification and metadata.
    store["domain"] = Json{{"name", name}, {"verifiedAt", nullptr}, {"metadata", Json::object()}};
    const Json saved = p->putRecord(FakePlatform::kStores, store);
    return Reply::json(
        Json{{"store", saved}, {"availableMethods", availableMethods()}, {"dnsInstructions", dnsInstructions(saved)}});
  });

  p->addRoute("DELETE", QStringLiteral("/v1/stores/:storeId/domain"), [p, storeOf](const Request& r) {
    Json store = storeOf(r);
    if (auto refused = refuseStoreAccess(*p, r, store)) return *refused;
    // The member stays, as null; the other domain handlers test for an object and so treat it as
    // no domain. Removing a domain that isn't there succeeds as well.
    store["domain"] = nullptr;
    return Reply::json(Json{{"store", p->putRecord(FakePlatform::kStores, store)}});
  });

  p->addRoute("GET", QStringLiteral("/v1/stores/:storeId/domain/status"), [p, storeOf](const Request& r) {
    const Json store = storeOf(r);
    if (auto refused = refuseStoreAccess(*p, r, store)) return *refused;
    const Json domain = store.value("domain", Json());
    // A domain counts as verified when "verifiedAt" holds text. The handlers here write only null
    // there, so true needs a record that was stored with a time.
    const bool verified = domain.is_object() && domain.value("verifiedAt", Json()).is_string();
    return Reply::json(Json{{"domain", domain},
                            {"availableMethods", availableMethods()},
                            {"dnsInstructions", dnsInstructions(store)},
                            {"verified", verified}});
  });

  // The double's DNS never resolves: a domain stays unverified.
  p->addRoute("POST", QStringLiteral("/v1/stores/:storeId/domain/check-dns"), [p, storeOf](const Request& r) {
    const Json store = storeOf(r);
    if (auto refused = refuseStoreAccess(*p, r, store)) return *refused;
    if (auto refused = refuseNonJsonObject(r)) return *refused;
    const Json domain = store.value("domain", Json());
    // Tested before the method, so a store without a domain gets this 400 whatever method was
    // sent.
    if (!domain.is_object()) return Reply::error(400, QStringLiteral("The store has no custom domain"));
    const std::string method = textMember(r.json, "method").toStdString();
    if (method != "A" && method != "CNAME")
      return Reply::validation(Json::array(
          {violation(QStringLiteral("The method must be A or CNAME"), QStringLiteral("enum"), QStringLiteral("method"))}));
    // One check per record of the method, the verification record first.
    const std::string name = domain.value("name", "");
    const Json missing{{"status", "missing"}, {"message", "Not found in DNS"}};
    Json checks = Json::array();
    Json verification = missing;
    verification["name"] = "_verify." + name;
    checks.push_back(verification);
    Json record = missing;
    record["name"] = method == "A" ? name : "www." + name;
    checks.push_back(record);
    return Reply::json(Json{{"store", store}, {"recordChecks", checks}, {"allResolved", false}, {"verified", false}});
  });

  p->addRoute("POST", QStringLiteral("/v1/stores/:storeId/domain/verify"), [p, storeOf](const Request& r) {
    const Json store = storeOf(r);
    if (auto refused = refuseStoreAccess(*p, r, store)) return *refused;
    if (!store.value("domain", Json()).is_object())
      return Reply::error(400, QStringLiteral("The store has no custom domain"));
    // Nothing is saved: the store goes back as it was read.
    return Reply::json(Json{{"store", store}, {"verified", false}});
  });

  // ---- members -----------------------------------------------------------------
  p->addRoute("PUT", QStringLiteral("/v1/stores/:storeId/members/:userId"), [p, storeOf](const Request& r) {
    Json store = storeOf(r);
    if (auto refused = refuseStoreAccess(*p, r, store)) return *refused;
    const std::string userId = r.param(QStringLiteral("userId")).toStdString();
    // On a store without "members", the [] adds a null to this copy; the object test then fails
    // and the copy is dropped unsaved. This route changes existing members and never adds one.
    if (!store["members"].is_object() || !store["members"].contains(userId)) return Reply::notFound();
    const std::string role = textMember(r.json, "role").toStdString();
    // The role is required even when only another field changes, and it must match to the letter:
    // "confermer" is accepted, "confirmer" is not.
    if (role != "editor" && role != "viewer" && role != "confermer")
      return Reply::validation(Json::array(
          {violation(QStringLiteral("The role is not valid"), QStringLiteral("enum"), QStringLiteral("role"))}));
    Json& member = store["members"][userId];
    member["role"] = role;
    // A field left out keeps its old value, while one sent as null overwrites it with null.
    if (r.json.contains("name")) member["name"] = r.json["name"];
    if (r.json.contains("metadata")) member["metadata"] = r.json["metadata"];
    if (r.json.contains("scopes")) member["scopes"] = r.json["scopes"];
    // member refers into store, so the edits above are already in what putRecord saves; the reply
    // is this copy of the member alone.
    const Json updated = member;
    p->putRecord(FakePlatform::kStores, store);
    return Reply::json(updated);
  });

  p->addRoute("DELETE", QStringLiteral("/v1/stores/:storeId/members/:userId"), [p, storeOf](const Request& r) {
    Json store = storeOf(r);
    if (auto refused = refuseStoreAccess(*p, r, store)) return *refused;
    const std::string userId = r.param(QStringLiteral("userId")).toStdString();
    if (!store["members"].is_object() || !store["members"].contains(userId)) return Reply::notFound();
    // A member may leave; only the owner removes someone else.
    if (p->authRequired() && userIdOf(*p, r) != userId && store.value("userId", "") != userIdOf(*p, r))
      return Reply::error(403, QStringLiteral("Only the store's owner can remove other members"));
    store["members"].erase(userId);
    p->putRecord(FakePlatform::kStores, store);
    return Reply::noContent();
  });
}

}  // namespace fake_platform
