#pragma once
// The card that asks a signed-in merchant with an unverified e-mail address
// to verify it: the code dialog, and a resend of the message that is barred
// for 10 minutes per user. Hidden while the sign-in holder carries no
// session or the e-mail is verified. The requests, the bar and its
// countdown are its holder's (EmailVerificationBloc), which it makes for
// itself from the arguments; it draws that holder's state.

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QPushButton;

namespace quelva {
class UserRepository;
}

namespace ravureda {

class AuthBloc;
class EmailVerificationBloc;
class PreferencesStore;

class EmailVerificationGlobalBanner final : public QWidget {
  Q_OBJECT

 public:
  // The arguments outlive the banner; `users` and `preferences` go to its
  // holder.
  EmailVerificationGlobalBanner(AuthBloc& auth, quelva::UserRepository& users, PreferencesStore& preferences,
                                QWidget* parent = nullptr);
  ~EmailVerificationGlobalBanner() override;

  [[nodiscard]] QPushButton* verifyButton() const { return verify_; }
  [[nodiscard]] QPushButton* resendButton() const { return resend_; }
  [[nodiscard]] EmailVerificationBloc& holder() const { return *holder_; }
  [[nodiscard]] bool isCooldownActive() const;
  // "mm:ss" of the remaining cooldown.
  [[nodiscard]] QString remainingLabel() const;

  void resend();
  void openVerifyDialog();
  // True when the code was accepted.
  QCoro::Task<bool> verifyWithCode(QString code);

 private:
  void followSession();
  void render();

  AuthBloc& auth_;
  EmailVerificationBloc* holder_;
  QPushButton* verify_;
  QPushButton* resend_;
  // The notice last told, so that each is told once.
  std::optional<quint64> shownNotice_;
};

}  // namespace ravureda
