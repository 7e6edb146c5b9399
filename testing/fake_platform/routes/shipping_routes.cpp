// One store's shipping price tables and legacy shipping methods, as the
// platform serves them: listed, made, changed and deleted only by someone who
// works in the table's store, whose store never changes through an update.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"
#include "testing/fake_platform/store_access.h"

namespace fake_platform {

namespace {

// Gives two collections the same list, create, read, update and delete routes through one
// installer, so a change there affects both. A handler that addresses one record looks it up
// first, then checks the caller's access to that record's store, and only then looks at the body
// or changes anything. Updates are made on a copy and saved with putRecord, while a delete erases
// from the collection itself.
const QString kShippingPricesWord = QStringLiteral("shipping_prices");
const QString kShippingMethodsWord = QStringLiteral("shipping_methods");

// The word is both the path segment and the collection's name; idPrefix goes in front of the ids
// made up for new records.
void installShippingResource(FakePlatform* p, const QString& word, const QString& idPrefix) {
  const QString collectionPath = QStringLiteral("/v1/") + word;
  const QString recordPath = collectionPath + QStringLiteral("/:id");
  // A list is always of one store: the platform refuses a list without it.
  p->addRoute("GET", collectionPath, [p, word](const Request& r) {
    const std::optional<QString> storeId = r.queryValue(QStringLiteral("store_id"));
    if (!storeId || storeId->isEmpty())
      return Reply::validation(Json::array({violation(QStringLiteral("The store_id field is required"),
                                                      QStringLiteral("required"), QStringLiteral("store_id"))}));
    if (const auto refused = refuseStoreAccess(*p, r, *storeId)) return *refused;
    // store_id is still in the request here, and the generic list turns it into a filter on
    // storeId, which keeps other stores' records out.
    return p->listReply(word, r, p->collection(word));
  });
  p->addRoute("POST", collectionPath, [p, word, idPrefix](const Request& r) {
    if (auto refused = refuseNewStoreRecord(*p, r)) return *refused;
    Json value = r.json;
    // A null id asks the platform to choose one.
    if (!value.value("id", Json()).is_string()) value["id"] = (idPrefix + p->newId()).toStdString();
    // The id is text by now, whether sent or made above, so it can be read without another check.
    if (!p->record(word, QString::fromStdString(value["id"].get<std::string>())).is_null())
      return Reply::validation(Json::array({violation(QStringLiteral("The id has already been taken"),
                                                      QStringLiteral("unique"), QStringLiteral("id"))}));
    // Times sent in the body are overwritten, and a new record's two times are equal.
    value["createdAt"] = FakePlatform::nowText().toStdString();
    value["updatedAt"] = value["createdAt"];
    return Reply::json(p->putRecord(word, std::move(value)), 201);
  });
  const auto update = [p, word](const Request& r) {
    Json found = p->record(word, r.param(QStringLiteral("id")));
    if (found.is_null()) return Reply::notFound();
    if (const auto refused = refuseStoreAccess(*p, r, textMember(found, "storeId"))) return *refused;
    if (auto refused = refuseNonJsonObject(r)) return *refused;
    // Repeating the present storeId passes; a different one is refused before the merge, so the
    // access checked against the old store still holds for the saved record.
    if (r.json.contains("storeId") && r.json["storeId"] != found["storeId"])
      return Reply::validation(Json::array({violation(QStringLiteral("The store of a record cannot change"),
                                                      QStringLiteral("immutable"), QStringLiteral("storeId"))}));
    // PUT merges just like PATCH: members the body leaves out keep their stored values.
    for (auto it = r.json.begin(); it != r.json.end(); ++it) {
      if (it.key() == "id" || it.key() == "createdAt") continue;
      found[it.key()] = it.value();
    }
    // Written after the merge, so the body cannot set it.
    found["updatedAt"] = FakePlatform::nowText().toStdString();
    return Reply::json(p->putRecord(word, std::move(found)));
  };
  p->addRoute("PUT", recordPath, update);
  p->addRoute("PATCH", recordPath, update);
  p->addRoute("GET", recordPath, [p, word](const Request& r) {
    const Json found = p->record(word, r.param(QStringLiteral("id")));
    if (found.is_null()) return Reply::notFound();
    if (const auto refused = refuseStoreAccess(*p, r, textMember(found, "storeId"))) return *refused;
    return Reply::json(found);
  });
  p->addRoute("DELETE", recordPath, [p, word](const Request& r) {
    const QString id = r.param(QStringLiteral("id"));
    const Json found = p->record(word, id);
    if (found.is_null()) return Reply::notFound();
    if (const auto refused = refuseStoreAccess(*p, r, textMember(found, "storeId"))) return *refused;
    Json& records = p->mutableCollection(word);
    for (auto it = records.begin(); it != records.end(); ++it)
      if (it->is_object() && it->value("id", Json()) == id.toStdString()) {
        // Leaving the loop right after this matters, since erase invalidates the iterator.
        records.erase(it);
        break;
      }
    return Reply::noContent();
  });
}

}  // namespace

FAKE_PLATFORM_ROUTES(shipping) {
  installShippingResource(&platform, kShippingPricesWord, QStringLiteral("shp_"));
  installShippingResource(&platform, kShippingMethodsWord, QStringLiteral("shm_"));
}

}  // namespace fake_platform
