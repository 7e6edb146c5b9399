// The product report: sales, revenue and profit summed from the stored orders
// that hold the product, per period and per shipping state; the lite orders
// report of a product or of a landing page (the orders of its product); and
// the products and categories lists, the update and the delete of a product
// as the platform serves them to a store's members.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/list_filter.h"
#include "testing/fake_platform/route_registry.h"
#include "testing/fake_platform/store_access.h"

#include <QDateTime>

namespace fake_platform {

namespace {

// Serves products and categories to a store's members and sums stored orders into two reports. The
// product list narrows and orders records on a derived filter view, then hands the survivors to
// the platform's generic list for the remaining filters, search and paging. Updates load a copy of
// the product, run their refusals, and store the result last. Both reports scan the orders afresh
// on each call and take the current time as a parameter; Period is one window of the sales report,
// with from included and to excluded.
struct Period {
  const char* name;
  QDateTime from;
  QDateTime to;
  // Day periods are keyed by hour, the others by date.
  bool byHour;
};

Json emptyMetrics() {
  Json metrics = Json::object();
  for (const char* key : {"sales", "revenue", "profit", "views", "states"}) metrics[key] = Json::object();
  return metrics;
}

// One pass over the orders fills every period an order falls into: an order from yesterday counts
// under yesterday, week and month. The windows are cut at UTC midnight from now.date(), so now
// must be given in UTC. The product must hold a text id and a storeId, since both are read without
// a fallback.
Json productReport(const Json& product, const Json& orders, const QDateTime& now) {
  const QDateTime today(now.date(), QTime(0, 0), Qt::UTC);
  // Today counts as a full day in the longer windows: week is today and the 6 days before it,
  // month is today and the 29 before it.
  const std::vector<Period> periods{{"today", today, today.addDays(1), true},
                                    {"yesterday", today.addDays(-1), today, true},
                                    {"week", today.addDays(-6), today.addDays(1), false},
                                    {"month", today.addDays(-29), today.addDays(1), false}};
  const std::string productId = product["id"].get<std::string>();
  const qint64 unitCost = product.value("cost", Json()).is_number() ? product["cost"].get<qint64>() : 0;

  Json report = Json::object();
  Json totals = Json::object();
  for (const char* figure : {"views", "sales", "revenue", "profit"}) {
    totals[figure] = Json::object();
    // Totals start at 0 for each period, so that one without sales still reports a figure. Nothing
    // below adds to views, which stay 0.
    for (const Period& p : periods) totals[figure][p.name] = 0;
  }
  totals["states"] = Json::object();
  for (const Period& p : periods) {
    report[p.name] = emptyMetrics();
    totals["states"][p.name] = Json::object();
  }

  for (const Json& order : orders) {
    if (!order.is_object() || order.value("storeId", Json()) != product["storeId"]) continue;
    // A cancelled order brings no sales here, though the lite orders report still counts it.
    if (order.value("status", Json()) == "cancelled") continue;
    const QDateTime at =
        QDateTime::fromString(QString::fromStdString(order.value("createdAt", std::string())), Qt::ISODateWithMs);
    const std::string state = order.value("shippingState", Json()).is_string() ? order["shippingState"].get<std::string>() : "";
    // An order may hold the product on several lines: 2 pieces at 500 and 1 at 450 make sales 3
    // and revenue 1450.
    qint64 sales = 0, revenue = 0;
    for (const Json& item : order.value("items", Json::array())) {
      if (item.value("productId", Json()) != productId) continue;
      const qint64 quantity = item.value("quantity", Json(0)).is_number() ? item["quantity"].get<qint64>() : 0;
      sales += quantity;
      revenue += quantity * (item.value("price", Json(0)).is_number() ? item["price"].get<qint64>() : 0);
    }
    if (sales == 0) continue;
    // With a unit cost of 300, those 3 pieces leave 1450 - 900 = 550. The product's present cost
    // is applied to old orders too, so changing it changes past profit.
    const qint64 profit = revenue - sales * unitCost;
    for (const Period& p : periods) {
      if (at < p.from || at >= p.to) continue;
      // An order created at 14:35 UTC goes under the key 14 in a day period and under its calendar
      // date in week and month.
      const std::string key =
          (p.byHour ? at.toUTC().toString(QStringLiteral("HH")) : at.toUTC().toString(QStringLiteral("yyyy-MM-dd")))
              .toStdString();
      Json& metrics = report[p.name];
      // A key not seen before reads as 0, so entries exist just for the hours, dates and states
      // that had sales.
      const auto add = [](Json& map, const std::string& k, qint64 v) { map[k] = map.value(k, qint64(0)) + v; };
      add(metrics["sales"], key, sales);
      add(metrics["revenue"], key, revenue);
      add(metrics["profit"], key, profit);
      add(totals["sales"], p.name, sales);
      add(totals["revenue"], p.name, revenue);
      add(totals["profit"], p.name, profit);
      // Orders without a shipping state still count in the figures above, so the state counts of a
      // period can add up to less than its sales.
      if (!state.empty()) {
        if (!metrics["states"].contains(state)) metrics["states"][state] = Json::object();
        add(metrics["states"][state], key, sales);
        add(totals["states"][p.name], state, sales);
      }
    }
  }
  report["totals"] = std::move(totals);
  return report;
}

// The platform makes a slug from the name when the merchant gives none.
QString slugOf(const QString& name) {
  // Decomposing splits an accented letter into its plain letter and a mark; the mark fails both
  // tests below and drops out. "Café - Noir!" becomes cafe-noir, since the run of spaces and
  // dashes leaves a single dash.
  QString out;
  for (const QChar c : name.normalized(QString::NormalizationForm_D).toLower()) {
    if (c.isLetterOrNumber() && c.unicode() < 128)
      out += c;
    else if ((c.isSpace() || c == QLatin1Char('-')) && !out.endsWith(QLatin1Char('-')))
      out += QLatin1Char('-');
  }
  while (out.endsWith(QLatin1Char('-'))) out.chop(1);
  // A name with no ASCII letter or digit, such as one in Arabic script, leaves nothing, and the
  // fixed word stands in.
  return out.isEmpty() ? QStringLiteral("product") : out;
}

// The products list's filter vocabulary on a stored record: the platform
// filters on snake-case columns and on values it derives from the record,
// while the records themselves carry camel-case keys.
Json productFilterView(const Json& record) {
  // Starting from a full copy keeps the record's own keys filterable too. The view serves matching
  // and ordering and is not sent, so the derived members stay out of the reply.
  Json view = record;
  if (!record.is_object()) return view;
  const auto copied = [&](const char* from, const char* to) { view[to] = record.value(from, Json()); };
  copied("categoryId", "category_id");
  copied("createdAt", "created_at");
  copied("updatedAt", "updated_at");
  const Json media = record.value("media", Json());
  view["has_media"] = media.is_array() && !media.empty();
  const Json photo = record.value("photoUrl", Json());
  view["has_photo"] = photo.is_string() && !photo.get<std::string>().empty();
  // No stock figure: the stock is not counted and the product never runs out.
  const Json stock = record.value("stock", Json());
  view["in_stock"] = stock.is_null() || (stock.is_number() && stock.get<double>() > 0);
  const Json variant = record.value("variant", Json());
  // The view replaces the variant object with a yes or no: true just when it has at least one
  // option.
  view["variant"] = variant.is_object() && variant.value("options", Json::array()).is_array() &&
                    !variant.value("options", Json::array()).empty();
  return view;
}

// Nothing comes back for text that neither ISO form can read. The list turns that into a
// validation error for a query value and into a skipped record for a stored createdAt.
std::optional<QDateTime> productsListInstant(const QString& text) {
  QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(text, Qt::ISODate);
  if (!at.isValid()) return std::nullopt;
  return at;
}

// Numbers by value, anything else by its text (ISO dates sort as text);
// a missing value sorts after every present one.
bool productsOrderedBefore(const Json& a, const Json& b) {
  // When just one side is null, the other comes first; two nulls end up comparing equal through
  // their identical text, as the sort's strict ordering requires.
  if (a.is_null() != b.is_null()) return b.is_null();
  if (a.is_number() && b.is_number()) return a.get<double>() < b.get<double>();
  const auto text = [](const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); };
  return text(a) < text(b);
}

// GET /v1/products: the generic list after the products' own query keys
// ("createdAfter", "createdBefore", "filterator" with its "ordering") have
// narrowed and ordered the records.
Reply productsListReply(FakePlatform& platform, const Request& request) {
  const QString createdAfterKey = QStringLiteral("createdAfter");
  const QString createdBeforeKey = QStringLiteral("createdBefore");
  std::optional<QDateTime> after, before;
  for (const QString& key : {createdAfterKey, createdBeforeKey}) {
    const std::optional<QString> text = request.queryValue(key);
    if (!text) continue;
    const std::optional<QDateTime> at = productsListInstant(*text);
    if (!at) return Reply::validation(Json::array({violation(QStringLiteral("The %1 must be a date").arg(key),
                                                             QStringLiteral("date"), key)}));
    (key == createdAfterKey ? after : before) = at;
  }
  Json filterator = nullptr;
  if (const auto raw = request.queryValue(QStringLiteral("filterator"))) {
    filterator = Json::parse(raw->toStdString(), nullptr, /*allow_exceptions=*/false);
    if (filterator.is_discarded()) return Reply::error(400, QStringLiteral("filterator is not valid JSON"));
    if (const auto problem = filteratorProblem(filterator)) return Reply::error(400, *problem);
  }
  std::vector<std::pair<Json, Json>> kept;  // record, its filter view
  for (const Json& record : platform.collection(QStringLiteral("products"))) {
    if (after || before) {
      const std::optional<QDateTime> created =
          productsListInstant(QString::fromStdString(record.value("createdAt", std::string())));
      // Both bounds are inclusive: a product created exactly at createdAfter stays. Once either
      // bound is given, a product whose creation time cannot be read is left out.
      if (!created || (after && *created < *after) || (before && *created > *before)) continue;
    }
    Json view = productFilterView(record);
    if (!matchesFilterator(view, filterator)) continue;
    kept.emplace_back(record, std::move(view));
  }
  // Reading a member of a null value would throw, so a missing filterator gives an empty ordering.
  const Json ordering = filterator.is_object() ? filterator.value("ordering", Json::array()) : Json::array();
  if (ordering.is_array()) {
    // Sorting by the last key first, each time stably, makes the first entry the main one: for
    // category_id then created_at, products are sorted by date, then by category, and the dates
    // stay in order inside each category.
    for (auto it = ordering.rbegin(); it != ordering.rend(); ++it) {
      if (!it->is_object() || !it->value("field", Json()).is_string()) continue;
      const std::string field = (*it)["field"].get<std::string>();
      const bool descending = it->value("dir", std::string("asc")) == "desc";
      std::stable_sort(kept.begin(), kept.end(), [&](const auto& x, const auto& y) {
        const Json a = x.second.value(field, Json()), b = y.second.value(field, Json());
        // Nulls are compared without regard to the direction; swapping the sides for desc would
        // bring products lacking the value to the front.
        if (a.is_null() || b.is_null()) return productsOrderedBefore(a, b);
        return descending ? productsOrderedBefore(b, a) : productsOrderedBefore(a, b);
      });
    }
  }
  Json records = Json::array();
  for (auto& entry : kept) records.push_back(std::move(entry.first));
  // The generic list would apply the filterator again to the raw records, which lack view members
  // such as in_stock, so it gets a copy of the request without it. Page, limit, q and the plain
  // filters stay for it to handle.
  Request rest = request;
  rest.query.removeIf([&](const auto& item) {
    return item.first == createdAfterKey || item.first == createdBeforeKey || item.first == u"filterator";
  });
  return platform.listReply(QStringLiteral("products"), rest, records);
}

}  // namespace

// {"lor": {...}} over the last eight days, oldest first: per day the
// completed, cancelled and other orders that hold the product.
Json liteOrdersReportOfProduct(const Json& product, const Json& orders, const QDateTime& now) {
  // The window is today and the 7 days before it, counted in UTC. An order is counted once, on its
  // creation day, however many of its lines hold the product.
  const QDate last = now.toUTC().date();
  const QDate first = last.addDays(-7);
  Json rows = Json::array();
  for (int i = 0; i < 8; ++i) rows.push_back(Json::array({0, 0, 0}));
  qint64 total = 0;
  for (const Json& order : orders) {
    if (!order.is_object() || order.value("storeId", Json()) != product["storeId"]) continue;
    bool holds = false;
    for (const Json& item : order.value("items", Json::array())) holds = holds || item.value("productId", Json()) == product["id"];
    if (!holds) continue;
    const QDate day = QDateTime::fromString(QString::fromStdString(order.value("createdAt", std::string())), Qt::ISODateWithMs)
                          .toUTC()
                          .date();
    if (day < first || day > last) continue;
    const std::string status = order.value("status", std::string());
    const int column = status == "completed" ? 0 : status == "cancelled" ? 1 : 2;
    // A completed order created two days after first raises row 2, column 0. The range test above
    // keeps the row index within 0 to 7.
    Json& cell = rows[size_t(first.daysTo(day))][size_t(column)];
    cell = cell.get<qint64>() + 1;
    ++total;
  }
  Json lor = Json::object();
  lor["lastSync"] = now.toUTC().toString(Qt::ISODateWithMs).toStdString();
  // This is the last day of the window, whether or not an order fell on it.
  lor["lastItemDate"] = last.toString(Qt::ISODate).toStdString();
  lor["totalOrders"] = total;
  lor["rows"] = std::move(rows);
  return Json{{"lor", std::move(lor)}};
}

FAKE_PLATFORM_ROUTES(products) {
  FakePlatform* p = &platform;
  // One store's products or categories, paged: the generic list once the
  // caller is known to work in the store ("status" may repeat; "q" searches
  // the name).
  for (const QString& word : {QStringLiteral("products"), QStringLiteral("categories")}) {
    // The word is captured by value because the loop's own string is gone by the time a request
    // arrives.
    p->addRoute("GET", QStringLiteral("/v1/") + word, [p, word](const Request& r) {
      if (const std::optional<QString> storeId = r.queryValue(QStringLiteral("store_id")))
        if (const auto refused = refuseStoreAccess(*p, r, *storeId)) return *refused;
      if (word == u"products") return productsListReply(*p, r);
      return p->listReply(word, r, p->collection(word));
    });
  }
  // A category is made in a store the caller works in; it needs a name.
  p->addRoute("POST", QStringLiteral("/v1/categories"), [p](const Request& r) {
    if (auto refused = refuseNewStoreRecord(*p, r)) return *refused;
    Json value = r.json;
    // An id sent by the caller is overwritten, unlike in product creation, which keeps a text id.
    value["id"] = (QStringLiteral("cat_") + p->newId()).toStdString();
    value["createdAt"] = FakePlatform::nowText().toStdString();
    value["updatedAt"] = value["createdAt"];
    return Reply::json(p->putRecord(QStringLiteral("categories"), std::move(value)), 201);
  });
  // The product's store never changes through an update; the caller must
  // work in it.
  const auto productUpdate = [p](const Request& r) {
    // The changes go into a copy, so a refusal on the way leaves the stored product as it was;
    // putRecord at the end saves the result.
    Json found = p->record(QStringLiteral("products"), r.param(QStringLiteral("id")));
    if (found.is_null()) return Reply::notFound();
    if (const auto refused = refuseStoreAccess(*p, r, textMember(found, "storeId"))) return *refused;
    if (auto refused = refuseNonJsonObject(r)) return *refused;
    // Sending the unchanged storeId is accepted, so a client may return the whole record it was
    // given.
    if (r.json.contains("storeId") && r.json["storeId"] != found["storeId"])
      return Reply::validation(Json::array({violation(QStringLiteral("The store of a product cannot change"),
                                                      QStringLiteral("immutable"), QStringLiteral("storeId"))}));
    if (p->updatesReplaceWhole()) {
      // Members missing from the body disappear, except those the platform owns: a stored product
      // with price 500 and sold 4, updated with a name and sold 9, ends with that name, sold 4 and
      // no price.
      Json replaced = r.json;
      for (const char* owned : {"id", "storeId", "createdAt", "sold", "views", "likes", "dislikes", "verifiedAt",
                                "blockedAt", "categoryRelation"}) {
        // Erased even when the stored product lacks it, so a body cannot bring in verifiedAt or
        // another owned member.
        replaced.erase(owned);
        if (found.contains(owned)) replaced[owned] = found[owned];
      }
      found = std::move(replaced);
    } else {
      // Merging leaves members the body does not name untouched; a null in the body is stored as
      // null and does not remove the member.
      for (auto it = r.json.begin(); it != r.json.end(); ++it) {
        if (it.key() == "id" || it.key() == "createdAt") continue;
        found[it.key()] = it.value();
      }
    }
    // Set last, so an updatedAt in the body is overwritten.
    found["updatedAt"] = FakePlatform::nowText().toStdString();
    return Reply::json(p->putRecord(QStringLiteral("products"), std::move(found)));
  };
  p->addRoute("PUT", QStringLiteral("/v1/products/:id"), productUpdate);
  p->addRoute("PATCH", QStringLiteral("/v1/products/:id"), productUpdate);
  p->addRoute("DELETE", QStringLiteral("/v1/products/:id"), [p](const Request& r) {
    const QString id = r.param(QStringLiteral("id"));
    const Json found = p->record(QStringLiteral("products"), id);
    if (found.is_null()) return Reply::notFound();
    if (const auto refused = refuseStoreAccess(*p, r, textMember(found, "storeId"))) return *refused;
    Json& records = p->mutableCollection(QStringLiteral("products"));
    for (auto it = records.begin(); it != records.end(); ++it)
      if (it->is_object() && it->value("id", Json()) == id.toStdString()) {
        records.erase(it);
        break;
      }
    return Reply::noContent();
  });
  p->addRoute("POST", QStringLiteral("/v1/products"), [p](const Request& r) {
    if (auto refused = refuseNewStoreRecord(*p, r)) return *refused;
    // A name the platform refuses, for the importers' failure paths.
    if (r.json.value("name", Json()) == "REJECT-ME")
      return Reply::validation(Json::array({violation(QStringLiteral("The name is not allowed"),
                                                      QStringLiteral("invalid"), QStringLiteral("name"))}));
    Json value = r.json;
    value.erase("createdAt");
    value.erase("updatedAt");
    // The update handler saves changed products through putRecord under their existing id, so a
    // taken id has to be caught before that call.
    if (value.contains("id") && value["id"].is_string() &&
        !p->record(QStringLiteral("products"), QString::fromStdString(value["id"])).is_null())
      return Reply::validation(Json::array({violation(QStringLiteral("The id has already been taken"),
                                                      QStringLiteral("unique"), QStringLiteral("id"))}));
    if (!value.value("slug", Json()).is_string())
      value["slug"] = slugOf(QString::fromStdString(value.value("name", std::string()))).toStdString();
    return Reply::json(p->putRecord(QStringLiteral("products"), std::move(value)), 201);
  });
  p->addRoute("GET", QStringLiteral("/v1/stores/:storeId/products/:id/report"), [p](const Request& r) {
    if (auto refused = refuseStoreAccess(*p, r, r.param(QStringLiteral("storeId")))) return *refused;
    const Json product = p->record(QStringLiteral("products"), r.param(QStringLiteral("id")));
    // The product is looked up by its id alone, so its store is compared with the one in the path;
    // a product of another store answers as not found.
    if (product.is_null() || product.value("storeId", Json()) != r.param(QStringLiteral("storeId")).toStdString())
      return Reply::notFound();
    return Reply::json(productReport(product, p->collection(QStringLiteral("orders")), QDateTime::currentDateTimeUtc()));
  });
  p->addRoute("GET", QStringLiteral("/v1/stores/:storeId/products/:id/analytics/lor"), [p](const Request& r) {
    const Json product = p->record(QStringLiteral("products"), r.param(QStringLiteral("id")));
    if (product.is_null() || product.value("storeId", Json()) != r.param(QStringLiteral("storeId")).toStdString())
      return Reply::notFound();
    return Reply::json(
        liteOrdersReportOfProduct(product, p->collection(QStringLiteral("orders")), QDateTime::currentDateTimeUtc()));
  });
}

}  // namespace fake_platform
