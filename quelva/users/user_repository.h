#pragma once
#include "quelva/core/broadcast.h"
#include "quelva/core/http_client.h"
#include "quelva/core/model_repository.h"
#include "quelva/core/quelva_storage.h"
#include "quelva/mixins/model_find_mixin.h"
#include "quelva/mixins/model_update_mixin.h"
#include "quelva/users/user.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace transmit {
class Subscription;
}

namespace quelva {

class Realtime;

extern template class ModelRepository<User, JsonPayload, UserUpdateMe>;

using UserRepositoryBase = Compose<ModelRepository<User, JsonPayload, UserUpdateMe>, ModelFindMixin, ModelUpdateMixin>;

// The signed-in merchant: holds the session, keeps the "Authorization" header,
// the session storage and the user's realtime channel in step with it, and
// offers the sign-in and account operations.
class UserRepository final : public UserRepositoryBase {
 public:
  static constexpr const char* kTokenKey = "services.auth.token";
  static constexpr const char* kUserKey = "services.auth.user";
  static constexpr const char* kTokenDataKey = "services.auth.tokenData";

  // Without storage nothing is stored or restored; without realtime no
  // channel is subscribed. `realtime` must outlive the repository.
  explicit UserRepository(HttpClient& client, PushTokenGetter pushTokenGetter = {},
                          std::shared_ptr<QuelvaStorage> storage = {}, Realtime* realtime = nullptr);
  ~UserRepository() override;

  [[nodiscard]] User modelFromJson(const Json& json) const override;

  [[nodiscard]] const std::optional<AuthResponse>& auth() const noexcept { return auth_; }
  // Every change of the session, the restored one at start included.
  [[nodiscard]] const Broadcast<std::optional<AuthResponse>>& authStream() const noexcept { return authStream_; }

  // Restores the stored session, then checks it with the server; failures
  // other than reading the stored token are logged only.
  QCoro::Task<void> init();
  // The check with the server: a 401 or 403 ends the session (and rethrows);
  // any other failure leaves it and throws NetworkException.
  QCoro::Task<User> me(std::optional<CancelToken> token = std::nullopt);
  // A 4xx reply to a sign-in that gives its reasons is a
  // QuelvaValidationException; one without reasons stays an HttpError.
  QCoro::Task<AuthResponse> signin(QString email, QString password, std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<AuthResponse> signup(QString email, QString name, QString password, std::optional<QString> phone,
                                   std::optional<QString> referral, std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<AuthResponse> signinWithGoogle(QString code, std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<AuthResponse> signinWithGitHub(QString code, std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<AuthResponse> signinWithFacebook(QString code, std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<AuthResponse> signinWithToken(QString token, std::optional<CancelToken> cancelToken = std::nullopt);
  // Local only: the server is not told.
  QCoro::Task<void> signout();

  // ---- account (a 4xx reply is a QuelvaValidationException) ----------------
  QCoro::Task<void> sendResetPasswordEmail(QString email, std::optional<CancelToken> token = std::nullopt);
  // The passkeys as the server describes them ("id", "deviceName", "createdAt").
  QCoro::Task<QList<Json>> listPasskeys(std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<void> deletePasskey(QString id, std::optional<CancelToken> token = std::nullopt);
  // Sends only the fields that are set (and those named in setToNull): a null
  // e-mail or phone would erase the merchant's own, and an empty metadata is
  // left out. Needs a session.
  QCoro::Task<User> updateMe(UserUpdateMe update, std::optional<CancelToken> token = std::nullopt);
  // The e-mail verification of the signed-in user. Failures are the HTTP
  // client's own errors, unconverted: the caller tells a refused resend
  // (429, too soon) from the others.
  QCoro::Task<void> resendVerificationEmail(std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<void> confirmEmailVerification(QString code, std::optional<CancelToken> token = std::nullopt);
  QCoro::Task<User> unlinkSocialAccount(QString provider, std::optional<CancelToken> token = std::nullopt);
  // At most one recipient goes out: the id, else the e-mail, else the phone.
  // The whole reply; the session's wallet follows when the sender is us.
  QCoro::Task<Json> transferMoney(double amount, std::optional<QString> note, std::optional<QString> recipientId,
                                  std::optional<QString> recipientEmail, std::optional<QString> recipientPhone,
                                  std::optional<CancelToken> token = std::nullopt);

 private:
  void setAuth(std::optional<AuthResponse> value);
  QCoro::Task<void> save(std::optional<AuthResponse> value);
  QCoro::Task<std::optional<QString>> pushToken();
  QCoro::Task<AuthResponse> post(QString path, Json body, std::optional<CancelToken> token);
  QCoro::Task<AuthResponse> socialSignin(QString provider, QString code, std::optional<CancelToken> token);
  QCoro::Task<HttpResponse> accountRequest(HttpRequest request);
  AuthResponse startSession(const Json& reply);
  // The reply of GET /users/auth with the bearer text we sent put into its token.
  static AuthResponse readAuthReply(const Json& reply, const QString& bearer);
  [[nodiscard]] QString currentBearer() const;
  // Replaces the session's user, keeping the token.
  void replaceUser(User user);

  // The user channel: set up after every change that gave a session; its
  // outcome is only logged, and nothing waits for it.
  void listenToUserChannel();
  QCoro::Task<void> subscribeUserChannel(QString userId);
  QCoro::Task<void> dropUserChannel(bool wait);
  void onUserChannelMessage(const Json& message);

  HttpClient* client_;
  PushTokenGetter pushTokenGetter_;
  std::shared_ptr<QuelvaStorage> storage_;
  Realtime* realtime_;
  std::optional<AuthResponse> auth_;
  Broadcast<std::optional<AuthResponse>> authStream_;
  // The session's diagnostics, "[UserRepository] ..." in the client's log
  // category. Never given a token, an authorisation code or a push token.
  std::function<void(const QString&)> log_;
  std::shared_ptr<transmit::Subscription> userSubscription_;
  std::function<void()> removeUserHandler_;
  bool subscribing_ = false;
  // Cleared by the destructor: detached steps check it after every wait.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quelva
