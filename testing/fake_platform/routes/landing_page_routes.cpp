// A store's landing pages as the platform serves them to its members (the
// list, find, create, update and delete, each for a store the caller works
// in), its landing-page templates, and the lite orders report of a landing
// page: that of the product it sells.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"
#include "testing/fake_platform/store_access.h"

#include <QDateTime>

namespace fake_platform {

// Registers the handlers that list, read and change landing pages, and the report that leads from
// a page to its product and on to the orders. The list takes its store from the query, while
// handlers for a single page must load the record first, since only the record tells which store
// it belongs to. Access helpers return an optional reply, and a handler that gets one sends it and
// stops before changing anything. Creation and update both finish in putRecord, whereas deletion
// edits the live collection directly. The report handler passes the product, the orders and the
// current UTC time to liteOrdersReportOfProduct.
Json liteOrdersReportOfProduct(const Json& product, const Json& orders, const QDateTime& now);

FAKE_PLATFORM_ROUTES(landing_pages) {
  FakePlatform* p = &platform;
  // Captured by value below, because this local is gone by the time a request arrives.
  const QString pages = QStringLiteral("product_landing_pages");
  // Pages are listed one store at a time.
  p->addRoute("GET", QStringLiteral("/v1/product_landing_pages"), [p, pages](const Request& r) {
    const std::optional<QString> storeId = r.queryValue(QStringLiteral("store_id"));
    // A missing store_id and an empty one get the same 400, so the access check below has a store
    // to work with.
    if (!storeId || storeId->isEmpty()) return Reply::error(400, QStringLiteral("store_id is required"));
    if (const auto refused = refuseStoreAccess(*p, r, *storeId)) return *refused;
    return p->listReply(pages, r, p->collection(pages));
  });
  p->addRoute("GET", QStringLiteral("/v1/product_landing_page_templates"), [p](const Request& r) {
    // The store is optional for templates, unlike for pages; the access check runs only when
    // store_id is given.
    if (const std::optional<QString> storeId = r.queryValue(QStringLiteral("store_id")))
      if (const auto refused = refuseStoreAccess(*p, r, *storeId)) return *refused;
    const QString word = QStringLiteral("product_landing_page_templates");
    return p->listReply(word, r, p->collection(word));
  });
  // A page is made in a store the caller works in, for one of its products.
  p->addRoute("POST", QStringLiteral("/v1/product_landing_pages"), [p, pages](const Request& r) {
    if (auto refused = refuseNewStoreRecord(*p, r)) return *refused;
    if (textMember(r.json, "productId").isEmpty())
      return Reply::validation(Json::array({violation(QStringLiteral("The productId field is required"),
                                                      QStringLiteral("required"), QStringLiteral("productId"))}));
    // Reading with a null default makes a missing "defaults" fail just as a null or a list does.
    // value() throws on a body that is not an object, so the checks above must stay in front.
    if (!r.json.value("defaults", Json()).is_object())
      return Reply::validation(Json::array({violation(QStringLiteral("The defaults field must be an object"),
                                                      QStringLiteral("object"), QStringLiteral("defaults"))}));
    // The whole body is kept, extra fields included. The id and both times are set afterwards, so
    // values the client sent for them are overwritten.
    Json value = r.json;
    value["id"] = (QStringLiteral("lpg_") + p->newId()).toStdString();
    value["createdAt"] = FakePlatform::nowText().toStdString();
    value["updatedAt"] = value["createdAt"];
    // These keys are always present in a stored page: null when not sent, untouched when sent.
    for (const char* key : {"template", "product", "store"})
      if (!value.contains(key)) value[key] = nullptr;
    return Reply::json(p->putRecord(pages, std::move(value)), 201);
  });
  // The other calls address one page of a store the caller works in; its
  // store never changes through an update.
  p->addRoute("GET", QStringLiteral("/v1/product_landing_pages/:id"), [p, pages](const Request& r) {
    const Json found = p->record(pages, r.param(QStringLiteral("id")));
    if (found.is_null()) return Reply::notFound();
    // An unknown id has already ended in a 404, so access is judged on the store of a page that
    // exists.
    if (const auto refused = refuseStoreAccess(*p, r, textMember(found, "storeId"))) return *refused;
    return Reply::json(found);
  });
  p->addRoute("PUT", QStringLiteral("/v1/product_landing_pages/:id"), [p, pages](const Request& r) {
    Json found = p->record(pages, r.param(QStringLiteral("id")));
    if (found.is_null()) return Reply::notFound();
    if (const auto refused = refuseStoreAccess(*p, r, textMember(found, "storeId"))) return *refused;
    // Must come before the merge, since iterator keys exist only for JSON objects.
    if (auto refused = refuseNonJsonObject(r)) return *refused;
    // An update may leave "defaults" out, unlike a create, but may not set it to null or to
    // another type.
    if (r.json.contains("defaults") && !r.json["defaults"].is_object())
      return Reply::validation(Json::array({violation(QStringLiteral("The defaults field must be an object"),
                                                      QStringLiteral("object"), QStringLiteral("defaults"))}));
    // The merge is shallow: keys not sent keep their value, and a sent one replaces the old value
    // whole. Stored defaults {"a":1,"b":2} updated with {"a":3} become {"a":3}.
    for (auto it = r.json.begin(); it != r.json.end(); ++it) {
      // These keys are skipped silently, not refused, so a client may send back the full page it
      // read.
      if (it.key() == "id" || it.key() == "createdAt" || it.key() == "storeId") continue;
      found[it.key()] = it.value();
    }
    // Set after the merge so that an updatedAt in the body does not win.
    found["updatedAt"] = FakePlatform::nowText().toStdString();
    return Reply::json(p->putRecord(pages, std::move(found)));
  });
  p->addRoute("DELETE", QStringLiteral("/v1/product_landing_pages/:id"), [p, pages](const Request& r) {
    const QString id = r.param(QStringLiteral("id"));
    const Json found = p->record(pages, id);
    if (found.is_null()) return Reply::notFound();
    if (const auto refused = refuseStoreAccess(*p, r, textMember(found, "storeId"))) return *refused;
    // The record read above is a copy, so the removal has to work on the live collection.
    Json& records = p->mutableCollection(pages);
    for (auto it = records.begin(); it != records.end(); ++it)
      if (it->is_object() && it->value("id", Json()) == id.toStdString()) {
        // Erasing invalidates the iterator, so the loop must end here.
        records.erase(it);
        break;
      }
    return Reply::noContent();
  });
  p->addRoute("GET", QStringLiteral("/v1/stores/:storeId/product_landing_pages/:id/analytics/lor"), [p](const Request& r) {
    const Json page = p->record(QStringLiteral("product_landing_pages"), r.param(QStringLiteral("id")));
    // A page of another store is answered like an unknown one. Comparing as Json lets a missing or
    // null storeId simply differ instead of throwing.
    if (page.is_null() || page.value("storeId", Json()) != r.param(QStringLiteral("storeId")).toStdString())
      return Reply::notFound();
    const Json product = p->record(QStringLiteral("products"), QString::fromStdString(page.value("productId", std::string())));
    // A page whose product no longer exists is not an error; its report is null.
    if (product.is_null()) return Reply::json(Json{{"lor", nullptr}});
    return Reply::json(
        liteOrdersReportOfProduct(product, p->collection(QStringLiteral("orders")), QDateTime::currentDateTimeUtc()));
  });
}

}  // namespace fake_platform
