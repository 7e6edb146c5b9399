// Feedback creation: the platform records the sender from the token and
// starts every report as pending, whatever the body says.
#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"

namespace fake_platform {

FAKE_PLATFORM_ROUTES(feedbacks) {
  FakePlatform* p = &platform;
  p->addRoute("POST", QStringLiteral("/v1/feedbacks"), [p](const Request& r) {
    if (!r.json.is_object()) return Reply::error(400, QStringLiteral("The body must be a JSON object"));
    Json value = r.json;
    for (const char* owned : {"id", "createdAt", "updatedAt", "resolvedAt", "history"}) value.erase(owned);
    const std::optional<QString> sender = p->authenticatedUser(r);
    const QList<Account> accounts = p->accounts();
    const QString userId = sender ? *sender : (accounts.isEmpty() ? QStringLiteral("anonymous") : accounts.first().userId);
    value["userId"] = userId.toStdString();
    value["status"] = "pending";
    return Reply::json(p->putRecord(QStringLiteral("feedbacks"), std::move(value)), 201);
  });
}

}  // namespace fake_platform
