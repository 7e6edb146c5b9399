#pragma once
// The holder behind the e-mail verification banner: whose address it asks
// about, the resend of the message with its 10-minute bar per user (kept in
// the preferences, so that a restart does not lift it), the countdown of
// that bar, and the check of a code. The banner renders its state.
//
// Events are handled in order. A resend while one is queued, sent or barred
// is dropped on arrival.

#include "quelva_ravureda/src/core/bloc.h"
#include "timing/clock.h"

#include <QString>

#include <chrono>
#include <optional>
#include <variant>

namespace quelva {
class UserRepository;
}

namespace ravureda {

class AuthBloc;
class PreferencesStore;

// One outcome the banner tells the merchant about once.
struct EmailVerificationNotice {
  enum class Kind { sent, tooSoon, sendFailed, verified, verifyFailed };
  Kind kind = Kind::sent;
  QString detail;  // the failure's text
  quint64 serial = 0;
  bool operator==(const EmailVerificationNotice&) const = default;
};

struct EmailVerificationState {
  // The signed-in user whose address is unverified; none: nothing to ask.
  std::optional<QString> userId;
  bool sending = false;
  bool verifying = false;
  std::optional<timing::WallTime> cooldownEnd;
  // Whole seconds left of the bar, counted down every second; 0 when none.
  qint64 remainingSeconds = 0;
  std::optional<EmailVerificationNotice> notice;
  bool operator==(const EmailVerificationState&) const = default;
};

struct EmailVerificationResend {};

using EmailVerificationEvent = std::variant<EmailVerificationResend>;

class EmailVerificationBloc final : public Bloc<EmailVerificationState, EmailVerificationEvent> {
  Q_OBJECT

 public:
  static constexpr std::chrono::seconds kCooldown{600};

  // The arguments outlive the holder. It follows `auth`'s session by itself.
  EmailVerificationBloc(AuthBloc& auth, quelva::UserRepository& users, PreferencesStore& preferences,
                        QObject* parent = nullptr);
  ~EmailVerificationBloc() override;

  [[nodiscard]] bool isCooldownActive() const;

  // Checks `code`; true when accepted, after which the refreshed user (and
  // the sign-in holder's check) hide the banner. Refused while one runs.
  QCoro::Task<bool> verify(QString code);

 protected:
  QCoro::Task<void> handle(EmailVerificationEvent event, Run run) override;
  bool admit(const EmailVerificationEvent& event) override;

 private:
  // At once, not as an event: the banner shows the user's bar as it is built.
  void followSession();
  QCoro::Task<void> resend(Run run);
  // The bar from now, stored for `userId`.
  void startCooldown(EmailVerificationState& state, const QString& userId);
  void tick();
  [[nodiscard]] qint64 remainingSecondsNow(const std::optional<timing::WallTime>& end) const;
  [[nodiscard]] EmailVerificationState noticed(EmailVerificationState state, EmailVerificationNotice::Kind kind,
                                               QString detail = {});

  AuthBloc& auth_;
  quelva::UserRepository& users_;
  PreferencesStore& preferences_;
  timing::Timer ticker_;
  quint64 notices_ = 0;
  bool resendQueued_ = false;
};

}  // namespace ravureda
