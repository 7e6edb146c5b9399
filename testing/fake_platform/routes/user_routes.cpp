// The signed-in user's session: e-mail sign-in and sign-up, the session
// check and the push-token update.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"

namespace fake_platform {

namespace {

Json tokenJson(const QString& bearer) {
  return Json{{"type", "bearer"}, {"name", nullptr},        {"token", bearer.toStdString()},
              {"abilities", Json::array({"*"})}, {"lastUsedAt", nullptr}, {"expiresAt", nullptr}};
}

Reply sessionReply(FakePlatform& platform, const QString& userId) {
  const Json user = platform.record(QStringLiteral("users"), userId);
  if (user.is_null()) return Reply::notFound();
  return Reply::json(Json{{"user", user}, {"token", tokenJson(platform.issueToken(userId))}});
}

QString text(const Json& body, const char* key) {
  return body.is_object() && body.contains(key) && body[key].is_string()
             ? QString::fromStdString(body[key].get<std::string>())
             : QString();
}

}  // namespace

FAKE_PLATFORM_ROUTES(users) {
  platform.addRoute(
      "POST", QStringLiteral("/v1/users/auth/signin"),
      [&platform](const Request& request) {
        const auto account = platform.findAccount(text(request.json, "email"), text(request.json, "password"));
        if (!account)
          return Reply::validation(Json::array(
              {Json{{"message", "Invalid user credentials"}, {"rule", "E_INVALID_CREDENTIALS"}, {"field", nullptr}}}));
        return sessionReply(platform, account->userId);
      },
      Access::Public);

  platform.addRoute(
      "POST", QStringLiteral("/v1/users/auth/signup"),
      [&platform](const Request& request) {
        const QString email = text(request.json, "email");
        for (const Json& user : platform.collection(QStringLiteral("users")))
          if (QString::fromStdString(user.value("email", "")).compare(email, Qt::CaseInsensitive) == 0)
            return Reply::validation(Json::array(
                {Json{{"message", "The email has already been taken"}, {"rule", "unique"}, {"field", "email"}}}));
        const Json phone = request.json.is_object() ? request.json.value("phone", Json()) : Json();
        const Json created = platform.putRecord(
            QStringLiteral("users"),
            Json{{"name", text(request.json, "name").toStdString()}, {"email", email.toStdString()},
                 {"phone", phone}, {"createdAt", "2026-12-01T10:00:00.000Z"},
                 {"updatedAt", "2026-12-01T10:00:00.000Z"}, {"wallet", Json{{"currency", "DZD"}, {"balance", 0}}}});
        return sessionReply(platform, QString::fromStdString(created.value("id", "")));
      },
      Access::Public);

  // The check answers with the token's description; the bearer text is the
  // one the client sent, so it is left out as the platform does.
  platform.addRoute("GET", QStringLiteral("/v1/users/auth"), [&platform](const Request& request) {
    const auto userId = platform.authenticatedUser(request);
    const Json user = platform.record(QStringLiteral("users"), userId.value_or(QString()));
    if (user.is_null()) return Reply::error(401, QStringLiteral("Unauthorized access"));
    Json token = tokenJson({});
    token.erase("token");
    return Reply::json(Json{{"user", user}, {"token", token}});
  });

  platform.addRoute("POST", QStringLiteral("/v1/users/auth/fcm-token"),
                    [](const Request&) { return Reply::json(Json{{"message", "ok"}}); });
}

}  // namespace fake_platform
