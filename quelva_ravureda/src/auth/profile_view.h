#pragma once
// The merchant's own account screen: photo, name and verification, wallet,
// the personal details with their edit dialogs, the password change, the
// linked social accounts, the passkeys, the referral code, sign-out and the
// account deletion request. Everything shown is read from the sign-in
// holder's state at each rebuild; a change reaches the screen as a new state.

#include <QCoro/QCoroTask>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quelva {
class UserRepository;
class Json;
struct AuthResponse;
}

namespace ravureda {

class AuthBloc;

struct ProfileHooks {
  std::function<void(const QString& location)> navigate;
  // Opens an address with the system's handler; false when nothing can.
  std::function<bool(const QUrl& url)> openUrl;
  // Opens the logout page above `context`.
  std::function<void(QWidget* context)> openLogout;
  // The remote feature "wallet" is on.
  std::function<bool()> walletActive;
  // Registers a passkey for the signed-in user; none when it did not happen
  // (the registration has shown why).
  std::function<QCoro::Task<std::optional<quelva::AuthResponse>>(QWidget* context)> registerPasskey;
  // The platform client's API base URL, for the social link pages.
  QString apiBaseUrl;
  QString contactEmail;
};

// The sign-out confirmation; `openLogout` runs after a "Sign Out" answer.
void showConfirmLogoutDialog(QWidget* context, std::function<void()> openLogout);

// "2024/3/5" from an ISO 8601 date-time, read without conversion to local
// time; "غير معروف" for none or a text that does not parse.
[[nodiscard]] QString formatPasskeyDate(const std::optional<QString>& text);

class ProfileView final : public QWidget {
  Q_OBJECT

 public:
  ProfileView(AuthBloc& auth, quelva::UserRepository& users, ProfileHooks hooks, QWidget* parent = nullptr);
  ~ProfileView() override;

  // The operations the edit dialogs call; each sends only its own fields.
  QCoro::Task<void> updateName(QString name);
  QCoro::Task<void> updateEmail(QString email);
  QCoro::Task<void> updatePhone(QString phone);
  QCoro::Task<void> updatePassword(QString oldPassword, QString newPassword);

  void linkSocialAccount(const QString& provider);
  QCoro::Task<void> unlinkSocialAccount(QString provider);
  QCoro::Task<void> deletePasskey(QString id);
  QCoro::Task<void> addPasskey();

  // Rebuilt on every state of the holder; also requests the passkeys again.
  void render();

 private:
  QWidget* buildSocialCard();
  QWidget* buildPasskeysCard();
  QCoro::Task<void> loadPasskeys(quint64 generation);

  AuthBloc& auth_;
  quelva::UserRepository& users_;
  ProfileHooks hooks_;
  QVBoxLayout* column_;
  QWidget* content_ = nullptr;
  QVBoxLayout* passkeyRows_ = nullptr;
  // The outcome of a passkey list asked for by an earlier build is dropped.
  quint64 generation_ = 0;
};

}  // namespace ravureda
