#pragma once
// Invitations to join a store, and the checks of what the signed-in user may
// see and do in a store.
#include "quelva/core/record.h"
#include "quelva/stores/store_member.h"

namespace quelva {

struct AuthResponse;
struct Store;

QUELVA_ENUM(StoreInviteStatus, pending, accepted, revoked, expired)

// What an invitee sees of the store before joining.
struct StoreInviteStore {
  QString id;
  QString name;
  std::optional<QString> iconUrl;
  std::optional<QString> logoUrl;

  QUELVA_RECORD(StoreInviteStore, QF(id), QF(name), QF(iconUrl), QF(logoUrl))
};

struct StoreInvite {
  QString id;
  QString storeId;
  QString email;
  StoreMemberRole role = StoreMemberRole::viewer;
  QString invitedBy;
  StoreInviteStatus status = StoreInviteStatus::pending;
  std::optional<DateTime> acceptedAt;
  DateTime expiresAt;
  JsonObject metadata;
  DateTime createdAt;
  DateTime updatedAt;
  std::optional<StoreInviteStore> store;
  // The secret of the invitation link, needed to accept.
  std::optional<QString> token;
  std::optional<QStringList> scopes;

  QUELVA_RECORD(StoreInvite, QF(id), QF(storeId), QF(email), QF(role), QF(invitedBy), QF(status), QF(acceptedAt),
                QF(expiresAt), QF(metadata).orDefault(), QF(createdAt), QF(updatedAt), QF(store),
                QF(token).credential(), QF(scopes).notInJson())
};

// A member may do what a scope names when their scopes hold "*" or "store",
// the scope or one of its older names, or, for a read-only scope, the full
// scope of the same area (or one of its older names). No member: nothing.
[[nodiscard]] bool memberHasScope(const StoreMember* member, const QString& scope);

// The session's standing in one store.
[[nodiscard]] bool isOwner(const AuthResponse& session, const Store& store);
[[nodiscard]] bool isEditor(const AuthResponse& session, const Store& store);
// The owner may do everything; a member what their scopes allow.
[[nodiscard]] bool hasScope(const AuthResponse& session, const Store& store, const QString& scope);

}  // namespace quelva
