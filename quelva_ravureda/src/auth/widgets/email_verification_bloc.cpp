/*
 * Keeps the verification state for the signed-in user and turns two requests, resend and verify,
 * into changes of it. A resend passes `admit`, `handle` and `resend` as an event, while `verify`
 * is called directly and guards itself with the `verifying` flag, so the two can overlap. The bar
 * lives as a start time in the preferences and as an end time in the state; `tick` derives the
 * seconds left from that end and keeps the timer running while the bar lasts.
 */
#include "quelva_ravureda/src/auth/widgets/email_verification_bloc.h"

#include "quelva/core/http_error.h"
#include "quelva/users/user_repository.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/auth/auth_preferences.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/preferences_store.h"

#include <QPointer>

namespace ravureda {

namespace {

using namespace std::chrono_literals;

// An exception_ptr can be inspected only by throwing it again. Anything but an HttpError with
// status 429 counts as an ordinary failure.
bool emailVerificationTooSoon(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const quelva::HttpError& e) {
    return e.statusCode() == 429;
  } catch (...) {
    return false;
  }
}

}  // namespace

EmailVerificationBloc::EmailVerificationBloc(AuthBloc& auth, quelva::UserRepository& users,
                                             PreferencesStore& preferences, QObject* parent)
    : Bloc(EmailVerificationState{}, EventOrder::inOrder, parent),
      auth_(auth),
      users_(users),
      preferences_(preferences) {
  connect(&auth_, &AuthBloc::stateChanged, this, &EmailVerificationBloc::followSession);
  followSession();
}

EmailVerificationBloc::~EmailVerificationBloc() = default;

void EmailVerificationBloc::followSession() {
  const auto& session = auth_.state().auth();
  std::optional<QString> user;
  if (session && !session->user.emailVerifiedAt) user = session->user.id;
  // Session changes that leave the user the same end here, so they do not disturb the running bar.
  if (user == state().userId) return;
  EmailVerificationState next = state();
  next.userId = user;
  next.cooldownEnd.reset();
  if (user) {
    const std::optional<qint64> stored = preferences_.get(auth_preferences::kEmailVerifyResendAfter.with(*user));
    // The stored number is the moment the bar began, in milliseconds, so its end is `kCooldown`
    // later: read 200 seconds after it was stored, it leaves 400.
    if (stored) next.cooldownEnd = timing::WallTime(std::chrono::milliseconds(*stored)) + kCooldown;
  }
  next.remainingSeconds = remainingSecondsNow(next.cooldownEnd);
  guard().setState(next);
  tick();
}

// Computed from the wall clock each time and not counted down, so a late tick cannot make it
// drift. Fractions are cut off: 599.4 seconds left give 599.
qint64 EmailVerificationBloc::remainingSecondsNow(const std::optional<timing::WallTime>& end) const {
  if (!end) return 0;
  const auto left = *end - timing::clock().wallNow();
  return left > timing::WallTime::duration::zero() ? std::chrono::duration_cast<std::chrono::seconds>(left).count() : 0;
}

bool EmailVerificationBloc::isCooldownActive() const {
  return state().cooldownEnd && timing::clock().wallNow() < *state().cooldownEnd;
}

void EmailVerificationBloc::tick() {
  EmailVerificationState next = state();
  next.remainingSeconds = remainingSecondsNow(next.cooldownEnd);
  guard().setState(next);
  if (!isCooldownActive()) {
    ticker_.cancel();
    return;
  }
  // `followSession` and `resend` call this too; the check keeps them from starting a second timer.
  if (!ticker_.isActive()) ticker_ = timing::clock().repeating(1s, this, [this] { tick(); });
}

// Stores the bar at once but changes only the state passed in; the caller has to publish it.
void EmailVerificationBloc::startCooldown(EmailVerificationState& state, const QString& userId) {
  const timing::WallTime now = timing::clock().wallNow();
  const qint64 millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  preferences_.set(auth_preferences::kEmailVerifyResendAfter.with(userId), millis);
  state.cooldownEnd = now + kCooldown;
  state.remainingSeconds = remainingSecondsNow(state.cooldownEnd);
}

EmailVerificationState EmailVerificationBloc::noticed(EmailVerificationState state,
                                                      EmailVerificationNotice::Kind kind, QString detail) {
  // The rising serial tells two equal outcomes apart, such as two failures with the same text.
  state.notice = EmailVerificationNotice{kind, std::move(detail), ++notices_};
  return state;
}

bool EmailVerificationBloc::admit(const EmailVerificationEvent&) {
  // `resendQueued_` covers the gap between admission and handling, when `sending` is not set yet;
  // a quick second click would otherwise queue a second message.
  if (resendQueued_ || state().sending || isCooldownActive() || !state().userId) return false;
  resendQueued_ = true;
  return true;
}

QCoro::Task<void> EmailVerificationBloc::handle(EmailVerificationEvent, Run run) {
  // Cleared before the work, so that an early return in `resend` cannot leave later resends
  // refused.
  resendQueued_ = false;
  co_await resend(run);
}

QCoro::Task<void> EmailVerificationBloc::resend(Run run) {
  // Tested again because the session or the bar may have changed while the event was queued.
  if (!state().userId || isCooldownActive()) co_return;
  const QString userId = *state().userId;
  EmailVerificationState sending = state();
  sending.sending = true;
  run.setState(sending);
  std::exception_ptr failure;
  try {
    auto request = users_.resendVerificationEmail(run.token());
    co_await std::move(request);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!run) co_return;
  // Read afresh after the wait: a tick or a check of a code may have changed the state meanwhile,
  // and publishing the earlier copy would undo that.
  EmailVerificationState next = state();
  next.sending = false;
  if (!failure) {
    startCooldown(next, userId);
    next = noticed(next, EmailVerificationNotice::Kind::sent);
  } else if (emailVerificationTooSoon(failure)) {
    // Refused as too frequent: barred like a sent one, so the button
    // offers nothing the server would refuse.
    startCooldown(next, userId);
    next = noticed(next, EmailVerificationNotice::Kind::tooSoon);
  } else {
    next = noticed(next, EmailVerificationNotice::Kind::sendFailed, errorText(failure));
  }
  run.setState(next);
  // Starts the countdown when a bar has just begun; after any other failure no bar runs and it
  // stops at once.
  tick();
}

QCoro::Task<bool> EmailVerificationBloc::verify(QString code) {
  // Refused without a notice, since the check already running will report its own outcome.
  if (state().verifying) co_return false;
  const Run own = guard();
  EmailVerificationState verifying = state();
  verifying.verifying = true;
  own.setState(verifying);
  std::exception_ptr failure;
  try {
    auto request = users_.confirmEmailVerification(code, own.token());
    co_await std::move(request);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!own) co_return false;
  if (failure) {
    EmailVerificationState next = state();
    next.verifying = false;
    own.setState(noticed(next, EmailVerificationNotice::Kind::verifyFailed, errorText(failure)));
    co_return false;
  }
  // The refreshed user carries the verification, which hides the banner.
  try {
    // The code is already accepted here, so a failed refresh is swallowed and the result stays
    // true; the banner then remains until the session carries the verified user.
    auto refresh = users_.me(own.token());
    co_await std::move(refresh);
    if (own) auth_.add(AuthCheck{});
  } catch (...) {
  }
  if (!own) co_return false;
  EmailVerificationState next = state();
  next.verifying = false;
  own.setState(noticed(next, EmailVerificationNotice::Kind::verified));
  co_return true;
}

}  // namespace ravureda

#include "moc_email_verification_bloc.cpp"
