#include "quelva/stores/store_invites_repository.h"

#include "quelva/core/record_codec.h"

#include "quelva/core/model_repository.h"
#include "quelva/core/quelva_validation_exception.h"

namespace quelva {

namespace {

QList<StoreInvite> readInvites(const Json& reply) {
  if (!reply.isArray())
    throw TypeError(QStringLiteral("An invitations reply must be an array, got %1").arg(reply.kindName()));
  return record::read<QList<StoreInvite>>(reply, "StoreInvite");
}

// A JSON value as one line of text: a string as itself, anything else as JSON.
QString textForm(const Json& value) { return value.isString() ? value.toString() : value.dumpString(); }

}  // namespace

void rethrowInviteCreateFailure() {
  try {
    throw;
  } catch (const HttpError& error) {
    const int status = error.statusCode();
    const Json body = error.body();
    if (!error.response() || status < 400 || status > 499 || !body.isObject()) throw;
    const Json errors = body.value(QStringLiteral("errors"));
    if (status == 422 && !errors.isNull()) throw QuelvaValidationException::fromJson(body);
    if (errors.isArray() && errors.size() > 0) {
      QList<QuelvaViolation> violations;
      for (const auto& raw : errors.raw()) {
        const Json element(raw);
        if (!element.isObject()) {
          violations.append({textForm(element), std::nullopt, std::nullopt});
          continue;
        }
        const Json message = element.value(QStringLiteral("message"));
        const Json field = element.value(QStringLiteral("field"));
        violations.append({message.isNull() ? QStringLiteral("Request failed") : textForm(message), std::nullopt,
                           field.isNull() ? std::nullopt : std::optional<QString>(textForm(field))});
      }
      throw QuelvaValidationException(violations);
    }
    const Json message = body.value(QStringLiteral("message"));
    if (!message.isNull() && !textForm(message).isEmpty())
      throw QuelvaValidationException({QuelvaViolation{textForm(message), std::nullopt, QStringLiteral("email")}});
    throw;
  }
}

QString StoreInvitesRepository::invitesPath(const QString& storeId) const {
  return u'/' + resource_ + u'/' + pathSegment(storeId) + QStringLiteral("/invites");
}

QString StoreInvitesRepository::invitePath(const QString& storeId, const QString& inviteId) const {
  return invitesPath(storeId) + u'/' + pathSegment(inviteId);
}

QCoro::Task<QList<StoreInvite>> StoreInvitesRepository::list(QString storeId) {
  Json query = Json::object();
  query.set(QStringLiteral("status"), QStringLiteral("pending"));
  std::optional<HttpResponse> reply;
  try {
    reply = co_await client_->get(invitesPath(storeId), std::move(query));
  } catch (...) {
    rethrowConvertingValidation(std::current_exception());
  }
  co_return readInvites(reply->data());
}

QCoro::Task<StoreInvite> StoreInvitesRepository::create(QString storeId, QString email, StoreMemberRole role,
                                                        std::optional<QStringList> scopes) {
  Json body = Json::object();
  body.set(QStringLiteral("email"), email);
  body.set(QStringLiteral("role"), enumText(role));
  if (scopes && !scopes->isEmpty()) body.set(QStringLiteral("scopes"), record::write(*scopes));
  std::optional<HttpResponse> reply;
  try {
    reply = co_await client_->post(invitesPath(storeId), std::move(body));
  } catch (...) {
    rethrowInviteCreateFailure();
  }
  co_return StoreInvite::fromJson(reply->data());
}

QCoro::Task<void> StoreInvitesRepository::revoke(QString storeId, QString inviteId) {
  try {
    co_await client_->deleteResource(invitePath(storeId, inviteId));
  } catch (...) {
    rethrowConvertingValidation(std::current_exception());
  }
}

QCoro::Task<StoreInvite> StoreInvitesRepository::get(QString storeId, QString inviteId) {
  std::optional<HttpResponse> reply;
  try {
    reply = co_await client_->get(invitePath(storeId, inviteId));
  } catch (...) {
    rethrowConvertingValidation(std::current_exception());
  }
  co_return StoreInvite::fromJson(reply->data());
}

QCoro::Task<StoreMember> StoreInvitesRepository::accept(QString storeId, QString inviteId, QString token) {
  Json body = Json::object();
  body.set(QStringLiteral("token"), token);
  std::optional<HttpResponse> reply;
  try {
    reply = co_await client_->post(invitePath(storeId, inviteId) + QStringLiteral("/accept"), std::move(body));
  } catch (...) {
    rethrowConvertingValidation(std::current_exception());
  }
  co_return StoreMember::fromJson(reply->data());
}

QCoro::Task<void> StoreInvitesRepository::decline(QString storeId, QString inviteId) {
  try {
    co_await client_->post(invitePath(storeId, inviteId) + QStringLiteral("/decline"));
  } catch (...) {
    rethrowConvertingValidation(std::current_exception());
  }
}

QCoro::Task<QList<StoreInvite>> StoreInvitesRepository::listPendingForMe() {
  std::optional<HttpResponse> reply;
  try {
    reply = co_await client_->get(QStringLiteral("/me/store-invites"));
  } catch (...) {
    rethrowConvertingValidation(std::current_exception());
  }
  co_return readInvites(reply->data());
}

}  // namespace quelva
