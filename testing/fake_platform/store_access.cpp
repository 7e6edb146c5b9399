/*
 * Checks that a route runs before it acts: each returns the reply that refuses the call, or
 * nullopt to let it go on. They build on one another: the check for a new record runs the body
 * check, then the store check by id, which reads the record and passes it to the check on a
 * record. Their order decides which refusal a caller sees when several apply.
 */
#include "testing/fake_platform/store_access.h"

#include "testing/fake_platform/fake_platform.h"

namespace fake_platform {

bool worksInStore(const Json& store, const std::string& userId) {
  if (store.value("userId", "") == userId) return true;
  // Members are the keys of an object; with a null or a list here, the owner alone works in the
  // store.
  const Json members = store.value("members", Json::object());
  return members.is_object() && members.contains(userId);
}

std::optional<Reply> refuseStoreAccess(const FakePlatform& platform, const Request& request, const Json& store) {
  // This comes before the session switch, so an unknown store gives 404 even with the session
  // check off.
  if (store.is_null()) return Reply::notFound();
  if (!platform.authRequired()) return std::nullopt;
  const std::string userId = platform.authenticatedUser(request).value_or(QString()).toStdString();
  if (worksInStore(store, userId)) return std::nullopt;
  return Reply::error(403, QStringLiteral("You are not a member of this store"));
}

std::optional<Reply> refuseStoreAccess(const FakePlatform& platform, const Request& request, const QString& storeId) {
  // An empty id becomes a null record without a lookup, and so ends as 404.
  return refuseStoreAccess(platform, request,
                           storeId.isEmpty() ? Json() : platform.record(FakePlatform::kStores, storeId));
}

std::optional<Reply> refuseNonJsonObject(const Request& request) {
  if (request.json.is_object()) return std::nullopt;
  return Reply::error(400, QStringLiteral("The body must be a JSON object"));
}

std::optional<Reply> refuseNewStoreRecord(const FakePlatform& p, const Request& r) {
  if (auto refused = refuseNonJsonObject(r)) return refused;
  const Json storeId = r.json.value("storeId", Json());
  // A storeId that is missing or not a string, such as 12, is passed on as an empty id.
  if (auto refused = refuseStoreAccess(p, r, storeId.is_string() ? QString::fromStdString(storeId.get<std::string>()) : QString()))
    return refused;
  const Json name = r.json.value("name", Json());
  if (!name.is_string() || name.get<std::string>().empty())
    return Reply::validation(Json::array({violation(QStringLiteral("The name field is required"),
                                                    QStringLiteral("required"), QStringLiteral("name"))}));
  return std::nullopt;
}

}  // namespace fake_platform
