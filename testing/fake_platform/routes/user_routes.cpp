// The signed-in user's session and account: e-mail sign-in and sign-up, the
// session check, the push-token update, the own profile update, the
// password-reset e-mail and wallet transfers.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"

#include <cstring>

namespace fake_platform {

namespace {

// Registers the account routes on the fake platform, which keeps a user in two places: a JSON
// record in the "users" collection, and an account holding the e-mail and password, tied to the
// record by the user id. Sign-in and sign-up both end in sessionReply, which issues a token and
// wraps it with tokenJson. The session check, the profile update and the transfer work from the
// caller that authenticatedUser finds and answer 401 when no record comes back. Records are
// handled as copies, so a change counts only once putRecord stores it.
Json tokenJson(const QString& bearer) {
  return Json{{"type", "bearer"}, {"name", nullptr},        {"token", bearer.toStdString()},
              {"abilities", Json::array({"*"})}, {"lastUsedAt", nullptr}, {"expiresAt", nullptr}};
}

// The record is looked up before a token is issued, so an id without a user record gets a 404 and
// no token.
Reply sessionReply(FakePlatform& platform, const QString& userId) {
  const Json user = platform.record(QStringLiteral("users"), userId);
  if (user.is_null()) return Reply::notFound();
  return Reply::json(Json{{"user", user}, {"token", tokenJson(platform.issueToken(userId))}});
}

}  // namespace

FAKE_PLATFORM_ROUTES(users) {
  platform.addRoute(
      "POST", QStringLiteral("/v1/users/auth/signin"),
      [&platform](const Request& request) {
        const auto account = platform.findAccount(textMember(request.json, "email"), textMember(request.json, "password"));
        // An unknown e-mail and a wrong password both come back as an empty result, so the client
        // gets the same refusal for either.
        if (!account)
          return Reply::validation(Json::array(
              {Json{{"message", "Invalid user credentials"}, {"rule", "E_INVALID_CREDENTIALS"}, {"field", nullptr}}}));
        return sessionReply(platform, account->userId);
      },
      Access::Public);

  platform.addRoute(
      "POST", QStringLiteral("/v1/users/auth/signup"),
      [&platform](const Request& request) {
        const QString email = textMember(request.json, "email");
        // The comparison ignores case, so an address that differs from a stored one only in
        // capitals counts as taken.
        for (const Json& user : platform.collection(QStringLiteral("users")))
          if (QString::fromStdString(user.value("email", "")).compare(email, Qt::CaseInsensitive) == 0)
            return Reply::validation(Json::array(
                {Json{{"message", "The email has already been taken"}, {"rule", "unique"}, {"field", "email"}}}));
        // Calling value() on JSON that is not an object throws, hence the test first. A phone that
        // was not sent is stored as null.
        const Json phone = request.json.is_object() ? request.json.value("phone", Json()) : Json();
        // No id is passed in, so it has to be read from the record putRecord returns. Both
        // timestamps are fixed text and not the clock, so they are the same for every sign-up.
        const Json created = platform.putRecord(
            QStringLiteral("users"),
            Json{{"name", textMember(request.json, "name").toStdString()}, {"email", email.toStdString()},
                 {"phone", phone}, {"createdAt", "2026-12-01T10:00:00.000Z"},
                 {"updatedAt", "2026-12-01T10:00:00.000Z"}, {"wallet", Json{{"currency", "DZD"}, {"balance", 0}}}});
        const QString id = QString::fromStdString(created.value("id", ""));
        // The password goes into the account and not into the record, because replies send the
        // record back whole. Without this call the new user could not sign in again.
        platform.setAccount({id, email, textMember(request.json, "password")});
        return sessionReply(platform, id);
      },
      Access::Public);

  // The check answers with the token's description; the bearer text is the
  // one the client sent, so it is left out as the platform does.
  platform.addRoute("GET", QStringLiteral("/v1/users/auth"), [&platform](const Request& request) {
    const auto userId = platform.authenticatedUser(request);
    // A request without a user is looked up under an empty id, so the one null test below covers
    // it together with a session whose user has no record.
    const Json user = platform.record(QStringLiteral("users"), userId.value_or(QString()));
    if (user.is_null()) return Reply::error(401, QStringLiteral("Unauthorized access"));
    // Built by the same function as the sign-in token to keep the same members, then "token" is
    // removed so that it is absent and not empty.
    Json token = tokenJson({});
    token.erase("token");
    return Reply::json(Json{{"user", user}, {"token", token}});
  });

  // The body is neither read nor stored; the reply is the same whatever is sent.
  platform.addRoute("POST", QStringLiteral("/v1/users/auth/fcm-token"),
                    [](const Request&) { return Reply::json(Json{{"message", "ok"}}); });

  // Takes the members that are present; a password change needs the old one.
  platform.addRoute("PUT", QStringLiteral("/v1/users/auth"), [&platform](const Request& request) {
    Json user = platform.record(QStringLiteral("users"), platform.authenticatedUser(request).value_or(QString()));
    if (user.is_null()) return Reply::error(401, QStringLiteral("Unauthorized access"));
    if (!request.json.is_object()) return Reply::error(400, QStringLiteral("The body must be a JSON object"));
    const QString id = QString::fromStdString(user.value("id", ""));
    const QString email = QString::fromStdString(user.value("email", ""));
    // A null "newPassword" counts as not sent. The old password is tested before the new one's
    // length, so when both are wrong the refusal names "oldPassword".
    if (request.json.contains("newPassword") && !request.json["newPassword"].is_null()) {
      if (!platform.findAccount(email, textMember(request.json, "oldPassword")))
        return Reply::validation(Json::array({violation(QStringLiteral("The old password is not correct"),
                                                        QStringLiteral("password"), QStringLiteral("oldPassword"))}));
      if (textMember(request.json, "newPassword").size() < 8)
        return Reply::validation(Json::array({violation(QStringLiteral("The password must be at least 8 characters"),
                                                        QStringLiteral("minLength"), QStringLiteral("newPassword"))}));
      platform.setAccount({id, email, textMember(request.json, "newPassword")});
    }
    // Only these members can be changed; others in the body, such as "id" or "wallet", are ignored
    // without an error. An absent member keeps its value, a null "phone" is stored as null, and
    // "metadata" is replaced whole, not merged.
    for (const char* key : {"name", "email", "phone", "photoUrl", "metadata"}) {
      if (!request.json.contains(key)) continue;
      // A stored null would still be a present member, and value("email", "") throws on it instead
      // of falling back to the default.
      if (std::string(key) == "email" && request.json[key].is_null())
        return Reply::validation(
            Json::array({violation(QStringLiteral("The email is required"), QStringLiteral("required"), QStringLiteral("email"))}));
      user[key] = request.json[key];
    }
    user["updatedAt"] = FakePlatform::nowText().toStdString();
    return Reply::json(platform.putRecord(QStringLiteral("users"), user));
  });

  // Says the same whether or not the address has an account.
  platform.addRoute(
      "POST", QStringLiteral("/v1/users/auth/reset-password"),
      [](const Request& request) {
        // The address comes from the query, not the body, and is only tested for being empty. No
        // account is looked up.
        if (request.queryValue(QStringLiteral("email")).value_or(QString()).isEmpty())
          return Reply::validation(
              Json::array({violation(QStringLiteral("The email is required"), QStringLiteral("required"), QStringLiteral("email"))}));
        return Reply::json(Json{{"message", "If the address has an account, a reset link is on its way"}});
      },
      Access::Public);

  platform.addRoute("POST", QStringLiteral("/v1/users/auth/transfer"), [&platform](const Request& request) {
    Json sender = platform.record(QStringLiteral("users"), platform.authenticatedUser(request).value_or(QString()));
    if (sender.is_null()) return Reply::error(401, QStringLiteral("Unauthorized access"));
    const Json& body = request.json;
    // The order matters: get<double>() throws on a value that is not a number, so the type is
    // tested first. Zero is refused too.
    if (!body.is_object() || !body.contains("amount") || !body["amount"].is_number() || body["amount"].get<double>() <= 0)
      return Reply::validation(
          Json::array({violation(QStringLiteral("The amount must be positive"), QStringLiteral("positive"), QStringLiteral("amount"))}));
    Json recipient;
    // The first member with text decides alone: a "recipientId" that matches nobody ends in a 404
    // even if a valid "recipientEmail" came with it. Matching is exact, capitals included, and the
    // last matching user is kept.
    for (const auto& [key, field] : {std::pair{"recipientId", "id"}, {"recipientEmail", "email"}, {"recipientPhone", "phone"}}) {
      const std::string wanted = textMember(body, key).toStdString();
      if (wanted.empty()) continue;
      for (const Json& user : platform.collection(QStringLiteral("users")))
        if (user.value(field, Json()) == wanted) recipient = user;
      break;
    }
    if (recipient.is_null())
      return Reply::error(404, QStringLiteral("The recipient was not found"));
    // Sender and recipient are separate copies. For one and the same user the two writes below
    // would overwrite each other and only the debit would remain.
    if (recipient["id"] == sender["id"])
      return Reply::error(400, QStringLiteral("You cannot send money to yourself"));
    const double amount = body["amount"].get<double>();
    const double balance = sender["wallet"].value("balance", 0.0);
    // With a balance of 2000, an amount of 2500 fails here and 1600 fails the next test because
    // 400 would be left; 1500 leaves exactly 500 and passes.
    if (balance < amount)
      return Reply::validation(
          Json::array({violation(QStringLiteral("Insufficient balance"), QStringLiteral("balance"), QStringLiteral("amount"))}));
    // Every wallet keeps a floor of 500 DZD.
    if (balance - amount < 500)
      return Reply::validation(Json::array({violation(QStringLiteral("The sender must have at least 500 DZD left"),
                                                      QStringLiteral("minimumBalance"), QStringLiteral("amount"))}));
    // Balances change only after every check has passed, so a refused transfer leaves both wallets
    // as they were.
    sender["wallet"]["balance"] = balance - amount;
    recipient["wallet"]["balance"] = recipient["wallet"].value("balance", 0.0) + amount;
    platform.putRecord(QStringLiteral("users"), recipient);
    const Json stored = platform.putRecord(QStringLiteral("users"), sender);
    // The movement as the wallet lists it: from the sender's account (its
    // user id) to the recipient's.
    const std::string now = FakePlatform::nowText().toStdString();
    // The transfers list in wallet_routes.cpp finds this record by its debit or credit account id.
    // The sender's "note" is kept as "description", null when absent.
    Json transfer = Json{{"id", platform.newId().toStdString()},
                         {"createdAt", now},
                         {"updatedAt", now},
                         {"debitAccountId", sender["id"]},
                         {"creditAccountId", recipient["id"]},
                         {"amount", amount},
                         {"type", "user_transfer"},
                         {"referenceId", nullptr},
                         {"description", body.value("note", Json())},
                         {"metadata", Json::object()}};
    platform.putRecord(QStringLiteral("transfers"), transfer);
    // The sender's record comes back with its new balance, while the recipient is named by id
    // only.
    return Reply::json(Json{{"sender", stored},
                            {"transfer",
                             Json{{"id", transfer["id"]},
                                  {"amount", amount},
                                  {"note", body.value("note", Json())},
                                  {"recipientId", recipient["id"]},
                                  {"createdAt", now}}}});
  });

  // One user by "id", "email" or "phone" (the first given), as the wallet's
  // recipient search asks; {"user": null} when none matches.
  platform.addRoute("GET", QStringLiteral("/v1/actions/searchUser"), [&platform](const Request& request) {
    // Keys are tried in this order, not the order of the query. The first one present decides even
    // if it is empty or matches nobody; later keys are then not tried.
    for (const char* key : {"id", "email", "phone"}) {
      const std::optional<QString> wanted = request.queryValue(QString::fromLatin1(key));
      if (!wanted) continue;
      // The key is a char pointer, so strcmp compares the text where == would compare addresses.
      const Qt::CaseSensitivity sensitivity = std::strcmp(key, "email") == 0 ? Qt::CaseInsensitive : Qt::CaseSensitive;
      for (const Json& user : platform.collection(QStringLiteral("users"))) {
        const Json value = user.value(key, Json());
        // Users whose phone is null or missing are skipped by the type test; get<std::string>()
        // would throw on them.
        if (value.is_string() && QString::fromStdString(value.get<std::string>()).compare(*wanted, sensitivity) == 0)
          return Reply::json(Json{{"user", user}});
      }
      return Reply::json(Json{{"user", nullptr}});
    }
    return Reply::validation(Json::array(
        {violation(QStringLiteral("Give an id, an email or a phone"), QStringLiteral("required"), QStringLiteral("id"))}));
  });
}

}  // namespace fake_platform
