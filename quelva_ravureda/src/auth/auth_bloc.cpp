#include "quelva_ravureda/src/auth/auth_bloc.h"

#include "quelva/core/http_error.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/users/user_repository.h"

#include <QDebug>

namespace ravureda {

using quelva::HttpError;
using quelva::NetworkException;
using quelva::QuelvaValidationException;

namespace {

const QString kTimeoutText = QStringLiteral("Connection timeout. Please check your internet connection.");
const QString kServerErrorText = QStringLiteral("Server error. Please try again later.");
const QString kSocketText = QStringLiteral("Network error. Please check your connection.");
const QString kTooManyText = QStringLiteral("Too many attempts. Please try again later.");

// Our client reports a refused or lost connection as its own kind; that is
// the socket failure the messages speak of.
bool isSocketFailure(const HttpError& error) { return error.kind() == HttpError::Kind::connectionError; }

QString httpErrorText(const HttpError& error) {
  switch (error.kind()) {
    case HttpError::Kind::timeout: return kTimeoutText;
    case HttpError::Kind::badResponse: {
      const int status = error.statusCode();
      if (status == 403) return QStringLiteral("Access denied. Please try again.");
      if (status == 429) return kTooManyText;
      if (status >= 500) return kServerErrorText;
      const QString own = error.message().value_or(QString());
      return own.isEmpty() ? QStringLiteral("An error occurred during authentication") : own;
    }
    case HttpError::Kind::cancel: return QStringLiteral("Authentication request was cancelled");
    case HttpError::Kind::connectionError: return QStringLiteral("Authentication failed. Please try again.");
    case HttpError::Kind::unknown: return QStringLiteral("An unexpected error occurred");
  }
  return QStringLiteral("An unexpected error occurred");
}

QString signupErrorText(const HttpError& error) {
  switch (error.kind()) {
    case HttpError::Kind::timeout: return kTimeoutText;
    case HttpError::Kind::badResponse: {
      const int status = error.statusCode();
      if (status == 409) return QStringLiteral("Email already registered");
      if (status == 400) return QStringLiteral("Invalid registration data");
      if (status == 429) return kTooManyText;
      if (status >= 500) return kServerErrorText;
      return QStringLiteral("Registration failed");
    }
    default: return isSocketFailure(error) ? kSocketText : QStringLiteral("Registration failed");
  }
}

QString signoutErrorText(const HttpError& error) {
  if (error.kind() == HttpError::Kind::timeout) return kTimeoutText;
  if (error.kind() == HttpError::Kind::badResponse && error.statusCode() >= 500) return kServerErrorText;
  return isSocketFailure(error) ? kSocketText : QStringLiteral("Failed to sign out");
}

QString checkErrorText(const HttpError& error) {
  if (error.kind() == HttpError::Kind::timeout) return kTimeoutText;
  if (error.kind() == HttpError::Kind::badResponse)
    return error.statusCode() < 500 ? QStringLiteral("Session verification failed") : kServerErrorText;
  return isSocketFailure(error) ? kSocketText : QStringLiteral("Session verification failed");
}

bool isUnauthorized(const HttpError& error) { return error.statusCode() == 401; }

void authLog(const QString& line) { qInfo().noquote() << "[AuthBloc]" << line; }

// How a request ended: its failure, or none when it succeeded. (A task
// cannot carry an exception_ptr itself.)
struct RequestOutcome {
  std::exception_ptr failure;
};

template <typename T>
QCoro::Task<RequestOutcome> failureOf(QCoro::Task<T> request) {
  RequestOutcome outcome;
  try {
    co_await std::move(request);
  } catch (...) {
    outcome.failure = std::current_exception();
  }
  co_return outcome;
}

}  // namespace

QString authErrorMessage(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpError& e) {
    return httpErrorText(e);
  } catch (const QuelvaValidationException& e) {
    return e.messages().join(u'\n');
  } catch (const NetworkException& e) {
    return e.toString();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("An unexpected error occurred");
  }
}

void CurrentUser::set(std::optional<quelva::User> user) {
  if (user == value_) return;
  value_ = std::move(user);
  emit changed();
}

CurrentUser& AuthBloc::currentUser() {
  static CurrentUser* instance = new CurrentUser;  // lives to the end of the process
  return *instance;
}

AuthBloc::AuthBloc(quelva::UserRepository& users, std::function<void()> deletePushToken, QObject* parent)
    : Bloc(AuthState::initial(), EventOrder::inOrder, parent), users_(users) {
  const Run own = guard();
  if (users_.auth()) {
    own.setState(AuthState::session(users_.auth(), false));
  } else if (deletePushToken) {
    try {
      deletePushToken();
    } catch (const std::exception& error) {
      authLog(QStringLiteral("Deleting the push token failed: ") + QString::fromUtf8(error.what()));
    }
  }
  sessionSubscription_ = users_.authStream().listen(this, [this](const std::optional<quelva::AuthResponse>& auth) {
    guard().setState(AuthState::session(auth, offline_));
  });
}

AuthBloc::~AuthBloc() {
  QObject::disconnect(sessionSubscription_);
  close();
}

QCoro::Task<void> AuthBloc::sendResetPasswordEmail(QString email) {
  auto request = users_.sendResetPasswordEmail(std::move(email), guard().token());
  co_await std::move(request);
}

QCoro::Task<void> AuthBloc::handle(AuthEvent event, Run run) {
  // Started, not awaited: the next event is taken at once (see the header).
  runEvent(std::move(event), run);
  co_return;
}

QCoro::Task<void> AuthBloc::runEvent(AuthEvent event, Run run) {
  if (auto* e = std::get_if<AuthSignin>(&event)) {
    co_await signin(std::move(*e), run);
  } else if (auto* e = std::get_if<AuthSigninWithToken>(&event)) {
    co_await signinWithToken(std::move(*e), run);
  } else if (auto* e = std::get_if<AuthSignup>(&event)) {
    co_await signup(std::move(*e), run);
  } else if (std::holds_alternative<AuthSignout>(event)) {
    co_await signout(run);
  } else if (std::holds_alternative<AuthCheck>(event)) {
    co_await check(run);
  } else if (std::holds_alternative<AuthClear>(event)) {
    run.setState(AuthState::initial());
  } else if (std::holds_alternative<AuthRetry>(event)) {
    offline_ = false;
    run.setState(AuthState::session(users_.auth(), false));
    add(AuthCheck{});
  } else if (auto* e = std::get_if<AuthSigninWithGoogle>(&event)) {
    co_await signinWithSocial(QStringLiteral("google"), std::move(e->code), run);
  } else if (auto* e = std::get_if<AuthSigninWithGitHub>(&event)) {
    co_await signinWithSocial(QStringLiteral("github"), std::move(e->code), run);
  } else if (auto* e = std::get_if<AuthSigninWithFacebook>(&event)) {
    co_await signinWithSocial(QStringLiteral("facebook"), std::move(e->code), run);
  }
}

void AuthBloc::successTail(const Run& run) {
  run.setState(AuthState::loading(false));
  offline_ = false;
  const std::optional<quelva::AuthResponse> session = users_.auth();
  run.setState(AuthState::session(session, false));
  currentUser().set(session ? std::optional<quelva::User>(session->user) : std::nullopt);
}

void AuthBloc::handleUnauthorized() {
  currentUser().set(std::nullopt);
  users_.signout();  // not awaited: its session change arrives through the stream
  guard().setState(AuthState::unauthenticated());
}

void AuthBloc::classifySigninError(std::exception_ptr error, const Run& run) {
  run.setState(AuthState::loading(false));
  try {
    std::rethrow_exception(error);
  } catch (const QuelvaValidationException& e) {
    run.setState(AuthState::validationError(e));
  } catch (const HttpError& e) {
    if (isUnauthorized(e)) {
      handleUnauthorized();
      return;
    }
    run.setState(AuthState::error(httpErrorText(e)));
  } catch (...) {
    run.setState(AuthState::error(authErrorMessage(std::current_exception())));
  }
}

QCoro::Task<void> AuthBloc::signin(AuthSignin event, Run run) {
  run.setState(AuthState::loading(true));
  auto request = failureOf(users_.signin(event.email, event.password, run.token()));
  const RequestOutcome outcome = co_await std::move(request);
  const std::exception_ptr failure = outcome.failure;
  if (!run) co_return;
  if (failure) {
    classifySigninError(failure, run);
    co_return;
  }
  successTail(run);
}

QCoro::Task<void> AuthBloc::signinWithSocial(QString provider, QString code, Run run) {
  run.setState(AuthState::loading(true));
  authLog(QStringLiteral("Signing in with ") + provider);
  auto request = failureOf(provider == QLatin1String("google")   ? users_.signinWithGoogle(code, run.token())
                            : provider == QLatin1String("github") ? users_.signinWithGitHub(code, run.token())
                                                                  : users_.signinWithFacebook(code, run.token()));
  const RequestOutcome outcome = co_await std::move(request);
  const std::exception_ptr failure = outcome.failure;
  if (!run) co_return;
  if (failure) {
    authLog(provider + QStringLiteral(" sign-in failed"));
    classifySigninError(failure, run);
    co_return;
  }
  authLog(provider + QStringLiteral(" sign-in succeeded"));
  successTail(run);
}

QCoro::Task<void> AuthBloc::signinWithToken(AuthSigninWithToken event, Run run) {
  run.setState(AuthState::loading(true));
  authLog(QStringLiteral("Signing in with an access token"));
  auto request = failureOf(users_.signinWithToken(event.token, run.token()));
  const RequestOutcome outcome = co_await std::move(request);
  const std::exception_ptr failure = outcome.failure;
  if (!run) co_return;
  if (!failure) {
    successTail(run);
    co_return;
  }
  run.setState(AuthState::loading(false));
  try {
    std::rethrow_exception(failure);
  } catch (const QuelvaValidationException& e) {
    authLog(QStringLiteral("Token sign-in rejected"));
    run.setState(AuthState::validationError(e));
  } catch (const HttpError& e) {
    authLog(QStringLiteral("Token sign-in failed: HTTP ") + QString::number(e.statusCode()));
    if (isUnauthorized(e)) {
      handleUnauthorized();
      co_return;
    }
    run.setState(AuthState::error(e.statusCode() == 403 ? QStringLiteral("ليس لديك صلاحية للوصول باستخدام هذا الرمز")
                                                         : httpErrorText(e)));
  } catch (...) {
    authLog(QStringLiteral("Token sign-in failed unexpectedly"));
    run.setState(AuthState::error(
        QStringLiteral("حدث خطأ غير متوقع أثناء تسجيل الدخول بالرمز. الرجاء المحاولة مرة أخرى.")));
  }
}

QCoro::Task<void> AuthBloc::signup(AuthSignup event, Run run) {
  run.setState(AuthState::loading(true));
  auto request = failureOf(users_.signup(event.email, event.name, event.password, event.phone, event.referral, run.token()));
  const RequestOutcome outcome = co_await std::move(request);
  const std::exception_ptr failure = outcome.failure;
  if (!run) co_return;
  if (!failure) {
    successTail(run);
    co_return;
  }
  run.setState(AuthState::loading(false));
  try {
    std::rethrow_exception(failure);
  } catch (const QuelvaValidationException& e) {
    run.setState(AuthState::validationError(e));
  } catch (const HttpError& e) {
    if (isUnauthorized(e)) {
      handleUnauthorized();
      co_return;
    }
    run.setState(AuthState::error(signupErrorText(e)));
  } catch (...) {
    run.setState(AuthState::error(QStringLiteral("An unexpected error occurred. Please try again.")));
  }
}

QCoro::Task<void> AuthBloc::signout(Run run) {
  run.setState(AuthState::loading(true));
  auto request = failureOf(users_.signout());
  const RequestOutcome outcome = co_await std::move(request);
  const std::exception_ptr failure = outcome.failure;
  if (!run) co_return;
  if (!failure) {
    currentUser().set(std::nullopt);
    run.setState(AuthState::loading(false));
    run.setState(AuthState::unauthenticated());
    co_return;
  }
  run.setState(AuthState::loading(false));
  try {
    std::rethrow_exception(failure);
  } catch (const HttpError& e) {
    run.setState(AuthState::error(signoutErrorText(e)));
  } catch (...) {
    run.setState(AuthState::error(QStringLiteral("An unexpected error occurred while signing out. Please try again.")));
  }
}

QCoro::Task<void> AuthBloc::check(Run run) {
  run.setState(AuthState::loading(true));
  auto request = failureOf(users_.me(run.token()));
  const RequestOutcome outcome = co_await std::move(request);
  const std::exception_ptr failure = outcome.failure;
  if (!run) co_return;
  if (!failure) {
    successTail(run);
    co_return;
  }
  run.setState(AuthState::loading(false));
  try {
    std::rethrow_exception(failure);
  } catch (const HttpError& e) {
    if (isUnauthorized(e)) {
      handleUnauthorized();
      co_return;
    }
    run.setState(AuthState::error(checkErrorText(e)));
    run.setState(AuthState::unauthenticated());
  } catch (const NetworkException& e) {
    const std::optional<quelva::AuthResponse> cached = users_.auth();
    if (!cached) {
      run.setState(AuthState::error(QStringLiteral("Network error. Please check your connection and try again.")));
      co_return;
    }
    offline_ = true;
    run.setState(AuthState::session(cached, true));
    currentUser().set(cached->user);
    authLog(QStringLiteral("User continuing with cached data due to network error: ") + e.message());
  } catch (...) {
    run.setState(AuthState::error(QStringLiteral("An unexpected error occurred. Please try again.")));
    run.setState(AuthState::unauthenticated());
  }
}

}  // namespace ravureda
