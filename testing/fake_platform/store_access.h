#pragma once
// Whether the caller of a route may act for a store: the store's owner or
// one of its members, as the platform checks it on every store-scoped action.

#include "testing/fake_platform/http_message.h"

#include <QString>

#include <optional>
#include <string>

namespace fake_platform {

class FakePlatform;

// Whether `userId` owns the store record or is one of its members.
[[nodiscard]] bool worksInStore(const Json& store, const std::string& userId);

// The same check for a store record already read (null: unknown store).
[[nodiscard]] std::optional<Reply> refuseStoreAccess(const FakePlatform& platform, const Request& request,
                                                     const Json& store);

// None when the caller works in the store; otherwise the reply that says why
// not (404 for an unknown store, 403 for someone else's). With the session
// check off, every existing store is allowed.
[[nodiscard]] std::optional<Reply> refuseStoreAccess(const FakePlatform& platform, const Request& request,
                                                     const QString& storeId);

// 400 unless the body came as a JSON object.
[[nodiscard]] std::optional<Reply> refuseNonJsonObject(const Request& request);

// A record made in a store (a product, a category, a shipping table): the
// body a JSON object whose "storeId" names a store the caller works in, and
// a name, the one field the platform cannot make up.
[[nodiscard]] std::optional<Reply> refuseNewStoreRecord(const FakePlatform& platform, const Request& request);

}  // namespace fake_platform
