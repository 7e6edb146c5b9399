/*
 * Sends the invitation requests of a store and of the signed-in user, and decodes the replies.
 * Each operation builds its path and body, starts the call on the shared client and awaits it
 * through convertingValidation, which turns validation replies into exceptions the forms can show.
 * Only then is the reply read, as one invitation, a list of them or a membership.
 */
#include "quelva/stores/store_invites_repository.h"

#include "quelva/core/http_client.h"
#include "quelva/core/record_codec.h"
#include "quelva/core/validation_conversion.h"

namespace quelva {

namespace {

// Checks the kind first, so that an object sent in place of a list fails with an error naming what
// arrived. An empty array is a valid reply and gives an empty list.
QList<StoreInvite> readInvites(const Json& reply) {
  if (!reply.isArray())
    throw TypeError(QStringLiteral("An invitations reply must be an array, got %1").arg(reply.kindName()));
  return record::read<QList<StoreInvite>>(reply, "StoreInvite");
}

}  // namespace

QString StoreInvitesRepository::invitesPath(const QString& storeId) const {
  return u'/' + resource_ + u'/' + pathSegment(storeId) + QStringLiteral("/invites");
}

// With the default resource, store "s1" and invitation "i7" give "/stores/s1/invites/i7"; accept
// and decline append their own verb to it.
QString StoreInvitesRepository::invitePath(const QString& storeId, const QString& inviteId) const {
  return invitesPath(storeId) + u'/' + pathSegment(inviteId);
}

// The strings are taken by value here and in the other operations, so the coroutine keeps its own
// copies while it is suspended and the caller's may go away.
QCoro::Task<QList<StoreInvite>> StoreInvitesRepository::list(QString storeId, std::optional<CancelToken> token) {
  Json query = Json::object();
  query.set(QStringLiteral("status"), QStringLiteral("pending"));
  auto request = client_->get(invitesPath(storeId), std::move(query), std::move(token));
  const HttpResponse reply = co_await convertingValidation(std::move(request));
  co_return readInvites(reply.data());
}

QCoro::Task<StoreInvite> StoreInvitesRepository::create(QString storeId, QString email, StoreMemberRole role,
                                                        std::optional<QStringList> scopes,
                                                        std::optional<CancelToken> token) {
  Json body = Json::object();
  body.set(QStringLiteral("email"), email);
  body.set(QStringLiteral("role"), enumText(role));
  // Null and an empty list are sent alike, with no "scopes" key, so a caller cannot use an empty
  // list to ask for a member without scopes.
  if (scopes && !scopes->isEmpty()) body.set(QStringLiteral("scopes"), record::write(*scopes));
  auto request = client_->post(invitesPath(storeId), std::move(body), std::move(token));
  // The lenient policy is used only here, because the form has an email field on which a bare
  // message can be shown.
  const HttpResponse reply = co_await convertingValidation(std::move(request), ValidationPolicy::lenientOnField(QStringLiteral("email")));
  co_return StoreInvite::fromJson(reply.data());
}

QCoro::Task<void> StoreInvitesRepository::revoke(QString storeId, QString inviteId, std::optional<CancelToken> token) {
  auto request = client_->deleteResource(invitePath(storeId, inviteId), {}, std::move(token));
  // The reply has no use, but it must be awaited so that the caller learns of a failure and does
  // not continue before the request has finished.
  co_await convertingValidation(std::move(request));
}

QCoro::Task<StoreInvite> StoreInvitesRepository::get(QString storeId, QString inviteId,
                                                     std::optional<CancelToken> token) {
  auto request = client_->get(invitePath(storeId, inviteId), {}, std::move(token));
  const HttpResponse reply = co_await convertingValidation(std::move(request));
  co_return StoreInvite::fromJson(reply.data());
}

QCoro::Task<StoreMember> StoreInvitesRepository::accept(QString storeId, QString inviteId, QString token,
                                                        std::optional<CancelToken> cancelToken) {
  Json body = Json::object();
  // This is the invitation's secret, not the cancel token, which is why the other parameter is
  // named cancelToken here. It travels in the body rather than in the path.
  body.set(QStringLiteral("token"), token);
  auto request = client_->post(invitePath(storeId, inviteId) + QStringLiteral("/accept"), std::move(body),
                               std::move(cancelToken));
  const HttpResponse reply = co_await convertingValidation(std::move(request));
  co_return StoreMember::fromJson(reply.data());
}

QCoro::Task<void> StoreInvitesRepository::decline(QString storeId, QString inviteId,
                                                  std::optional<CancelToken> token) {
  // Unlike accept, declining sends no secret: the store and invitation ids in the path are enough
  // to name it.
  auto request = client_->post(invitePath(storeId, inviteId) + QStringLiteral("/decline"), {}, std::move(token));
  co_await convertingValidation(std::move(request));
}

QCoro::Task<QList<StoreInvite>> StoreInvitesRepository::listPendingForMe(std::optional<CancelToken> token) {
  // The path is fixed and uses neither resource_ nor a store id, since the invitations may come
  // from several stores. No status filter is sent, unlike in list.
  auto request = client_->get(QStringLiteral("/me/store-invites"), {}, std::move(token));
  const HttpResponse reply = co_await convertingValidation(std::move(request));
  co_return readInvites(reply.data());
}

}  // namespace quelva
