// A category's update and delete: the caller must work in the category's
// store, and its store never changes. A null member clears it.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"
#include "testing/fake_platform/store_access.h"

namespace fake_platform {

namespace {

// Updates and removes one category by its id. Both handlers load the record first, answer 404 when
// there is none, and check the caller against the store named in the stored record, not in the
// body, before they change anything. A storeId that is missing or not text gives an empty name to
// that check.
QString categoryStoreOf(const Json& category) {
  const Json store = category.value("storeId", Json());
  return store.is_string() ? QString::fromStdString(store.get<std::string>()) : QString();
}

}  // namespace

FAKE_PLATFORM_ROUTES(categories) {
  FakePlatform* p = &platform;
  p->addRoute("PUT", QStringLiteral("/v1/categories/:id"), [p](const Request& r) {
    Json found = p->record(QStringLiteral("categories"), r.param(QStringLiteral("id")));
    if (found.is_null()) return Reply::notFound();
    if (const auto refused = refuseStoreAccess(*p, r, categoryStoreOf(found))) return *refused;
    if (auto refused = refuseNonJsonObject(r)) return *refused;
    for (auto it = r.json.begin(); it != r.json.end(); ++it) {
      // These members are passed over without an error, so a client may send a whole record back.
      if (it.key() == "id" || it.key() == "createdAt" || it.key() == "storeId") continue;
      // Members the body leaves out keep their stored value.
      found[it.key()] = it.value();
    }
    found["updatedAt"] = FakePlatform::nowText().toStdString();
    return Reply::json(p->putRecord(QStringLiteral("categories"), std::move(found)));
  });
  p->addRoute("DELETE", QStringLiteral("/v1/categories/:id"), [p](const Request& r) {
    const QString id = r.param(QStringLiteral("id"));
    const Json found = p->record(QStringLiteral("categories"), id);
    if (found.is_null()) return Reply::notFound();
    if (const auto refused = refuseStoreAccess(*p, r, categoryStoreOf(found))) return *refused;
    Json& records = p->mutableCollection(QStringLiteral("categories"));
    for (auto it = records.begin(); it != records.end(); ++it)
      if (it->is_object() && it->value("id", Json()) == id.toStdString()) {
        // Erasing invalidates the array's iterators, so the loop has to end here.
        records.erase(it);
        break;
      }
    return Reply::noContent();
  });
}

}  // namespace fake_platform
