#include "quelva/users/user_repository.h"

#include "quelva/core/http_error.h"
#include "quelva/core/quelva_validation_exception.h"

#include <QDebug>

namespace quelva {

namespace {

const QByteArray kAuthorization = QByteArrayLiteral("Authorization");

QByteArray bearerHeader(const QString& token) { return QByteArrayLiteral("Bearer ") + token.toUtf8(); }

Json tokenObject(const Json& reply) {
  const Json token = reply.value(QStringLiteral("token"));
  if (!token.isObject())
    throw TypeError(QStringLiteral("AuthResponse.token: expected an object, got %1").arg(token.kindName()));
  return token;
}

}  // namespace

void rethrowAs4xxValidation() {
  try {
    throw;
  } catch (const HttpError& error) {
    const int status = error.statusCode();
    if (!error.response() || status < 400 || status > 499) throw;
    const Json body = error.response()->data();
    if (!body.isObject())
      throw TypeError(QStringLiteral("A rejected request's body must be an object, got %1").arg(body.kindName()));
    // A refusal that names no field still reaches the form as one message.
    const Json message = body.value(QStringLiteral("message"));
    if (!body.contains(QStringLiteral("errors")) && message.isString())
      throw QuelvaValidationException({QuelvaViolation{message.toString(), std::nullopt, std::nullopt}});
    throw QuelvaValidationException::fromJson(body);
  }
}

UserRepository::UserRepository(HttpClient& client, PushTokenGetter pushTokenGetter,
                               std::shared_ptr<QuelvaStorage> storage)
    : client_(&client),
      pushTokenGetter_(std::move(pushTokenGetter)),
      storage_(std::move(storage)),
      log_([](const QString& line) { qInfo().noquote() << "[UserRepository]" << line; }) {}

QString UserRepository::currentBearer() const {
  const QByteArray header = client_->header(kAuthorization).value_or(QByteArray());
  const QByteArray prefix = QByteArrayLiteral("Bearer ");
  return QString::fromUtf8(header.startsWith(prefix) ? header.mid(prefix.size()) : header);
}

void UserRepository::setAuth(std::optional<AuthResponse> value) {
  auth_ = value;
  save(value);  // the stored copy follows shortly; nothing waits for it
  authStream_.announce(auth_);
}

QCoro::Task<void> UserRepository::save(std::optional<AuthResponse> value) {
  if (!storage_) co_return;
  // Keeps the storage alive if the repository goes first.
  const std::shared_ptr<QuelvaStorage> storage = storage_;
  try {
    if (!value) {
      co_await storage->remove(QString::fromLatin1(kUserKey));
      co_await storage->remove(QString::fromLatin1(kTokenDataKey));
      co_await storage->remove(QString::fromLatin1(kTokenKey));
      co_return;
    }
    co_await storage->set(QString::fromLatin1(kUserKey), value->user.toJson().dumpString());
    co_await storage->set(QString::fromLatin1(kTokenDataKey), value->token.toJson().dumpString());
    if (!value->token.token) throw FormatException(QStringLiteral("the session's token has no bearer text"));
    co_await storage->set(QString::fromLatin1(kTokenKey), *value->token.token);
  } catch (const std::exception& error) {
    log_(QStringLiteral("Error saving user data: ") + QString::fromUtf8(error.what()));
  }
}

QCoro::Task<void> UserRepository::init() {
  if (!storage_) co_return;
  const std::optional<QString> token = co_await storage_->get(QString::fromLatin1(kTokenKey));
  if (!token || token->isEmpty()) co_return;
  client_->setHeader(kAuthorization, bearerHeader(*token));
  try {
    const auto user = co_await storage_->get(QString::fromLatin1(kUserKey));
    const auto tokenData = co_await storage_->get(QString::fromLatin1(kTokenDataKey));
    if (user && tokenData) {
      auth_ = AuthResponse{User::fromJson(Json::parse(*user)), AuthToken::fromJson(Json::parse(*tokenData))};
      authStream_.announce(auth_);
      log_(QStringLiteral("Loaded cached user data for offline mode"));
    }
  } catch (const std::exception& error) {
    log_(QStringLiteral("Error loading cached user data: ") + QString::fromUtf8(error.what()));
  }
  try {
    co_await me();
    log_(QStringLiteral("Server verification successful"));
  } catch (const std::exception& error) {
    log_(QStringLiteral("Server verification failed, but keeping cached data: ") + QString::fromUtf8(error.what()));
  }
}

AuthResponse UserRepository::readAuthReply(const Json& reply, const QString& bearer) {
  User user = User::fromJson(reply.value(QStringLiteral("user")));
  Json token = tokenObject(reply);
  token.set(QStringLiteral("token"), bearer);
  return AuthResponse{std::move(user), AuthToken::fromJson(token)};
}

QCoro::Task<User> UserRepository::me() {
  log_(QStringLiteral("Verifying authentication with server..."));
  std::optional<HttpResponse> response;
  try {
    response = co_await client_->get(QStringLiteral("/users/auth"));
  } catch (const HttpError& error) {
    const int status = error.statusCode();
    log_(QStringLiteral("HTTP error during verification: %1").arg(QString::fromUtf8(error.what())));
    log_(QStringLiteral("Status code: ") + (error.response() ? QString::number(status) : QStringLiteral("null")));
    if (status == 401 || status == 403) {
      log_(QStringLiteral("Authentication error detected, clearing cached data"));
      setAuth(std::nullopt);
      client_->removeHeader(kAuthorization);
      throw;
    }
    log_(QStringLiteral("Network error during verification, keeping cached data"));
    throw NetworkException(QStringLiteral("Network error during authentication verification"));
  }
  log_(QStringLiteral("Server verification successful"));
  try {
    AuthResponse session = readAuthReply(response->data(), currentBearer());
    setAuth(session);
    co_return session.user;
  } catch (const std::exception& error) {
    log_(QStringLiteral("Unexpected error during server verification: ") + QString::fromUtf8(error.what()));
    throw NetworkException(QStringLiteral("Unexpected error during authentication verification"));
  }
}

QCoro::Task<std::optional<QString>> UserRepository::pushToken() {
  if (!pushTokenGetter_) co_return std::nullopt;
  try {
    co_return co_await pushTokenGetter_();
  } catch (const std::exception& error) {
    log_(QStringLiteral("Failed to get FCM token: ") + QString::fromUtf8(error.what()));
    co_return std::nullopt;
  }
}

AuthResponse UserRepository::startSession(const Json& reply) {
  AuthResponse session{User::fromJson(reply.value(QStringLiteral("user"))), AuthToken::fromJson(tokenObject(reply))};
  setAuth(session);
  client_->setHeader(kAuthorization, bearerHeader(session.token.token.value_or(QString())));
  return session;
}

QCoro::Task<AuthResponse> UserRepository::post(QString path, Json body) {
  std::optional<HttpResponse> response;
  try {
    response = co_await client_->post(path, std::move(body));
  } catch (...) {
    rethrowAs4xxValidation();
  }
  co_return startSession(response->data());
}

QCoro::Task<AuthResponse> UserRepository::signin(QString email, QString password) {
  const std::optional<QString> fcm = co_await pushToken();
  Json body = Json::object();
  body.set(QStringLiteral("email"), email);
  body.set(QStringLiteral("password"), password);
  body.set(QStringLiteral("fcmToken"), fcm ? Json(*fcm) : Json());
  co_return co_await post(QStringLiteral("/users/auth/signin"), std::move(body));
}

QCoro::Task<AuthResponse> UserRepository::signup(QString email, QString name, QString password,
                                                 std::optional<QString> phone, std::optional<QString> referral) {
  const std::optional<QString> fcm = co_await pushToken();
  const auto orNull = [](const std::optional<QString>& v) { return v ? Json(*v) : Json(); };
  Json body = Json::object();
  body.set(QStringLiteral("referral"), orNull(referral));
  body.set(QStringLiteral("name"), name);
  body.set(QStringLiteral("email"), email);
  body.set(QStringLiteral("phone"), orNull(phone));
  body.set(QStringLiteral("password"), password);
  body.set(QStringLiteral("fcmToken"), orNull(fcm));
  co_return co_await post(QStringLiteral("/users/auth/signup"), std::move(body));
}

QCoro::Task<AuthResponse> UserRepository::socialSignin(QString provider, QString code) {
  const std::optional<QString> fcm = co_await pushToken();
  Json body = Json::object();
  body.set(QStringLiteral("code"), code);
  if (fcm) body.set(QStringLiteral("fcmToken"), *fcm);
  if (provider != QLatin1String("github")) log_(QStringLiteral("Calling social/%1/callback").arg(provider));
  co_return co_await post(QStringLiteral("/social/%1/callback").arg(provider), std::move(body));
}

QCoro::Task<AuthResponse> UserRepository::signinWithGoogle(QString code) {
  co_return co_await socialSignin(QStringLiteral("google"), std::move(code));
}
QCoro::Task<AuthResponse> UserRepository::signinWithGitHub(QString code) {
  co_return co_await socialSignin(QStringLiteral("github"), std::move(code));
}
QCoro::Task<AuthResponse> UserRepository::signinWithFacebook(QString code) {
  co_return co_await socialSignin(QStringLiteral("facebook"), std::move(code));
}

QCoro::Task<AuthResponse> UserRepository::signinWithToken(QString token) {
  log_(QStringLiteral("Attempting to sign in with token"));
  const std::optional<QString> fcm = co_await pushToken();
  if (fcm) log_(QStringLiteral("FCM token obtained"));
  client_->setHeader(kAuthorization, bearerHeader(token));
  log_(QStringLiteral("Set Authorization header with token"));
  std::optional<AuthResponse> session;
  try {
    try {
      const HttpResponse response = co_await client_->get(QStringLiteral("/users/auth"));
      log_(QStringLiteral("Auth response received: %1").arg(response.statusCode()));
      session = readAuthReply(response.data(), token);
      setAuth(*session);
      log_(QStringLiteral("Auth response created successfully"));
    } catch (...) {
      client_->removeHeader(kAuthorization);
      rethrowAs4xxValidation();
    }
  } catch (const QuelvaValidationException& error) {
    log_(QStringLiteral("Validation errors: ") + error.messages().join(QStringLiteral(", ")));
    throw;
  }
  if (fcm) {
    try {
      Json body = Json::object();
      body.set(QStringLiteral("fcmToken"), *fcm);
      co_await client_->post(QStringLiteral("/users/auth/fcm-token"), std::move(body));
      log_(QStringLiteral("FCM token updated successfully"));
    } catch (const std::exception& error) {
      log_(QStringLiteral("Failed to update FCM token: ") + QString::fromUtf8(error.what()));
    }
  }
  log_(QStringLiteral("Token authentication completed successfully"));
  co_return *session;
}

QCoro::Task<void> UserRepository::signout() {
  setAuth(std::nullopt);
  client_->removeHeader(kAuthorization);
  co_return;
}

}  // namespace quelva
