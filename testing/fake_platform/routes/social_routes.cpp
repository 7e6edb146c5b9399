// The provider's page, sign-in with a Google, GitHub or Facebook
// authorisation code, and the unlinking of a social account.
//
// The double has no provider: the code "sample-<provider>-code" stands for
// the sample merchant having approved the app; any other code is refused as
// the platform refuses a spent or forged one.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"

#include <QHash>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace fake_platform {

namespace {

const QString kMerchant = QStringLiteral("usr_merchant01");

Json socialTokenJson(const QString& bearer) {
  return Json{{"type", "bearer"}, {"name", nullptr},        {"token", bearer.toStdString()},
              {"abilities", Json::array({"*"})}, {"lastUsedAt", nullptr}, {"expiresAt", nullptr}};
}

// Back to the app's call-back address with `query` and the state the app
// sent.
Reply socialCallbackRedirect(const Request& r, const QString& scheme, QUrlQuery query) {
  QUrl target;
  target.setScheme(scheme);
  target.setHost(QStringLiteral("oauth-callback"));
  if (const auto state = r.queryValue(QStringLiteral("state"))) query.addQueryItem(QStringLiteral("state"), *state);
  target.setQuery(query);
  Reply reply;
  reply.status = 302;
  reply.headers.append({QByteArrayLiteral("Location"), target.toString(QUrl::FullyEncoded).toUtf8()});
  return reply;
}

}  // namespace

FAKE_PLATFORM_ROUTES(social) {
  FakePlatform* p = &platform;
  p->addRoute(
      "POST", QStringLiteral("/v1/social/:provider/callback"),
      [p](const Request& r) {
        const QString provider = r.param(QStringLiteral("provider"));
        if (provider != QLatin1String("google") && provider != QLatin1String("github") &&
            provider != QLatin1String("facebook"))
          return Reply::notFound();
        const std::string code = r.json.is_object() ? r.json.value("code", std::string()) : std::string();
        if (code != "sample-" + provider.toStdString() + "-code")
          return Reply::error(400, QStringLiteral("The authorization code is invalid or has expired"));
        Json user = p->record(QStringLiteral("users"), kMerchant);
        user["social"][provider.toStdString()] = Json{{"linkedAt", FakePlatform::nowText().toStdString()}};
        user = p->putRecord(QStringLiteral("users"), user);
        return Reply::json(Json{{"user", user}, {"token", socialTokenJson(p->issueToken(kMerchant))}});
      },
      Access::Public);

  // The provider's page, approved at once: back to the app's call-back
  // address with the sample code and the state the app sent.
  p->addRoute(
      "GET", QStringLiteral("/v1/social/:provider/redirect"),
      [](const Request& r) {
        const QString provider = r.param(QStringLiteral("provider"));
        const QString scheme = r.queryValue(QStringLiteral("callbackScheme")).value_or(QString());
        if (scheme.isEmpty()) return Reply::error(400, QStringLiteral("callbackScheme is required"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("code"), QStringLiteral("sample-%1-code").arg(provider));
        return socialCallbackRedirect(r, scheme, query);
      },
      Access::Public);

  // The ad account's consent page, approved at once: back to the app with a
  // one-time nonce and the state the app sent. A store id that begins with
  // "denied" stands for a merchant who refused: back with "error=denied".
  auto nonces = std::make_shared<QHash<QString, QString>>();
  p->addRoute(
      "GET", QStringLiteral("/v1/social/facebook/marketing/redirect"),
      [p, nonces](const Request& r) {
        const QString storeId = r.queryValue(QStringLiteral("storeId")).value_or(QString());
        const QString scheme = r.queryValue(QStringLiteral("callbackScheme")).value_or(QString());
        if (storeId.isEmpty() || scheme.isEmpty())
          return Reply::error(400, QStringLiteral("storeId and callbackScheme are required"));
        QUrlQuery query;
        if (storeId.startsWith(QLatin1String("denied"))) {
          query.addQueryItem(QStringLiteral("error"), QStringLiteral("denied"));
        } else {
          const QString nonce = QStringLiteral("nonce_") + p->newId();
          nonces->insert(nonce, storeId);
          query.addQueryItem(QStringLiteral("nonce"), nonce);
        }
        return socialCallbackRedirect(r, scheme, query);
      },
      Access::Public);

  // The connection's result, once per nonce, for a request that carries no
  // session (the app fetches it with its plain client). A nonce that begins
  // with "error" stands for an account the platform could not read.
  p->addRoute(
      "GET", QStringLiteral("/v1/social/facebook/marketing/mobile-result"),
      [nonces](const Request& r) {
        if (!r.header("Authorization").isEmpty()) return Reply::error(400, QStringLiteral("No session is expected"));
        const QString nonce = r.queryValue(QStringLiteral("nonce")).value_or(QString());
        if (nonce.startsWith(QLatin1String("error")))
          return Reply::json(Json{{"error", "The ad account could not be read"}});
        if (!nonces->remove(nonce)) return Reply::notFound();
        return Reply::json(Json{
            {"oauth2", Json{{"accessToken", "EAAG-sample-marketing-token"}, {"tokenType", "bearer"}, {"expiresIn", 5183944}}},
            {"pixels", Json::array({Json{{"id", "1203344556677889"},
                                         {"name", "Main site"},
                                         {"adAccountName", "Atlas Ads"},
                                         {"pixelAccessToken", "EAAG-sample-capi-1"}},
                                    Json{{"id", "1209988776655443"},
                                         {"name", "Summer sale"},
                                         {"adAccountName", "Atlas Ads"},
                                         {"pixelAccessToken", "EAAG-sample-capi-2"}},
                                    Json{{"id", "1205550001112223"}, {"adAccountName", "Atlas Ads"}}})}});
      },
      Access::Public);

  p->addRoute("POST", QStringLiteral("/v1/social/unlink"), [p](const Request& r) {
    Json user = p->record(QStringLiteral("users"), p->authenticatedUser(r).value_or(QString()));
    if (user.is_null()) return Reply::error(401, QStringLiteral("Unauthorized access"));
    const std::string provider = r.json.is_object() ? r.json.value("provider", std::string()) : std::string();
    if (!user["social"].is_object() || !user["social"].contains(provider))
      return Reply::validation(Json::array({violation(QStringLiteral("This account is not linked"),
                                                      QStringLiteral("exists"), QStringLiteral("provider"))}));
    user["social"].erase(provider);
    return Reply::json(Json{{"user", p->putRecord(QStringLiteral("users"), user)}});
  });
}

}  // namespace fake_platform
