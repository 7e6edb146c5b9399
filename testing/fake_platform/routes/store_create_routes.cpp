// Creating a store: the signed-in user becomes its owner; the name and a
// free, well-formed slug are required, refused field by field as the
// platform does.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"

#include <QRegularExpression>

namespace fake_platform {

// Adds the one route that turns a request body into a store record. A missing session (401) or a
// body that is no object (400) ends the request at once, while name and slug errors are gathered
// so that one reply carries both. Nothing is saved unless that list is empty.
FAKE_PLATFORM_ROUTES(store_create) {
  FakePlatform* p = &platform;

  p->addRoute("POST", QStringLiteral("/v1/stores"), [p](const Request& r) {
    const std::optional<QString> owner = p->authenticatedUser(r);
    if (!owner) return Reply::error(401, QStringLiteral("Unauthorized access"));
    if (!r.json.is_object()) return Reply::error(400, QStringLiteral("The body must be a JSON object"));
    Json errors = Json::array();
    if (textMember(r.json, "name").trimmed().isEmpty())
      errors.push_back(violation(QStringLiteral("The name field is required."), QStringLiteral("required"), QStringLiteral("name")));
    const QString slug = textMember(r.json, "slug");
    // "shop-2" passes; "2shop" and "Shop" fail on the first character. Only a well-formed slug is
    // compared with the other stores, so a slug earns at most one error.
    static const QRegularExpression shape(QStringLiteral("^[a-z][a-z0-9-]*$"));
    if (!shape.match(slug).hasMatch()) {
      errors.push_back(violation(QStringLiteral("The slug format is invalid."), QStringLiteral("regex"), QStringLiteral("slug")));
    } else {
      for (const Json& store : p->collection(FakePlatform::kStores))
        if (store.value("slug", "") == slug.toStdString()) {
          errors.push_back(violation(QStringLiteral("The slug has already been taken."), QStringLiteral("unique"),
                                     QStringLiteral("slug")));
          break;
        }
    }
    if (!errors.empty()) return Reply::validation(errors);
    Json store = r.json;
    // The body's other members are stored as sent, so these are dropped or overwritten: a client
    // can't choose the id, the owner or the members, nor create a store already verified or
    // blocked.
    store.erase("id");
    store.erase("createdAt");
    store.erase("updatedAt");
    store["userId"] = owner->toStdString();
    store["members"] = Json::object();
    store["verifiedAt"] = nullptr;
    store["blockedAt"] = nullptr;
    return Reply::json(p->putRecord(FakePlatform::kStores, std::move(store)), 201);
  });
}

}  // namespace fake_platform
