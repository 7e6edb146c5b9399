#pragma once
// The passkey ceremonies as the screens start them: a modal loader while the
// service runs, then a success or error snack bar over `context`. Both give
// the platform's session, or none when passkeys are unsupported or a step
// failed (the reason has been shown). Neither stores the session.
//
// Registration needs a signed-in user: its requests travel with the
// client's bearer token, and the platform attaches the passkey to that
// account.

#include <QCoro/QCoroTask>
#include <QToolButton>

#include <optional>

namespace quelva {
struct AuthResponse;
}

namespace ravureda {

class AuthBloc;
class PasskeyService;
class SigninForm;

QCoro::Task<std::optional<quelva::AuthResponse>> showPasskeyAuthenticationDialog(QWidget* context,
                                                                               PasskeyService& service);
QCoro::Task<std::optional<quelva::AuthResponse>> showPasskeyRegistrationDialog(QWidget* context,
                                                                             PasskeyService& service);

// Adds the passkey button to `form`: its sign-in hands the platform's token
// to the holder, so the session is set up by the ordinary token sign-in.
// `auth` and `service` outlive the form.
void addPasskeyButton(SigninForm& form, AuthBloc& auth, PasskeyService& service);

// The round passkey button of the sign-in form; a spinner and disabled while busy.
class PasskeyIconButton final : public QToolButton {
  Q_OBJECT

 public:
  explicit PasskeyIconButton(QWidget* parent = nullptr);
  void setBusy(bool busy);

 protected:
  void changeEvent(QEvent* event) override;
};

}  // namespace ravureda
