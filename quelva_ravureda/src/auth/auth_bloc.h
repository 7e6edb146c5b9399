#pragma once
// The application-wide sign-in holder: one instance, made at start above all
// screens, living until the process ends. It runs the session operations of
// the users repository and turns each outcome, and every change of the
// repository's session, into a state that the screens and the router read.
//
// Events are not queued behind one another: a handler starts as soon as its
// event is taken, even while an earlier one still waits for the server, so
// two overlapping operations interleave their states (no operation here is
// worth holding the others back).

#include "quelva_ravureda/src/auth/auth_event.h"
#include "quelva_ravureda/src/auth/auth_state.h"
#include "quelva_ravureda/src/core/bloc.h"

#include <QObject>

#include <functional>
#include <optional>

namespace quelva {
class UserRepository;
}

namespace ravureda {

// The signed-in user as the holder last published it: the router's refresh
// signal. Written only by the holder.
class CurrentUser final : public QObject {
  Q_OBJECT

 public:
  [[nodiscard]] const std::optional<quelva::User>& value() const { return value_; }
  // Announces only a different value.
  void set(std::optional<quelva::User> user);

 signals:
  void changed();

 private:
  std::optional<quelva::User> value_;
};

class AuthBloc final : public Bloc<AuthState, AuthEvent> {
  Q_OBJECT

 public:
  // `users` outlives the holder. `deletePushToken` asks the push-messaging
  // service to drop this device's token; not awaited, outcome ignored.
  explicit AuthBloc(quelva::UserRepository& users, std::function<void()> deletePushToken = {},
                    QObject* parent = nullptr);
  ~AuthBloc() override;

  // Process-wide; made with no user on first use.
  [[nodiscard]] static CurrentUser& currentUser();

  // The password-reset request of the sign-in form's dialog, which awaits
  // it and shows its outcome: no state of the holder changes. Throws what
  // the server answered (a rejection as a validation error).
  QCoro::Task<void> sendResetPasswordEmail(QString email);

 protected:
  QCoro::Task<void> handle(AuthEvent event, Run run) override;

 private:
  QCoro::Task<void> runEvent(AuthEvent event, Run run);
  QCoro::Task<void> signin(AuthSignin event, Run run);
  QCoro::Task<void> signinWithToken(AuthSigninWithToken event, Run run);
  QCoro::Task<void> signup(AuthSignup event, Run run);
  QCoro::Task<void> signout(Run run);
  QCoro::Task<void> check(Run run);
  // Google, GitHub and Facebook: the code exchanged by `provider`.
  QCoro::Task<void> signinWithSocial(QString provider, QString code, Run run);

  // Loading off, offline cleared, the repository's session, current user.
  void successTail(const Run& run);
  // The error classification shared by the password and social sign-ins.
  void classifySigninError(std::exception_ptr error, const Run& run);
  // Signs the repository out without waiting and shows the signed-out state.
  void handleUnauthorized();

  quelva::UserRepository& users_;
  bool offline_ = false;
  QMetaObject::Connection sessionSubscription_;
};

}  // namespace ravureda
