/*
 * Runs the session operations against the users repository and publishes their progress and
 * outcome as states. An event is dispatched to a coroutine that shows loading, awaits its
 * repository request with any exception turned into a value, and stops if its run has ended
 * meanwhile. Success goes through one shared tail that reads the session back from the repository;
 * failure is sorted by exception type into a state. Session changes the repository announces by
 * itself reach the state through a subscription, which leaves the process-wide current user alone.
 * The offline mark is shared between the operations and that subscription.
 */
#include "quelva_ravureda/src/auth/auth_bloc.h"

#include "quelva/core/http_error.h"
#include "quelva/core/quelva_validation_exception.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_auth_form.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QDebug>

namespace ravureda {

using quelva::HttpError;
using quelva::NetworkException;
using quelva::QuelvaValidationException;

namespace {

// The operation a failure ended: sign-up, sign-out and the session check
// name their own failure where the shared text would be vaguer.
enum class AuthOperation { signin, signup, signout, check };

const auto& authFailureTexts() { return LocaleSettings::instance().currentTranslations().app().authForm().failures(); }

// The shared failure text, except where an operation has its own for the
// reply's status.
QString authFailureText(std::exception_ptr error, AuthOperation operation) {
  const FailureReason reason = failureReason(error);
  const auto& texts = authFailureTexts();
  // These kinds read the same whatever was being done, so they are settled before the operation is
  // looked at. A sign-up that timed out gets the shared timeout wording, never the registration
  // one.
  switch (reason.kind) {
    case FailureKind::timeout:
    case FailureKind::connection:
    case FailureKind::offline:
    case FailureKind::tooManyAttempts:
    case FailureKind::serverError:
    case FailureKind::validation:
    case FailureKind::badReply: return errorText(error);
    default: break;
  }
  switch (operation) {
    case AuthOperation::signin:
      if (reason.kind == FailureKind::requestFailed || reason.kind == FailureKind::notFound) return texts.signinFailed();
      return errorText(error);
    case AuthOperation::signup:
      // The status decides before the platform's own message does: a 409 that was not sorted into
      // a shared kind above reads as an already registered e-mail, even if the reply carried a
      // text of its own. Only when no status above zero is known does sign-up fall back to the
      // shared text.
      if (reason.status == 409) return texts.emailAlreadyRegistered();
      if (reason.status == 400) return texts.invalidRegistrationData();
      if (reason.kind == FailureKind::platformMessage) return reason.ownText;
      return reason.status > 0 ? texts.registrationFailed() : errorText(error);
    case AuthOperation::signout: return texts.signoutFailed();
    case AuthOperation::check: return texts.sessionCheckFailed();
  }
  return errorText(error);
}

// The failed states, each kept as its wording (AuthState::error), made here,
// outside the holder's coroutines.
AuthState failedState(std::exception_ptr error, AuthOperation operation) {
  // The lambda keeps the exception and the operation, not a finished text, so the wording is taken
  // from the translations current when it is called.
  return AuthState::error([error, operation] { return authFailureText(error, operation); });
}
AuthState failedState(std::exception_ptr error) {
  return AuthState::error([error] { return errorText(error); });
}
enum class AuthFixedFailure { signout, tokenSignin, tokenAccessDenied };
AuthState failedState(AuthFixedFailure failure) {
  return AuthState::error([failure] {
    switch (failure) {
      case AuthFixedFailure::signout: return authFailureTexts().signoutFailed();
      case AuthFixedFailure::tokenSignin: return authFailureTexts().tokenSigninFailed();
      case AuthFixedFailure::tokenAccessDenied: return authFailureTexts().tokenAccessDenied();
    }
    // Reached only by a value outside the enumerators. The switch has no default, which lets a
    // compiler warn when a new enumerator is left without its text.
    return authFailureTexts().tokenSigninFailed();
  });
}

bool isUnauthorized(const HttpError& error) { return error.statusCode() == 401; }

void authLog(const QString& line) { qInfo().noquote() << "[AuthBloc]" << line; }

}  // namespace

// Not in the anonymous namespace: the holder's coroutine frames, types with
// linkage, hold these.
namespace auth_bloc_detail {

// How a request ended: its failure, or none when it succeeded. (A task
// cannot carry an exception_ptr itself.)
struct RequestOutcome {
  std::exception_ptr failure;
};

// The request's result is dropped; callers read the session from the repository instead. Having
// the failure as a value lets them test their run before handling it, and keeps the co_await out
// of a catch block, where C++ forbids it.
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

}  // namespace auth_bloc_detail

namespace {
using auth_bloc_detail::failureOf;
using auth_bloc_detail::RequestOutcome;
}  // namespace

void CurrentUser::set(std::optional<quelva::User> user) {
  // An equal user ends here without a signal, so a repeated check of an unchanged account causes
  // no refresh.
  if (user == value_) return;
  // Stored before the signal, so that a directly connected slot reading value() sees the new user.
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
  // A session the repository already holds is shown at once, before any server check, and the push
  // token is dropped only when there is none. The current user is not filled here; that waits for
  // an operation's outcome.
  if (users_.auth()) {
    own.setState(AuthState::session(users_.auth(), false));
  } else if (deletePushToken) {
    // A std::exception thrown by the callback is logged and goes no further, so it cannot stop the
    // holder from being made.
    try {
      deletePushToken();
    } catch (const std::exception&) {
      authLog(QStringLiteral("Deleting the push token failed: ") + errorLogText(std::current_exception()));
    }
  }
  sessionSubscription_ = users_.authStream().listen(this, [this](const std::optional<quelva::AuthResponse>& auth) {
    // offline_ is read when the change arrives, not when the subscription is made, so a session
    // change during offline use keeps the offline mark.
    guard().setState(AuthState::session(auth, offline_));
  });
}

AuthBloc::~AuthBloc() {
  // Disconnected before close(), so that no session change can run the lambda above on a holder
  // that is shutting down.
  QObject::disconnect(sessionSubscription_);
  close();
}

QCoro::Task<void> AuthBloc::sendResetPasswordEmail(QString email) {
  // Awaited without failureOf, so a failure travels on as an exception to whoever awaits this
  // task.
  auto request = users_.sendResetPasswordEmail(std::move(email), guard().token());
  co_await std::move(request);
}

// The event and the run are passed by value into runEvent's own coroutine frame, so they outlive
// this call. Nobody awaits that task, so a failure has to become a state inside the operations; an
// exception escaping them would reach no caller.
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
    // Resets only the shown state; the repository's session, offline_ and the current user stay as
    // they were.
    run.setState(AuthState::initial());
  } else if (std::holds_alternative<AuthRetry>(event)) {
    // Cleared before the check is added, so the session shows as online while the server is asked.
    // If the network is still down and a session is cached, check() sets the mark again.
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
  // Read after the request has finished, so it is the session the repository now holds. If it
  // holds none, the current user becomes empty as well.
  const std::optional<quelva::AuthResponse> session = users_.auth();
  run.setState(AuthState::session(session, false));
  // Comes last, so that whoever reacts to the current user's signal finds the session state
  // already set.
  currentUser().set(session ? std::optional<quelva::User>(session->user) : std::nullopt);
}

// The common end of a 401 from a sign-in, a sign-up or a check: it takes the signed-out path
// instead of showing a failed state.
void AuthBloc::handleUnauthorized() {
  currentUser().set(std::nullopt);
  users_.signout();  // not awaited: its session change arrives through the stream
  guard().setState(AuthState::unauthenticated());
}

void AuthBloc::classifySigninError(std::exception_ptr error, const Run& run) {
  run.setState(AuthState::loading(false));
  try {
    // Rethrown only to sort the error by type. C++ takes the first handler that matches, so the
    // validation case has to stay ahead of the broader ones to keep its own state.
    std::rethrow_exception(error);
  } catch (const QuelvaValidationException& e) {
    run.setState(AuthState::validationError(e));
  } catch (const HttpError& e) {
    if (isUnauthorized(e)) {
      handleUnauthorized();
      return;
    }
    run.setState(failedState(error, AuthOperation::signin));
  } catch (...) {
    run.setState(failedState(error, AuthOperation::signin));
  }
}

QCoro::Task<void> AuthBloc::signin(AuthSignin event, Run run) {
  run.setState(AuthState::loading(true));
  auto request = failureOf(users_.signin(event.email, event.password, run.token()));
  const RequestOutcome outcome = co_await std::move(request);
  const std::exception_ptr failure = outcome.failure;
  // The run may have ended during the wait. Tested before any member or state is touched; keep
  // this test directly after the await in each operation.
  if (!run) co_return;
  if (failure) {
    classifySigninError(failure, run);
    co_return;
  }
  successTail(run);
}

QCoro::Task<void> AuthBloc::signinWithSocial(QString provider, QString code, Run run) {
  run.setState(AuthState::loading(true));
  // Logs the provider's name only, not the code.
  authLog(QStringLiteral("Signing in with ") + provider);
  // Any name other than the first two goes to Facebook, so a new provider needs its own branch
  // here as well as in runEvent.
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
    // A 401 has already left above. A 403 gets the fixed access-denied text, while other statuses
    // are worded like a failed password sign-in.
    run.setState(e.statusCode() == 403 ? failedState(AuthFixedFailure::tokenAccessDenied)
                                       : failedState(failure, AuthOperation::signin));
  } catch (...) {
    authLog(QStringLiteral("Token sign-in failed unexpectedly: ") + errorLogText(failure));
    run.setState(failedState(AuthFixedFailure::tokenSignin));
  }
}

QCoro::Task<void> AuthBloc::signup(AuthSignup event, Run run) {
  run.setState(AuthState::loading(true));
  // The arguments follow the repository's order, not that of AuthSignup's fields. Most are plain
  // strings, so the compiler would not notice two of them swapped.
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
    run.setState(failedState(failure, AuthOperation::signup));
  } catch (...) {
    run.setState(failedState(failure));
  }
}

QCoro::Task<void> AuthBloc::signout(Run run) {
  run.setState(AuthState::loading(true));
  auto request = failureOf(users_.signout());
  const RequestOutcome outcome = co_await std::move(request);
  const std::exception_ptr failure = outcome.failure;
  if (!run) co_return;
  if (!failure) {
    // The user is cleared only once the sign-out has succeeded; on a failure the current user
    // stays and only the error is shown.
    currentUser().set(std::nullopt);
    run.setState(AuthState::loading(false));
    run.setState(AuthState::unauthenticated());
    co_return;
  }
  run.setState(AuthState::loading(false));
  try {
    std::rethrow_exception(failure);
  } catch (const HttpError&) {
    run.setState(failedState(failure, AuthOperation::signout));
  } catch (...) {
    run.setState(failedState(AuthFixedFailure::signout));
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
    // Two states in a row: a reply of 500, for example, gives loading on, loading off, the error,
    // then signed out.
    run.setState(failedState(failure, AuthOperation::check));
    run.setState(AuthState::unauthenticated());
  } catch (const NetworkException& e) {
    // Losing the network does not sign anyone out while the repository still has a session: the
    // user goes on with the cached one. Without it there is nothing to continue with, and only the
    // error is shown.
    const std::optional<quelva::AuthResponse> cached = users_.auth();
    if (!cached) {
      run.setState(failedState(failure));
      co_return;
    }
    // The one place that sets the mark; it lasts until an operation succeeds or a retry clears it.
    // Set before the state, so the subscription agrees with what is shown here.
    offline_ = true;
    run.setState(AuthState::session(cached, true));
    currentUser().set(cached->user);
    authLog(QStringLiteral("User continuing with cached data due to network error: ") + e.message());
  } catch (...) {
    run.setState(failedState(failure));
    run.setState(AuthState::unauthenticated());
  }
}

}  // namespace ravureda

#include "moc_auth_bloc.cpp"
