#pragma once
#include "quelva/core/broadcast.h"
#include "quelva/core/http_client.h"
#include "quelva/core/quelva_storage.h"
#include "quelva/users/user.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace quelva {

using PushTokenGetter = std::function<QCoro::Task<std::optional<QString>>()>;

// The signed-in merchant: holds the session, keeps the "Authorization" header
// and the session storage in step with it, and offers the sign-in operations.
class UserRepository {
 public:
  static constexpr const char* kTokenKey = "services.auth.token";
  static constexpr const char* kUserKey = "services.auth.user";
  static constexpr const char* kTokenDataKey = "services.auth.tokenData";

  explicit UserRepository(HttpClient& client, PushTokenGetter pushTokenGetter = {},
                          std::shared_ptr<QuelvaStorage> storage = {});

  [[nodiscard]] const std::optional<AuthResponse>& auth() const noexcept { return auth_; }
  // Every change of the session, the restored one at start included.
  [[nodiscard]] const Broadcast<std::optional<AuthResponse>>& authStream() const noexcept { return authStream_; }

  // Restores the stored session, then checks it with the server; failures
  // are logged only.
  QCoro::Task<void> init();
  // The check with the server: a 401 or 403 ends the session (and rethrows);
  // any other failure leaves it and throws NetworkException.
  QCoro::Task<User> me();
  QCoro::Task<AuthResponse> signin(QString email, QString password);
  QCoro::Task<AuthResponse> signup(QString email, QString name, QString password, std::optional<QString> phone,
                                   std::optional<QString> referral);
  QCoro::Task<AuthResponse> signinWithGoogle(QString code);
  QCoro::Task<AuthResponse> signinWithGitHub(QString code);
  QCoro::Task<AuthResponse> signinWithFacebook(QString code);
  QCoro::Task<AuthResponse> signinWithToken(QString token);
  QCoro::Task<void> signout();

  // Where the session's diagnostics go; qInfo by default.
  void setLog(std::function<void(const QString&)> log) { log_ = std::move(log); }

 private:
  void setAuth(std::optional<AuthResponse> value);
  QCoro::Task<void> save(std::optional<AuthResponse> value);
  QCoro::Task<std::optional<QString>> pushToken();
  QCoro::Task<AuthResponse> post(QString path, Json body);
  QCoro::Task<AuthResponse> socialSignin(QString provider, QString code);
  AuthResponse startSession(const Json& reply);
  // The reply of GET /users/auth with the bearer text we sent put into its token.
  static AuthResponse readAuthReply(const Json& reply, const QString& bearer);
  [[nodiscard]] QString currentBearer() const;

  HttpClient* client_;
  PushTokenGetter pushTokenGetter_;
  std::shared_ptr<QuelvaStorage> storage_;
  std::optional<AuthResponse> auth_;
  Broadcast<std::optional<AuthResponse>> authStream_;
  std::function<void(const QString&)> log_;
};

// Turns a 4xx reply into the validation error its body holds; anything else
// passes on unchanged. Call inside a catch block.
[[noreturn]] void rethrowAs4xxValidation();

}  // namespace quelva
