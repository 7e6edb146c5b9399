/*
 * Checks how user records and tokens turn into JSON and text, with no server involved: defaults
 * are filled in, round trips compare equal, a missing required field throws, and secrets stay out
 * of toString().
 */
#include "quelva/users/user.h"

#include <gtest/gtest.h>

using quelva::Json;
using quelva::User;

namespace {

// A sparse user: the phone is an explicit null and the wallet names no currency. One timestamp has
// a space and microseconds where the others have a T and milliseconds, so reading must take both
// forms.
Json userJson() {
  return Json::parse(QByteArrayLiteral(R"({"id":"u1","name":"Amel","email":"a@example.dz","phone":null,
    "emailVerifiedAt":"2025-03-02 09:15:00.123456Z","createdAt":"2025-03-02T09:10:00.000Z",
    "updatedAt":"2026-11-20T14:32:10.000Z","wallet":{"balance":1500}})"));
}

TEST(UserRecord, DefaultsAndRoundTrip) {
  const User user = User::fromJson(userJson());
  EXPECT_EQ(user.wallet.currency, "DZD");
  EXPECT_EQ(user.wallet.balance, 1500.0);
  const Json written = user.toJson();
  // The input has 8 keys and the output 16: unset fields are written too, metadata for instance as
  // an empty object.
  EXPECT_EQ(written.keys().size(), 16);
  EXPECT_TRUE(written.contains("phone") && written.value("phone").isNull());
  EXPECT_EQ(written.value("metadata"), Json::object());
  EXPECT_EQ(User::fromJson(written), user);
  EXPECT_EQ(User::fromJson(Json::parse(written.dump())), user);
}

TEST(UserRecord, MissingRequiredFieldFails) {
  Json json = userJson();
  json.remove("createdAt");
  EXPECT_THROW((void)User::fromJson(json), quelva::TypeError);
}

TEST(UserRecord, WalletBalanceIntegerAndRealAreEqual) {
  EXPECT_EQ(quelva::EmbaddedWallet::fromJson(Json::parse(QByteArrayLiteral(R"({"balance":20})"))),
            quelva::EmbaddedWallet::fromJson(Json::parse(QByteArrayLiteral(R"({"balance":20.0})"))));
}

TEST(UserUpdateMe, SendsOnlySetFieldsAndMasksPasswords) {
  quelva::UserUpdateMe update;
  update.oldPassword = QStringLiteral("old-secret");
  update.newPassword = QStringLiteral("new-secret");
  const Json body = update.toUpdateJson();
  // Metadata may or may not be sent: mid(0) keeps the whole expected list, mid(1) drops its first
  // entry.
  EXPECT_EQ(body.keys(), (QStringList{"metadata", "oldPassword", "newPassword"}).mid(body.contains("metadata") ? 0 : 1));
  EXPECT_FALSE(body.contains("email"));
  EXPECT_FALSE(body.contains("phone"));
  EXPECT_FALSE(update.toString().contains("secret"));
}

TEST(AuthToken, TextFormMasksBearer) {
  const auto token = quelva::AuthToken::fromJson(
      Json::parse(QByteArrayLiteral(R"({"type":"bearer","token":"fpt_abc","abilities":["*"]})")));
  EXPECT_EQ(token.token, "fpt_abc");
  EXPECT_FALSE(token.toString().contains("fpt_abc"));
  quelva::AuthResponse session{User::fromJson(userJson()), token};
  EXPECT_FALSE(session.toString().contains("fpt_abc"));
}

}  // namespace
