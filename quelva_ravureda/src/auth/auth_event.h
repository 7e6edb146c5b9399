#pragma once
// The events of the sign-in holder.

#include <QString>

#include <optional>
#include <variant>

namespace ravureda {

struct AuthSignin {
  QString email;
  QString password;
};
struct AuthSigninWithToken {
  QString token;
};
struct AuthSignup {
  QString referral;  // empty when none
  QString name;
  QString email;
  std::optional<QString> phone;
  QString password;
};
struct AuthSignout {};
// Verifies the session with the server.
struct AuthCheck {};
// Back to the initial state (forms drop their error card).
struct AuthClear {};
// Leaves the offline state, then checks again.
struct AuthRetry {};
struct AuthSigninWithGoogle {
  QString code;  // the server authorization code
};
struct AuthSigninWithGitHub {
  QString code;
};
struct AuthSigninWithFacebook {
  QString code;
};

using AuthEvent = std::variant<AuthSignin, AuthSigninWithToken, AuthSignup, AuthSignout, AuthCheck, AuthClear,
                               AuthRetry, AuthSigninWithGoogle, AuthSigninWithGitHub, AuthSigninWithFacebook>;

}  // namespace ravureda
