/*
 * Ties each struct's members to JSON through a field list, where a member's options change how it
 * is read or written. UserRepository keeps an AuthResponse as the session and exchanges only the
 * user in it when the profile changes.
 */
#pragma once
// The platform's account record, the signed-in merchant's profile update and
// the session value (user plus API token).

#include "quelva/core/record.h"

namespace quelva {

struct EmbaddedWallet {
  QString currency = QStringLiteral("DZD");
  double balance = 0;

  QUELVA_RECORD(EmbaddedWallet, QF(currency).orDefault(), QF(balance).orDefault())
};

struct User {
  QString id;
  std::optional<QString> name;
  QString email;
  std::optional<QString> phone;
  std::optional<QString> photoUrl;
  std::optional<DateTime> emailVerifiedAt;
  std::optional<DateTime> phoneVerifiedAt;
  std::optional<DateTime> verifiedAt;
  std::optional<DateTime> blockedAt;
  std::optional<DateTime> partnerApprovedAt;
  DateTime createdAt;
  DateTime updatedAt;
  EmbaddedWallet wallet;
  JsonObject metadata;
  JsonObject social;
  JsonObject claims;

  QUELVA_RECORD(User, QF(id), QF(name), QF(email), QF(phone), QF(photoUrl), QF(emailVerifiedAt),
                QF(phoneVerifiedAt), QF(verifiedAt), QF(blockedAt), QF(partnerApprovedAt), QF(createdAt),
                QF(updatedAt), QF(wallet).orDefault(), QF(metadata).orDefault(), QF(social).orDefault(),
                QF(claims).orDefault())
};

// Sent with toUpdateJson(): only the fields the caller set travel, since a
// null e-mail or phone would erase the merchant's own.
struct UserUpdateMe {
  std::optional<QString> name;
  std::optional<QString> email;
  std::optional<QString> phone;
  std::optional<QString> photoUrl;
  // Not optional, so an empty object cannot be told from one never set; updateMe() takes an empty
  // one out of the body unless setToNull names it.
  JsonObject metadata;
  std::optional<DateTime> emailVerifiedAt;
  std::optional<DateTime> phoneVerifiedAt;
  std::optional<DateTime> verifiedAt;
  std::optional<QString> oldPassword;
  std::optional<QString> newPassword;
  // Names the fields to be sent as null on purpose. It steers the writing and is itself no part of
  // the JSON.
  QStringList setToNull;

  QUELVA_RECORD(UserUpdateMe, QF(name), QF(email), QF(phone), QF(photoUrl), QF(metadata).orDefault(),
                QF(emailVerifiedAt), QF(phoneVerifiedAt), QF(verifiedAt), QF(oldPassword).credential(),
                QF(newPassword).credential(), QF(setToNull).notInJson())
};

struct AuthToken {
  QString type;
  std::optional<QString> name;
  // The bearer text. When a running session is verified, readAuthReply() writes in the one already
  // in use; save() logs an error for a session that has none.
  std::optional<QString> token;
  QStringList abilities;
  std::optional<DateTime> lastUsedAt;
  std::optional<DateTime> expiresAt;

  QUELVA_RECORD(AuthToken, QF(type), QF(name), QF(token).credential(), QF(abilities), QF(lastUsedAt),
                QF(expiresAt))
};

// copyWith() takes a new user and copies the token, so a profile change leaves the bearer as it
// was.
struct AuthResponse {
  User user;
  AuthToken token;

  QUELVA_RECORD(AuthResponse, QF(user), QF(token))

  [[nodiscard]] AuthResponse copyWith(User newUser) const { return {std::move(newUser), token}; }
};

}  // namespace quelva
