// The signed-in user's e-mail verification: the resend of the message and
// the confirmation of its code.
//
// The double sends no mail: the code "QV2026" stands for the one in the
// message; any other is refused as the platform refuses a wrong or expired
// code.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"

namespace fake_platform {

FAKE_PLATFORM_ROUTES(email_verification) {
  FakePlatform* p = &platform;
  p->addRoute("POST", QStringLiteral("/v1/users/auth/verify-email/resend"), [p](const Request& r) {
    const Json user = p->record(QStringLiteral("users"), p->authenticatedUser(r).value_or(QString()));
    if (user.is_null()) return Reply::error(401, QStringLiteral("Unauthorized access"));
    if (!user.value("emailVerifiedAt", Json()).is_null())
      return Reply::error(400, QStringLiteral("The email is already verified"));
    return Reply::json(Json{{"message", "Verification email sent"}});
  });

  p->addRoute("POST", QStringLiteral("/v1/users/auth/verify-email/confirm"), [p](const Request& r) {
    Json user = p->record(QStringLiteral("users"), p->authenticatedUser(r).value_or(QString()));
    if (user.is_null()) return Reply::error(401, QStringLiteral("Unauthorized access"));
    const std::string code = r.json.is_object() ? r.json.value("code", std::string()) : std::string();
    if (code != "QV2026") return Reply::error(422, QStringLiteral("The verification code is invalid or has expired"));
    user["emailVerifiedAt"] = FakePlatform::nowText().toStdString();
    p->putRecord(QStringLiteral("users"), user);
    return Reply::json(Json{{"message", "Email verified"}});
  });
}

}  // namespace fake_platform
