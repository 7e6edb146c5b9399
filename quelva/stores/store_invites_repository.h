#pragma once
#include "quelva/core/cancel_token.h"
#include "quelva/stores/store_invite.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace quelva {

class HttpClient;

// Invitations of one store and those addressed to the signed-in user. Made
// afresh by StoreRepository::invites(); holds only the HTTP client.
class StoreInvitesRepository {
 public:
  explicit StoreInvitesRepository(HttpClient& client, QString resource = QStringLiteral("stores"))
      : client_(&client), resource_(std::move(resource)) {}

  [[nodiscard]] const QString& resource() const noexcept { return resource_; }

  // The store's invitations that are still pending. A 422 reply to any
  // operation but create is a QuelvaValidationException.
  QCoro::Task<QList<StoreInvite>> list(QString storeId, std::optional<CancelToken> token = std::nullopt);
  // "scopes" goes out only when the list holds some. Besides a 422, any 4xx
  // whose body carries "errors" or a "message" becomes a validation error, a
  // bare message landing on the "email" field of the form.
  QCoro::Task<StoreInvite> create(QString storeId, QString email, StoreMemberRole role,
                                  std::optional<QStringList> scopes = std::nullopt, std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<void> revoke(QString storeId, QString inviteId, std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<StoreInvite> get(QString storeId, QString inviteId, std::optional<CancelToken> token = std::nullopt);
  // The new membership.
  QCoro::Task<StoreMember> accept(QString storeId, QString inviteId, QString token,
                                  std::optional<CancelToken> cancelToken = std::nullopt);
  QCoro::Task<void> decline(QString storeId, QString inviteId, std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<QList<StoreInvite>> listPendingForMe(std::optional<CancelToken> token = std::nullopt);

 private:
  [[nodiscard]] QString invitesPath(const QString& storeId) const;
  [[nodiscard]] QString invitePath(const QString& storeId, const QString& inviteId) const;

  HttpClient* client_;
  QString resource_;
};

}  // namespace quelva
