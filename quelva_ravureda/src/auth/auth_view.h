#pragma once
// The /auth screen: a header, the sign-in or sign-up form of its mode, the
// switch to the other mode and the privacy and terms links. It never leaves
// by itself: on every state of the sign-in holder it asks the router to run
// its guards again, which moves a signed-in user on.

#include <QUrl>
#include <QWidget>

#include <functional>


namespace ravureda {

class AuthBloc;
class SigninForm;
class SignupForm;

enum class AuthForm { signin, signup };

// "signup" gives the sign-up form; anything else the sign-in form.
[[nodiscard]] AuthForm authFormFromQuery(const QString& form);

struct AuthViewHooks {
  std::function<void(const QString& location)> navigate;
  std::function<void()> refreshRoutes;
  // Opens an address in the system browser.
  std::function<void(const QUrl& url)> openUrl;
  // The public web site; "/privacy" and "/terms" are read under it.
  QUrl website;
  // When the sign-up asks for a referral code first; none: never.
  std::function<bool()> referralRule;
  // Adds the other ways in (social, passkey) to a new sign-in form.
  std::function<void(SigninForm& form)> addSigninMethods;
  // Asks the push service to drop this device's token; not awaited.
  std::function<void()> deletePushToken;
};

class AuthView final : public QWidget {
  Q_OBJECT

 public:
  AuthView(AuthBloc& auth, AuthForm mode, AuthViewHooks hooks, QWidget* parent = nullptr);

  [[nodiscard]] AuthForm mode() const { return mode_; }
  // One of the two, by mode.
  [[nodiscard]] SigninForm* signinForm() const { return signin_; }
  [[nodiscard]] SignupForm* signupForm() const { return signup_; }
  // The footer's switch to the other mode.
  void switchMode();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  AuthBloc& auth_;
  AuthForm mode_;
  AuthViewHooks hooks_;
  // The forms' column, as wide as the window allows (narrower on small ones).
  QWidget* column_ = nullptr;
  SigninForm* signin_ = nullptr;
  SignupForm* signup_ = nullptr;
};

}  // namespace ravureda
