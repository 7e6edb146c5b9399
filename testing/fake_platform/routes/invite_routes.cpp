// Invitations to join a store: the owner's list, create and revoke, and the
// invitee's list, accept and decline.

#include "testing/fake_platform/fake_platform.h"
#include "testing/fake_platform/route_registry.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace fake_platform {

namespace {

// Keeps invitations as JSON records in one collection of the platform and registers the handlers
// that read and change them. A record starts as "pending" and moves to "accepted" or "revoked"; no
// handler here removes one, so closed invitations stay listed. Creating a record mints a token,
// and accepting needs that token and a signed-in user before the member entry is written into the
// store record. Handlers reach the collection through inviteRecords, and those that address one
// invitation use findInvite, whose pointer lets them edit the record in place.
const QString kInvites = QStringLiteral("store_invites");

bool sameEmail(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Creates the collection as an empty array on first use, so callers can loop over it or append
// without testing for it. The reference is to the live data: changes through it need no
// write-back.
Json& inviteRecords(FakePlatform& platform) {
  if (!platform.hasCollection(kInvites)) platform.setCollection(kInvites, Json::array());
  return platform.mutableCollection(kInvites);
}

// Both ids from the path must match, so an invitation requested under another store's path is not
// found. The pointer leads into the live array and must not be kept across an append to it, which
// may move the elements.
Json* findInvite(FakePlatform& platform, const Request& request) {
  const std::string storeId = request.param(QStringLiteral("storeId")).toStdString();
  const std::string id = request.param(QStringLiteral("inviteId")).toStdString();
  for (Json& invite : inviteRecords(platform))
    if (invite.value("id", "") == id && invite.value("storeId", "") == storeId) return &invite;
  return nullptr;
}

// With nobody signed in the lookup runs on an empty id; the accept handler turns a null record
// into a 401.
Json signedInUser(const FakePlatform& platform, const Request& request) {
  return platform.record(QStringLiteral("users"), platform.authenticatedUser(request).value_or(QString()));
}

// The snapshot is embedded in the invitation when it is made, so a later rename of the store does
// not reach it. A missing icon or logo becomes null, which keeps both keys present.
Json storeSummary(const Json& store) {
  return Json{{"id", store.value("id", "")},
              {"name", store.value("name", "")},
              {"iconUrl", store.value("iconUrl", Json())},
              {"logoUrl", store.value("logoUrl", Json())}};
}

// Gives UTC text with milliseconds: isoIn(7) at 10:00 UTC on 1 March yields 10:00 UTC on 8 March,
// ending in "Z".
QString isoIn(qint64 days) {
  return QDateTime::currentDateTimeUtc().addDays(days).toString(Qt::ISODateWithMs);
}

}  // namespace

FAKE_PLATFORM_ROUTES(invites) {
  // The handlers copy this pointer, so it outlives this function, but the platform object must
  // live as long as its routes.
  FakePlatform* p = &platform;

  p->addRoute("GET", QStringLiteral("/v1/stores/:storeId/invites"), [p](const Request& r) {
    const std::string storeId = r.param(QStringLiteral("storeId")).toStdString();
    if (p->record(FakePlatform::kStores, QString::fromStdString(storeId)).is_null()) return Reply::notFound();
    // Without a status in the query every invitation of the store is returned; with one, the text
    // must match exactly.
    const auto status = r.queryValue(QStringLiteral("status"));
    Json out = Json::array();
    for (const Json& invite : inviteRecords(*p))
      if (invite.value("storeId", "") == storeId && (!status || invite.value("status", "") == status->toStdString()))
        out.push_back(invite);
    return Reply::json(out);
  });

  // Refusals come as the platform words them: a malformed e-mail as a 422,
  // a second invitation of the same address as a bare 400 message.
  p->addRoute("POST", QStringLiteral("/v1/stores/:storeId/invites"), [p](const Request& r) {
    const Json store = p->record(FakePlatform::kStores, r.param(QStringLiteral("storeId")));
    if (store.is_null()) return Reply::notFound();
    const std::string email = textMember(r.json, "email").toStdString();
    static const QRegularExpression shape(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (!shape.match(QString::fromStdString(email)).hasMatch())
      return Reply::validation(Json::array(
          {violation(QStringLiteral("The email must be a valid email address"), QStringLiteral("email"),
                     QStringLiteral("email"))}));
    const std::string role = textMember(r.json, "role").toStdString();
    if (role != "editor" && role != "viewer" && role != "confermer")
      return Reply::validation(Json::array(
          {violation(QStringLiteral("The role is not valid"), QStringLiteral("enum"), QStringLiteral("role"))}));
    // Only a pending invitation of the same store blocks a new one, so an address can be invited
    // again after a revoke, a decline or an accept.
    for (const Json& invite : inviteRecords(*p))
      if (invite.value("storeId", "") == store.value("id", "") && invite.value("status", "") == "pending" &&
          sameEmail(invite.value("email", ""), email))
        return Reply::error(400, QStringLiteral("This email has already been invited to the store"));
    // The bytes can start uninitialized because the next line overwrites them all: 16 / 4 = 4
    // words of 4 bytes. Keep the size a multiple of 4, or the last bytes stay unset. In hex they
    // make 32 digits, so the token has 36 characters with its "inv_" prefix.
    QByteArray secret(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(secret.data()), secret.size() / 4);
    Json invite{{"storeId", store.value("id", "")},
                {"email", email},
                {"role", role},
                {"invitedBy", p->authenticatedUser(r).value_or(QString()).toStdString()},
                {"status", "pending"},
                {"acceptedAt", nullptr},
                {"expiresAt", isoIn(7).toStdString()},
                {"metadata", Json::object()},
                {"store", storeSummary(store)},
                {"token", "inv_" + secret.toHex().toStdString()}};
    // Scopes are copied as sent, and the key is left out when absent, which the accept handler
    // tests for. The contains check is required: operator[] on a const Json must not be used with
    // a missing key.
    if (r.json.contains("scopes")) invite["scopes"] = r.json["scopes"];
    invite["id"] = p->newId().toStdString();
    invite["createdAt"] = FakePlatform::nowText().toStdString();
    invite["updatedAt"] = invite["createdAt"];
    // Appends a copy, so the local value can still be sent as the reply.
    inviteRecords(*p).push_back(invite);
    return Reply::json(invite, 201);
  });

  p->addRoute("GET", QStringLiteral("/v1/stores/:storeId/invites/:inviteId"), [p](const Request& r) {
    const Json* invite = findInvite(*p, r);
    return invite ? Reply::json(*invite) : Reply::notFound();
  });

  // Revoking only changes the status, so the record can still be fetched, while a later accept is
  // refused as no longer pending.
  p->addRoute("DELETE", QStringLiteral("/v1/stores/:storeId/invites/:inviteId"), [p](const Request& r) {
    Json* invite = findInvite(*p, r);
    if (!invite) return Reply::notFound();
    (*invite)["status"] = "revoked";
    (*invite)["updatedAt"] = FakePlatform::nowText().toStdString();
    return Reply::noContent();
  });

  // The invitee joins with the link's secret and becomes a member.
  p->addRoute("POST", QStringLiteral("/v1/stores/:storeId/invites/:inviteId/accept"), [p](const Request& r) {
    Json* invite = findInvite(*p, r);
    if (!invite) return Reply::notFound();
    // The state is tested before the token, so repeating an accept with the right token still gets
    // the "state" violation.
    if (invite->value("status", "") != "pending")
      return Reply::validation(Json::array({violation(QStringLiteral("The invitation is no longer pending"),
                                                      QStringLiteral("state"), QStringLiteral("token"))}));
    if (textMember(r.json, "token").toStdString() != invite->value("token", ""))
      return Reply::validation(Json::array(
          {violation(QStringLiteral("The invitation token is not valid"), QStringLiteral("token"), QStringLiteral("token"))}));
    const Json user = signedInUser(*p, r);
    if (user.is_null()) return Reply::error(401, QStringLiteral("Unauthorized access"));
    // This is a local copy; the new member reaches the platform only through putRecord below.
    Json store = p->record(FakePlatform::kStores, r.param(QStringLiteral("storeId")));
    const QString now = FakePlatform::nowText();
    // The name is read as Json so that a null name does not throw; anything but a string falls
    // back to the e-mail.
    Json member{{"userId", user.value("id", "")},
                {"name", user.value("name", Json()).is_string() ? user["name"] : user["email"]},
                {"role", invite->value("role", "viewer")},
                {"acceptedAt", now.toStdString()},
                {"expiredAt", nullptr},
                {"createdAt", now.toStdString()},
                {"active", true},
                {"metadata", Json::object()}};
    if (invite->contains("scopes")) member["scopes"] = (*invite)["scopes"];
    // Members are keyed by user id, so the value must be an object; a missing, null or array value
    // is replaced by an empty one.
    if (!store["members"].is_object()) store["members"] = Json::object();
    // Someone who is already a member has the old entry replaced, not duplicated.
    store["members"][user.value("id", "")] = member;
    p->putRecord(FakePlatform::kStores, store);
    (*invite)["status"] = "accepted";
    (*invite)["acceptedAt"] = now.toStdString();
    (*invite)["updatedAt"] = now.toStdString();
    return Reply::json(member);
  });

  // Writes the same "revoked" status as the owner's DELETE, so the status alone does not tell
  // which side ended the invitation.
  p->addRoute("POST", QStringLiteral("/v1/stores/:storeId/invites/:inviteId/decline"), [p](const Request& r) {
    Json* invite = findInvite(*p, r);
    if (!invite) return Reply::notFound();
    (*invite)["status"] = "revoked";
    (*invite)["updatedAt"] = FakePlatform::nowText().toStdString();
    return Reply::json(Json{{"message", "Invitation declined"}});
  });

  // Searches across all stores and matches by address, because an invitation holds the invitee's
  // e-mail and no user id.
  p->addRoute("GET", QStringLiteral("/v1/me/store-invites"), [p](const Request& r) {
    const Json user = signedInUser(*p, r);
    Json out = Json::array();
    for (const Json& invite : inviteRecords(*p))
      if (invite.value("status", "") == "pending" && sameEmail(invite.value("email", ""), user.value("email", "")))
        out.push_back(invite);
    return Reply::json(out);
  });
}

}  // namespace fake_platform
