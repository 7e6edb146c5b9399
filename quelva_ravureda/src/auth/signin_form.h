#pragma once
// The sign-in form of the /auth screen: e-mail and password, the access-token
// dialog (a long press on the sign-in button), the password-reset dialog and
// a row of other ways in (social and passkey buttons) that the form disables
// while the sign-in holder is busy. It renders the holder's state and sends
// it events; its fields keep their text across states.

#include "timing/clock.h"

#include <QWidget>

#include <chrono>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ravureda {

class AlertCard;
class AuthBloc;
class AuthState;
class FormKey;
class FormTextField;
class QuelvaAnimatedLogo;

class SigninForm final : public QWidget {
  Q_OBJECT

 public:
  // How long the sign-in button must be held to open the token dialog.
  static constexpr std::chrono::milliseconds kLongPress{500};

  // `auth` outlives the form.
  explicit SigninForm(AuthBloc& auth, QWidget* parent = nullptr);
  ~SigninForm() override;

  // A button of the row of other ways in; disabled while the holder is busy.
  void addMethodButton(QAbstractButton* button);

  // The sign-in button's press: validates, then sends the sign-in.
  void submit();
  // The long press: the access-token dialog.
  void openTokenDialog();
  void openResetPasswordDialog();

  [[nodiscard]] FormTextField* emailField() const { return email_; }
  [[nodiscard]] FormTextField* passwordField() const { return password_; }
  [[nodiscard]] QPushButton* signinButton() const { return signin_; }
  [[nodiscard]] QPushButton* resetButton() const { return reset_; }
  // The error card's text; empty while none is shown.
  [[nodiscard]] QString errorText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void render(const AuthState& state);

  AuthBloc& auth_;
  FormKey* key_;
  QVBoxLayout* errorSlot_;
  AlertCard* errorCard_ = nullptr;
  FormTextField* email_;
  FormTextField* password_;
  QPushButton* reset_;
  QPushButton* signin_;
  QuelvaAnimatedLogo* busyLogo_;
  QHBoxLayout* methods_;
  QList<QAbstractButton*> methodButtons_;
  timing::Timer longPress_;
  bool longPressFired_ = false;
};

// The parts the sign-in and sign-up forms share.
// The red card of a failed sign-in or sign-up: "Error" and `text`.
[[nodiscard]] AlertCard* authErrorCard(const QString& text);
// Puts the card of an error state into `slot` in place of `card`; none for
// other states.
void showAuthErrorCard(QVBoxLayout* slot, AlertCard*& card, const AuthState& state);
[[nodiscard]] QString authErrorCardText(const AlertCard* card);
// The full-width filled button, with its hidden busy mark in `busyLogo`.
[[nodiscard]] QPushButton* authSubmitButton(const QString& label, QuelvaAnimatedLogo** busyLogo);
// E-mail, phone, password and tokens read left to right in every language.
void keepLeftToRight(FormTextField* field);

}  // namespace ravureda
