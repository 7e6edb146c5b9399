#pragma once
// The card that asks a signed-in merchant with an unverified e-mail address
// to verify it: the code dialog, and a resend of the message that is barred
// for 10 minutes per user (kept in the preferences, so a restart does not
// lift it). Hidden while the holder carries no session or the e-mail is
// verified.

#include "timing/clock.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <chrono>
#include <optional>

class QPushButton;

namespace quelva {
class UserRepository;
}

namespace ravureda {

class AuthBloc;
class PreferencesStore;

class EmailVerificationGlobalBanner final : public QWidget {
  Q_OBJECT

 public:
  static constexpr std::chrono::seconds kCooldown{600};

  // The arguments outlive the banner.
  EmailVerificationGlobalBanner(AuthBloc& auth, quelva::UserRepository& users, PreferencesStore& preferences,
                                QWidget* parent = nullptr);
  ~EmailVerificationGlobalBanner() override;

  [[nodiscard]] QPushButton* verifyButton() const { return verify_; }
  [[nodiscard]] QPushButton* resendButton() const { return resend_; }
  [[nodiscard]] bool isCooldownActive() const;
  // "mm:ss" of the remaining cooldown.
  [[nodiscard]] QString remainingLabel() const;

  void resend();
  void openVerifyDialog();
  // True when the code was accepted.
  QCoro::Task<bool> verifyWithCode(QString code);

 private:
  void followState();
  void loadCooldownForUser();
  void ensureTicker();
  void saveCooldownNow(const QString& userId);
  void render();
  [[nodiscard]] std::chrono::milliseconds remaining() const;

  AuthBloc& auth_;
  quelva::UserRepository& users_;
  PreferencesStore& preferences_;
  QPushButton* verify_;
  QPushButton* resend_;
  timing::Timer ticker_;
  bool sending_ = false;
  bool verifying_ = false;
  std::optional<timing::WallTime> cooldownEnd_;
  std::optional<QString> userId_;
  // What the visibility follows: the user id and its verification.
  std::optional<QString> shownUser_;
  bool shownVerified_ = false;
};

}  // namespace ravureda
