#pragma once
// The sign-up form of the /auth screen: name, e-mail, phone, password and the
// acceptance of the terms, then, when the referral programme asks for it, the
// referral code dialog. It renders the sign-in holder's state and sends it
// the sign-up.

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quelva {
class ConfigRepository;
}

namespace ravureda {

// The referral dialog comes before the sign-up when the referral programme
// is on (its feature entry active, or the feature rule true, which also
// answers before the configuration arrives) and its entry asks for the
// pop-up with "enableSignupPopup"; a missing entry or flag means no dialog.
[[nodiscard]] bool shouldShowReferralSignupPopup(const quelva::ConfigRepository& configs);

class AlertCard;
class AuthBloc;
class AuthState;
class FormKey;
class FormTextField;
class QuelvaAnimatedLogo;

class SignupForm final : public QWidget {
  Q_OBJECT

 public:
  // Whether the referral dialog comes before the sign-up is sent; none: never.
  using ReferralRule = std::function<bool()>;

  explicit SignupForm(AuthBloc& auth, ReferralRule referralRule = {}, QWidget* parent = nullptr);
  ~SignupForm() override;

  // The sign-up button: terms, then the fields, then the referral rule.
  void submit();

  [[nodiscard]] FormTextField* nameField() const { return name_; }
  [[nodiscard]] FormTextField* emailField() const { return email_; }
  [[nodiscard]] FormTextField* phoneField() const { return phone_; }
  [[nodiscard]] FormTextField* passwordField() const { return password_; }
  [[nodiscard]] QCheckBox* termsSwitch() const { return terms_; }
  [[nodiscard]] QLabel* termsWarning() const { return termsWarning_; }
  // The terms' sentence beside the switch; a click on it turns the switch.
  [[nodiscard]] QLabel* termsText() const { return termsText_; }
  [[nodiscard]] QPushButton* signupButton() const { return signup_; }
  [[nodiscard]] QString errorText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void render(const AuthState& state);
  void openReferralDialog();
  void send(const QString& referral);
  void setTermsAccepted(std::optional<bool> accepted);

  AuthBloc& auth_;
  ReferralRule referralRule_;
  FormKey* key_;
  QVBoxLayout* errorSlot_;
  AlertCard* errorCard_ = nullptr;
  FormTextField* name_;
  FormTextField* email_;
  FormTextField* phone_;
  FormTextField* password_;
  QCheckBox* terms_;
  QLabel* termsText_;
  QLabel* termsWarning_;
  QPushButton* signup_;
  QuelvaAnimatedLogo* busyLogo_;
  // Starts accepted; none once unknown is not used by the switch itself.
  std::optional<bool> termsAccepted_ = true;
};

}  // namespace ravureda
