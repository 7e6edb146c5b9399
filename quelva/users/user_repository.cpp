/*
 * Runs the merchant's session: sign-in, verification, restoring at start, sign-out and the account
 * requests. The session is held in auth_ and changes through setAuth(), which also starts the
 * saving and announces the value; only init() assigns it directly. Once a session is set,
 * listenToUserChannel() subscribes to the user's channel, whose messages come back through
 * replaceUser(). The client's Authorization header is separate state, so the paths that start or
 * end a session set or remove it themselves. Coroutines that use members after a wait keep a copy
 * of alive_ to check first.
 */
#include "quelva/users/user_repository.h"

#include "quelva/core/http_client.h"
#include "quelva/core/http_error.h"
#include "quelva/core/json_raw.h"
#include "quelva/core/quelva_log.h"
#include "quelva/core/model_repository_impl.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/core/validation_conversion.h"
#include "quelva/realtime/realtime.h"
#include "quelva/realtime/realtime_crud_event.h"
#include "transmit_client/subscription.h"

#include <QDebug>

#include <functional>

namespace quelva {

namespace {

const QByteArray kAuthorization = QByteArrayLiteral("Authorization");

QByteArray bearerHeader(const QString& token) { return QByteArrayLiteral("Bearer ") + token.toUtf8(); }

// Checked before AuthToken::fromJson() sees it, so that the error names the field and the kind
// that came. The result is the caller's own value, which readAuthReply() goes on to change.
Json tokenObject(const Json& reply) {
  const Json token = reply.value(QStringLiteral("token"));
  if (!token.isObject())
    throw TypeError(QStringLiteral("AuthResponse.token: expected an object, got %1").arg(token.kindName()));
  return token;
}

// A refusal of a session operation as the screens need it: a reply that
// gives its reasons ("errors" or a "message") is a validation error; one
// that gives none keeps its status (403, 409, 429 ...), which the screens
// word themselves.
[[noreturn]] void rethrowSessionFailure(std::exception_ptr error) {
  // Rethrown only to learn its type: a bare throw in these handlers passes the same exception on,
  // and only an HttpError whose body gives a reason falls through to the conversion at the end.
  try {
    std::rethrow_exception(error);
  } catch (const HttpError& httpError) {
    const Json body = httpError.body();
    // A body of {"message": "Wrong password"} goes on to the conversion, as does one with "errors"
    // of whatever kind. An empty object or {"message": 5} leaves as the HttpError it was.
    if (!body.isObject() || (!body.contains(QStringLiteral("errors")) && !body.value(QStringLiteral("message")).isString()))
      throw;
  } catch (...) {
    // Errors other than HttpError, such as a TypeError from reading a sign-in reply, keep their
    // own type.
    throw;
  }
  rethrowAsValidation(error, ValidationPolicy::clientErrorsWithMessage());
}

// A request may outlive the repository that sent it (the client and the
// caller's task stay): once the repository has gone, a reading or a sign-in
// that comes back ends as cancelled, as the client ends those it still has
// when it goes, and reads nothing of the repository. A change the server has
// made is still given to its caller.
void endIfGone(const std::shared_ptr<bool>& alive) {
  // The flag is shared, so it can still be read after the destructor has lowered it.
  if (!*alive) throw HttpError(HttpError::Kind::cancel, {}, {}, QStringLiteral("Request cancelled"));
}

}  // namespace

template class ModelRepository<User, JsonPayload, UserUpdateMe>;

// The client and Realtime are not owned and must outlive the tasks started here. The push token
// getter, the storage and Realtime may each be empty; the code that uses them checks first and
// goes without.
UserRepository::UserRepository(HttpClient& client, PushTokenGetter pushTokenGetter,
                               std::shared_ptr<QuelvaStorage> storage, Realtime* realtime)
    : UserRepositoryBase(QStringLiteral("users"), client),
      client_(&client),
      pushTokenGetter_(std::move(pushTokenGetter)),
      storage_(std::move(storage)),
      realtime_(realtime),
      log_([](const QString& line) { qCInfo(lcQuelva).noquote() << "[UserRepository]" << line; }) {}

User UserRepository::modelFromJson(const Json& json) const { return User::fromJson(json); }

// Lowers the flag before anything else, so that waiting coroutines and the channel's handler stop
// using this object from here on.
UserRepository::~UserRepository() {
  *alive_ = false;
  if (removeUserHandler_) removeUserHandler_();
}

// "Bearer abc" gives "abc". No header gives an empty text, and a header without the prefix is
// returned whole.
QString UserRepository::currentBearer() const {
  const QByteArray header = client_->header(kAuthorization).value_or(QByteArray());
  const QByteArray prefix = QByteArrayLiteral("Bearer ");
  return QString::fromUtf8(header.startsWith(prefix) ? header.mid(prefix.size()) : header);
}

// The member is set before the announcement, so a listener that asks for the session finds the new
// one. The tasks of save() and dropUserChannel() are not awaited: QCoro starts a task at the call
// and lets it run on by itself. The Authorization header is not touched here; the caller has to
// keep it in step.
void UserRepository::setAuth(std::optional<AuthResponse> value) {
  auth_ = value;
  save(value);  // the stored copy follows shortly; nothing waits for it
  authStream_.announce(auth_);
  // Finds nothing to do after signout(), which has dropped the channel already. It counts when
  // me() ends the session on a 401 or 403.
  if (!auth_) dropUserChannel(false);
}

// Keeps the token and goes through setAuth(), so the new user is saved and announced like a new
// session. No ids are compared here: a caller that may hold another account's record compares them
// first, as unlinkSocialAccount() and transferMoney() do.
void UserRepository::replaceUser(User user) {
  if (!auth_) throw std::logic_error("there is no session whose user could be replaced");
  setAuth(auth_->copyWith(std::move(user)));
}

// Can be called again at any time: it returns at once without a session or Realtime, and while a
// subscription stands or is being set up. A subscription in any state but Created is set up anew.
void UserRepository::listenToUserChannel() {
  if (!auth_ || !realtime_) return;
  const QString userId = auth_->user.id;
  if (userSubscription_ && userSubscription_->status() == transmit::SubscriptionStatus::Created) {
    log_(QStringLiteral("Realtime subscription already exists for user ") + userId);
    return;
  }
  // One set-up at a time: the running one serves this request too.
  if (subscribing_) return;
  // Not awaited. The task runs up to its first wait within this call, so subscribing_ is already
  // raised when control returns and a second call sees it.
  subscribeUserChannel(userId);
}

QCoro::Task<void> UserRepository::subscribeUserChannel(QString userId) {
  // These locals live in the coroutine's frame: after a wait the members may be gone, but the flag
  // and the pointer can still be read.
  const std::shared_ptr<bool> alive = alive_;
  Realtime* const realtime = realtime_;
  const QString channel = Realtime::userChannel(userId);
  subscribing_ = true;
  log_(QStringLiteral("Setting up realtime subscription for channel: ") + channel);
  std::shared_ptr<transmit::Subscription> subscription;
  try {
    subscription = co_await realtime->subscribe(channel);
  } catch (const std::exception& error) {
    if (!*alive) co_return;
    // Lowered on failure too; left raised, it would make listenToUserChannel() turn down every
    // later set-up.
    subscribing_ = false;
    log_(QStringLiteral("Error setting up realtime subscription: ") + QString::fromUtf8(error.what()));
    co_return;
  }
  if (!*alive) co_return;
  subscribing_ = false;
  // Without a subscription the set-up just ends; the next call of listenToUserChannel() may try
  // again.
  if (!subscription) co_return;
  // Say user A signs out and B signs in during the wait above. B's request returned early because
  // subscribing_ was raised, so this run gives up A's channel and then starts the set-up for B.
  if (!auth_ || auth_->user.id != userId) {
    // The session ended or changed hands while the channel was being set up.
    try {
      co_await realtime->unsubscribe(channel);
    } catch (const std::exception& error) {
      if (*alive) log_(QStringLiteral("Error cleaning up realtime subscription: ") + QString::fromUtf8(error.what()));
    }
    // Depends on subscribing_ having been lowered above, or the call would return at once. With
    // nobody signed in it does nothing.
    if (*alive) listenToUserChannel();
    co_return;
  }
  // A lapsed subscription may still have its handler registered; it goes before the new one takes
  // its place in the member.
  if (removeUserHandler_) removeUserHandler_();
  userSubscription_ = subscription;
  // The handler holds a bare `this`, hence the check of the flag before the object is used. What
  // onMessage() returns is the function that takes the handler off again.
  removeUserHandler_ = subscription->onMessage([this, alive](const nlohmann::ordered_json& payload) {
    if (*alive) onUserChannelMessage(Json(payload));
  });
  log_(QStringLiteral("Realtime subscription set up successfully for user ") + userId);
}

// The unsubscribe is awaited inside either way; `wait` only decides whether its success is logged.
// Whether anything waits for the whole is up to the caller: signout() does, setAuth() does not. A
// failure is logged and not thrown, so it cannot stop a sign-out.
QCoro::Task<void> UserRepository::dropUserChannel(bool wait) {
  if (!userSubscription_ || !realtime_) co_return;
  const std::shared_ptr<bool> alive = alive_;
  Realtime* const realtime = realtime_;
  // Copied now, because the subscription is released before the name is needed.
  const QString channel = userSubscription_->channel();
  // Forgotten at once: no message can reach the session from here on.
  if (removeUserHandler_) removeUserHandler_();
  // Emptied so that neither the destructor nor a later set-up calls it a second time.
  removeUserHandler_ = {};
  userSubscription_.reset();
  try {
    co_await realtime->unsubscribe(channel);
    if (wait && *alive) log_(QStringLiteral("Cleaned up realtime subscription on signout"));
  } catch (const std::exception& error) {
    if (*alive) log_(QStringLiteral("Error cleaning up realtime subscription: ") + QString::fromUtf8(error.what()));
  }
}

// The id of the session's user serves the log line only; the record that replaces the user comes
// from the message.
void UserRepository::onUserChannelMessage(const Json& message) {
  const QString userId = auth_ ? auth_->user.id : QString();
  log_(QStringLiteral("Received realtime message on users/%1: %2").arg(userId, message.dumpString()));
  if (!message.isObject()) {
    log_(QStringLiteral("Cant parse realtime message - not a Map: ") + QString::fromLatin1(message.kindName()));
    return;
  }
  // Whatever fails in here is logged and goes no further. A record that cannot be read throws
  // before replaceUser(), so the session keeps the user it had.
  try {
    const RealtimeCrudEvent event = RealtimeCrudEvent::fromJson(message);
    User user = User::fromJson(event.data);
    log_(QStringLiteral("Processing realtime event: %1 for user %2").arg(enumText(event.event), user.id));
    // The kind of event does not matter: any user record replaces ours.
    const QString shown = user.toString();
    // The log text was taken above because the user is moved away here. If the session has ended,
    // this throws and lands in the catch below.
    replaceUser(std::move(user));
    log_(QStringLiteral("Updated auth with new user data: ") + shown);
  } catch (const std::exception& error) {
    log_(QStringLiteral("Error processing realtime message: ") + QString::fromUtf8(error.what()));
    log_(QStringLiteral("Message data: ") + message.dumpString());
  }
}

// Takes the session by value, so a later setAuth() cannot change what this run is writing. Storage
// errors are logged only: the session in memory goes on without a stored copy.
QCoro::Task<void> UserRepository::save(std::optional<AuthResponse> value) {
  if (!storage_) co_return;
  // Keeps the storage alive if the repository goes first.
  const std::shared_ptr<QuelvaStorage> storage = storage_;
  const std::shared_ptr<bool> alive = alive_;
  try {
    if (!value) {
      co_await storage->remove(QString::fromLatin1(kUserKey));
      co_await storage->remove(QString::fromLatin1(kTokenDataKey));
      co_await storage->remove(QString::fromLatin1(kTokenKey));
      co_return;
    }
    // The bearer text goes last, and init() looks for it first. A first save cut short before that
    // point therefore leaves nothing that init() would load.
    co_await storage->set(QString::fromLatin1(kUserKey), value->user.toJson().dumpString());
    co_await storage->set(QString::fromLatin1(kTokenDataKey), value->token.toJson().dumpString());
    if (!value->token.token) throw FormatException(QStringLiteral("the session's token has no bearer text"));
    co_await storage->set(QString::fromLatin1(kTokenKey), *value->token.token);
  } catch (const std::exception& error) {
    if (*alive) log_(QStringLiteral("Error saving user data: ") + QString::fromUtf8(error.what()));
  }
}

// Restores a session in two steps: first the stored copy, so that there is one without a network,
// then the server's answer, which replaces it. A failed verification is logged and not thrown.
QCoro::Task<void> UserRepository::init() {
  if (!storage_) co_return;
  const std::shared_ptr<bool> alive = alive_;
  const std::shared_ptr<QuelvaStorage> storage = storage_;
  const std::optional<QString> token = co_await storage->get(QString::fromLatin1(kTokenKey));
  if (!*alive || !token || token->isEmpty()) co_return;
  // Has to precede me(), which sends its request under this header and reads the bearer back from
  // it through currentBearer().
  client_->setHeader(kAuthorization, bearerHeader(*token));
  try {
    const auto user = co_await storage->get(QString::fromLatin1(kUserKey));
    const auto tokenData = co_await storage->get(QString::fromLatin1(kTokenDataKey));
    if (!*alive) co_return;
    if (user && tokenData) {
      // Both records are parsed before the member is assigned, so unreadable data leaves it as it
      // was. setAuth() is passed by, since it would write back what was just read.
      auth_ = AuthResponse{User::fromJson(Json::parse(*user)), AuthToken::fromJson(Json::parse(*tokenData))};
      listenToUserChannel();
      authStream_.announce(auth_);
      log_(QStringLiteral("Loaded cached user data for offline mode"));
    }
  } catch (const std::exception& error) {
    // Bad cached data does not end the start: the verification below still runs with the stored
    // bearer.
    if (!*alive) co_return;
    log_(QStringLiteral("Error loading cached user data: ") + QString::fromUtf8(error.what()));
  }
  try {
    // On success me() has replaced the cached session, and on a 401 or 403 it has ended it. After
    // other failures, such as a lost connection, the cached session stays in use.
    co_await me();
    listenToUserChannel();
    log_(QStringLiteral("Server verification successful"));
  } catch (const std::exception& error) {
    if (!*alive) co_return;
    log_(QStringLiteral("Server verification failed, but keeping cached data: ") + QString::fromUtf8(error.what()));
  }
}

// For replies to a request made under an existing bearer. That bearer is written into the token
// object, over whatever the reply holds there, so the session has a text for save() to store.
AuthResponse UserRepository::readAuthReply(const Json& reply, const QString& bearer) {
  User user = User::fromJson(reply.value(QStringLiteral("user")));
  Json token = tokenObject(reply);
  token.set(QStringLiteral("token"), bearer);
  return AuthResponse{std::move(user), AuthToken::fromJson(token)};
}

QCoro::Task<User> UserRepository::me(std::optional<CancelToken> token) {
  const std::shared_ptr<bool> alive = alive_;
  log_(QStringLiteral("Verifying authentication with server..."));
  // Kept outside the try, so that only the sending is covered by the handler below; errors in
  // reading the reply are dealt with further down.
  std::optional<HttpResponse> response;
  try {
    auto request = client_->get(QStringLiteral("/users/auth"), {}, std::move(token));
    response = co_await std::move(request);
  } catch (const HttpError& error) {
    // With the repository gone, not even log_ may be used, so the error leaves as it came.
    if (!*alive) throw;
    const int status = error.statusCode();
    log_(QStringLiteral("HTTP error during verification: %1").arg(QString::fromUtf8(error.what())));
    log_(QStringLiteral("Status code: ") + (error.response() ? QString::number(status) : QStringLiteral("null")));
    // Only these two statuses end the session. A 500 or a request without a reply leaves it, and
    // the caller gets a NetworkException.
    if (status == 401 || status == 403) {
      log_(QStringLiteral("Authentication error detected, clearing cached data"));
      // Also clears the stored copy and drops the user's channel. The header is no part of
      // setAuth(), so it is removed separately.
      setAuth(std::nullopt);
      client_->removeHeader(kAuthorization);
      throw;
    }
    log_(QStringLiteral("Network error during verification, keeping cached data"));
    throw NetworkException(QStringLiteral("Network error during authentication verification"));
  }
  // Stands outside both try blocks, so the cancellation reaches the caller as it is and is not
  // turned into a NetworkException.
  endIfGone(alive);
  log_(QStringLiteral("Server verification successful"));
  try {
    // The reply is read in full before setAuth(), so one that cannot be read leaves the current
    // session in place.
    AuthResponse session = readAuthReply(response->data(), currentBearer());
    setAuth(session);
    listenToUserChannel();
    co_return session.user;
  } catch (const std::exception& error) {
    log_(QStringLiteral("Unexpected error during server verification: ") + QString::fromUtf8(error.what()));
    throw NetworkException(QStringLiteral("Unexpected error during authentication verification"));
  }
}

// A getter that fails counts as having no push token, so a sign-in goes on without one. Only a
// repository gone meanwhile makes this throw from the handler.
QCoro::Task<std::optional<QString>> UserRepository::pushToken() {
  if (!pushTokenGetter_) co_return std::nullopt;
  const std::shared_ptr<bool> alive = alive_;
  try {
    co_return co_await pushTokenGetter_();
  } catch (const std::exception& error) {
    endIfGone(alive);
    log_(QStringLiteral("Failed to get FCM token: ") + QString::fromUtf8(error.what()));
    co_return std::nullopt;
  }
}

// For replies that bring a new token, unlike readAuthReply(), which is handed the bearer. User and
// token are both read before any state changes, so a malformed reply starts no session.
AuthResponse UserRepository::startSession(const Json& reply) {
  AuthResponse session{User::fromJson(reply.value(QStringLiteral("user"))), AuthToken::fromJson(tokenObject(reply))};
  setAuth(session);
  // Comes before listenToUserChannel(), whose requests are to go out under the new token.
  client_->setHeader(kAuthorization, bearerHeader(session.token.token.value_or(QString())));
  listenToUserChannel();
  return session;
}

// The common end of the password and provider sign-ins and of the sign-up: sends the body,
// converts a refusal and starts the session from the reply.
QCoro::Task<AuthResponse> UserRepository::post(QString path, Json body, std::optional<CancelToken> token) {
  const std::shared_ptr<bool> alive = alive_;
  auto request = client_->post(path, std::move(body), std::move(token));
  std::optional<HttpResponse> response;
  try {
    response.emplace(co_await std::move(request));
  } catch (...) {
    // Needs no check of the flag, as the conversion reads nothing of the repository: the caller
    // learns of the failure even when the repository has gone.
    rethrowSessionFailure(std::current_exception());
  }
  endIfGone(alive);
  co_return startSession(response->data());
}

QCoro::Task<AuthResponse> UserRepository::signin(QString email, QString password, std::optional<CancelToken> token) {
  const std::shared_ptr<bool> alive = alive_;
  const std::optional<QString> fcm = co_await pushToken();
  // Fetching the push token may have taken longer than the repository lived, and everything below
  // uses its members.
  endIfGone(alive);
  Json body = Json::object();
  body.set(QStringLiteral("email"), email);
  body.set(QStringLiteral("password"), password);
  // Sent as null when there is no push token, whereas socialSignin() leaves the key out.
  body.set(QStringLiteral("fcmToken"), fcm ? Json(*fcm) : Json());
  co_return co_await post(QStringLiteral("/users/auth/signin"), std::move(body), std::move(token));
}

QCoro::Task<AuthResponse> UserRepository::signup(QString email, QString name, QString password,
                                                 std::optional<QString> phone, std::optional<QString> referral,
                                                 std::optional<CancelToken> token) {
  const std::shared_ptr<bool> alive = alive_;
  const std::optional<QString> fcm = co_await pushToken();
  endIfGone(alive);
  // A referral, phone or push token that is missing is sent as null, so the body has the same six
  // keys every time.
  const std::function orNull = [](const std::optional<QString>& v) { return v ? Json(*v) : Json(); };
  Json body = Json::object();
  body.set(QStringLiteral("referral"), orNull(referral));
  body.set(QStringLiteral("name"), name);
  body.set(QStringLiteral("email"), email);
  body.set(QStringLiteral("phone"), orNull(phone));
  body.set(QStringLiteral("password"), password);
  body.set(QStringLiteral("fcmToken"), orNull(fcm));
  co_return co_await post(QStringLiteral("/users/auth/signup"), std::move(body), std::move(token));
}

QCoro::Task<AuthResponse> UserRepository::socialSignin(QString provider, QString code,
                                                       std::optional<CancelToken> token) {
  const std::shared_ptr<bool> alive = alive_;
  const std::optional<QString> fcm = co_await pushToken();
  endIfGone(alive);
  Json body = Json::object();
  body.set(QStringLiteral("code"), code);
  if (fcm) body.set(QStringLiteral("fcmToken"), *fcm);
  if (provider != QLatin1String("github")) log_(QStringLiteral("Calling social/%1/callback").arg(provider));
  // The provider is part of the path: "google" posts to "/social/google/callback".
  co_return co_await post(QStringLiteral("/social/%1/callback").arg(provider), std::move(body), std::move(token));
}

QCoro::Task<AuthResponse> UserRepository::signinWithGoogle(QString code, std::optional<CancelToken> token) {
  return socialSignin(QStringLiteral("google"), std::move(code), std::move(token));
}
QCoro::Task<AuthResponse> UserRepository::signinWithGitHub(QString code, std::optional<CancelToken> token) {
  return socialSignin(QStringLiteral("github"), std::move(code), std::move(token));
}
QCoro::Task<AuthResponse> UserRepository::signinWithFacebook(QString code, std::optional<CancelToken> token) {
  return socialSignin(QStringLiteral("facebook"), std::move(code), std::move(token));
}

// Signs in with a token the caller already has: it is put in the header, tried on the server and
// kept only if the reply can be read. The push token follows in a request of its own, because the
// GET has no body to carry it.
QCoro::Task<AuthResponse> UserRepository::signinWithToken(QString token, std::optional<CancelToken> cancelToken) {
  const std::shared_ptr<bool> alive = alive_;
  log_(QStringLiteral("Attempting to sign in with token"));
  const std::optional<QString> fcm = co_await pushToken();
  endIfGone(alive);
  if (fcm) log_(QStringLiteral("FCM token obtained"));
  // Set before the request, since this header is what the server is asked to judge. It replaces
  // the one of any earlier session.
  client_->setHeader(kAuthorization, bearerHeader(token));
  log_(QStringLiteral("Set Authorization header with token"));
  log_(QStringLiteral("Calling auth endpoint to get user data"));
  std::optional<AuthResponse> session;
  try {
    // Two levels, because the inner handler turns a refusal into a validation error and the outer
    // one catches that new exception to log its messages. One handler could not catch what it
    // throws itself.
    try {
      // The cancel token is copied and not moved, as the push token request below uses it again.
      auto request = client_->get(QStringLiteral("/users/auth"), {}, cancelToken);
      const HttpResponse response = co_await std::move(request);
      endIfGone(alive);
      log_(QStringLiteral("Auth response received: %1").arg(response.statusCode()));
      log_(QStringLiteral("User data: ") + response.data().value(QStringLiteral("user")).value(QStringLiteral("id")).dumpString());
      log_(QStringLiteral("Token data available: ") +
           (response.data().value(QStringLiteral("token")).isNull() ? QStringLiteral("false") : QStringLiteral("true")));
      session = readAuthReply(response.data(), token);
      setAuth(*session);
      listenToUserChannel();
      log_(QStringLiteral("Auth response created successfully"));
    } catch (...) {
      if (!*alive) throw;
      // Done for any failure in the block, an unreadable reply included, so that later requests do
      // not go out under a token that gave no session.
      client_->removeHeader(kAuthorization);
      rethrowSessionFailure(std::current_exception());
    }
  } catch (const QuelvaValidationException& error) {
    if (!*alive) throw;
    log_(QStringLiteral("Validation errors: ") + error.messages().join(QStringLiteral(", ")));
    throw;
  }
  // The session already stands at this point, so a failure to register the push token is logged
  // and does not undo the sign-in.
  if (fcm) {
    try {
      Json body = Json::object();
      body.set(QStringLiteral("fcmToken"), *fcm);
      co_await client_->post(QStringLiteral("/users/auth/fcm-token"), std::move(body), cancelToken);
      // When this throws, the handler below catches it and its own check throws again before log_
      // is used.
      endIfGone(alive);
      log_(QStringLiteral("FCM token updated successfully"));
    } catch (const std::exception& error) {
      endIfGone(alive);
      log_(QStringLiteral("Failed to update FCM token: ") + QString::fromUtf8(error.what()));
    }
  }
  log_(QStringLiteral("Setting up realtime connection"));
  log_(QStringLiteral("Realtime connection set up successfully"));
  log_(QStringLiteral("Token authentication completed successfully"));
  // Holds a value on every path that gets here, because a failure above has left by exception.
  co_return *session;
}

// The order matters: the channels are closed while the header is still set, then the session is
// cleared, and the header goes last. The flag is checked after each wait, as the repository may be
// destroyed during either.
QCoro::Task<void> UserRepository::signout() {
  const std::shared_ptr<bool> alive = alive_;
  co_await dropUserChannel(true);
  if (!*alive) co_return;
  // The screens' channels end with the session that opened them, while its
  // token still authorises the requests; ended after it, each would be
  // refused as unauthenticated.
  if (realtime_) co_await realtime_->unsubscribeAll();
  if (!*alive) co_return;
  setAuth(std::nullopt);
  client_->removeHeader(kAuthorization);
}

// ---- account -------------------------------------------------------------------

QCoro::Task<HttpResponse> UserRepository::accountRequest(HttpRequest request) {
  // Uses no member once the request is sent, so it needs no check of the flag. Callers that go on
  // to use members make their own.
  return convertingValidation(client_->send(std::move(request)), ValidationPolicy::clientErrorsWithMessage());
}

namespace {

HttpRequest accountHttpRequest(QByteArray method, QString path, std::optional<CancelToken> token,
                               HttpBody body = {}) {
  HttpRequest out;
  out.method = std::move(method);
  out.path = std::move(path);
  out.body = std::move(body);
  out.cancelToken = std::move(token);
  return out;
}

// `what` opens the error text, as in: An unlink reply must hold an object under "user", got ...,
// followed by the kind found.
Json objectMember(const Json& reply, const char* key, const char* what) {
  const Json value = reply.value(QString::fromLatin1(key));
  if (!value.isObject())
    throw TypeError(QStringLiteral("%1 must hold an object under \"%2\", got %3")
                        .arg(QString::fromLatin1(what), QString::fromLatin1(key), value.kindName()));
  return value;
}

}  // namespace

QCoro::Task<void> UserRepository::sendResetPasswordEmail(QString email, std::optional<CancelToken> token) {
  HttpRequest r = accountHttpRequest("POST", QStringLiteral("/users/auth/reset-password"), std::move(token));
  // The address travels in the query; this POST has no body.
  r.query = Json::object();
  r.query.set(QStringLiteral("email"), email);
  co_await accountRequest(std::move(r));
}

QCoro::Task<QList<Json>> UserRepository::listPasskeys(std::optional<CancelToken> token) {
  const HttpResponse reply =
      co_await accountRequest(accountHttpRequest("GET", QStringLiteral("/passkeys"), std::move(token)));
  const Json passkeys = reply.data().value(QStringLiteral("passkeys"));
  if (!passkeys.isArray())
    throw TypeError(QStringLiteral("A passkeys reply must hold an array under \"passkeys\", got %1")
                        .arg(passkeys.kindName()));
  QList<Json> out;
  for (const auto& element : passkeys.raw()) {
    // One element of another kind fails the whole list, while an empty array gives an empty list.
    if (!element.is_object())
      throw TypeError(QStringLiteral("A passkey must be an object, got %1").arg(Json::kindName(element)));
    out.append(Json(element));
  }
  co_return out;
}

QCoro::Task<void> UserRepository::deletePasskey(QString id, std::optional<CancelToken> token) {
  co_await accountRequest(accountHttpRequest("DELETE", QStringLiteral("/passkeys/") + pathSegment(id), std::move(token)));
}

QCoro::Task<User> UserRepository::updateMe(UserUpdateMe update, std::optional<CancelToken> token) {
  const std::shared_ptr<bool> alive = alive_;
  Json body = update.toUpdateJson();
  // An empty metadata is no change: the body carries only what the caller set.
  if (update.metadata.size() == 0 && !update.setToNull.contains(QStringLiteral("metadata")))
    body.remove(QStringLiteral("metadata"));
  const HttpResponse reply = co_await accountRequest(
      accountHttpRequest("PUT", QStringLiteral("/users/auth"), std::move(token), std::move(body)));
  // The whole reply is the user here, whereas an unlink reply holds it under "user".
  User user = User::fromJson(reply.data());
  // The change is made: a repository gone meanwhile has no session to take it.
  if (!*alive) co_return user;
  replaceUser(std::move(user));
  listenToUserChannel();
  // Read back from the session, as the local user was moved into it. It cannot be empty here:
  // replaceUser() throws when there is no session.
  co_return auth_->user;
}

// Goes straight to the client and not through accountRequest(), so a refusal reaches the caller
// without being converted. The same holds for confirmEmailVerification().
QCoro::Task<void> UserRepository::resendVerificationEmail(std::optional<CancelToken> token) {
  auto request = client_->send(
      accountHttpRequest("POST", QStringLiteral("/users/auth/verify-email/resend"), std::move(token)));
  co_await std::move(request);
}

QCoro::Task<void> UserRepository::confirmEmailVerification(QString code, std::optional<CancelToken> token) {
  Json body = Json::object();
  body.set(QStringLiteral("code"), code);
  auto request = client_->send(accountHttpRequest("POST", QStringLiteral("/users/auth/verify-email/confirm"),
                                                  std::move(token), std::move(body)));
  // The reply is not read and the session stays as it is, until me() or a channel message brings a
  // newer user record.
  co_await std::move(request);
}

QCoro::Task<User> UserRepository::unlinkSocialAccount(QString provider, std::optional<CancelToken> token) {
  const std::shared_ptr<bool> alive = alive_;
  Json body = Json::object();
  body.set(QStringLiteral("provider"), provider);
  const HttpResponse reply = co_await accountRequest(
      accountHttpRequest("POST", QStringLiteral("/social/unlink"), std::move(token), std::move(body)));
  User user = User::fromJson(objectMember(reply.data(), "user", "An unlink reply"));
  // The session may have ended or changed hands during the request, hence the comparison of ids.
  // The user is copied and not moved, because it is also the result.
  if (*alive && auth_ && auth_->user.id == user.id) replaceUser(user);
  co_return user;
}

QCoro::Task<Json> UserRepository::transferMoney(double amount, std::optional<QString> note,
                                                std::optional<QString> recipientId,
                                                std::optional<QString> recipientEmail,
                                                std::optional<QString> recipientPhone,
                                                std::optional<CancelToken> token) {
  const std::shared_ptr<bool> alive = alive_;
  Json body = Json::object();
  body.set(QStringLiteral("amount"), amount);
  if (note) body.set(QStringLiteral("note"), *note);
  // At most one recipient is sent, the first given of id, e-mail and phone: with both an id and an
  // e-mail, only "recipientId" goes out. With none of them the body names no recipient.
  if (recipientId)
    body.set(QStringLiteral("recipientId"), *recipientId);
  else if (recipientEmail)
    body.set(QStringLiteral("recipientEmail"), *recipientEmail);
  else if (recipientPhone)
    body.set(QStringLiteral("recipientPhone"), *recipientPhone);
  const HttpResponse reply = co_await accountRequest(
      accountHttpRequest("POST", QStringLiteral("/users/auth/transfer"), std::move(token), std::move(body)));
  // An error raised from here on concerns the reading of the reply and does not mean that the
  // transfer was refused.
  const Json data = reply.data();
  if (!data.isObject())
    throw TypeError(QStringLiteral("A transfer reply must be an object, got %1").arg(data.kindName()));
  // The money has moved by now; a reply without a sender only leaves the
  // wallet for the next refresh.
  const Json sender = data.value(QStringLiteral("sender"));
  // The sender replaces the session's user only if it is the same account, as another one may have
  // signed in during the request. Otherwise the session stays as it is and the caller still gets
  // the reply.
  if (*alive && sender.isObject() && auth_ && sender.value(QStringLiteral("id")) == Json(auth_->user.id))
    replaceUser(User::fromJson(sender));
  co_return data;
}

}  // namespace quelva
