#pragma once
// The merchant's own account screen: photo, name and verification, wallet,
// the personal details with their edit dialogs, the password change, the
// linked social accounts, the passkeys, the referral code, sign-out and the
// account deletion request. The user shown is read from the sign-in
// holder's state at each rebuild; the passkeys, the photo and every request
// are the profile holder's, whose states redraw their parts.

#include <QCoro/QCoroTask>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quelva {
class Json;
struct AuthResponse;
}

namespace ravureda {

class AuthBloc;
class ProfileBloc;

struct ProfileHooks {
  std::function<void(const QString& location)> navigate;
  // Opens an address with the system's handler; false when nothing can.
  std::function<bool(const QUrl& url)> openUrl;
  // Opens the logout page above `context`.
  std::function<void(QWidget* context)> openLogout;
  // The remote feature "wallet" is on.
  std::function<bool()> walletActive;
  // Opens the wallet top-up dialog over `context`; completes once it closed.
  std::function<QCoro::Task<void>(QWidget* context)> openTopUp;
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
  // `auth` and `profile` outlive the view.
  ProfileView(AuthBloc& auth, ProfileBloc& profile, ProfileHooks hooks, QWidget* parent = nullptr);
  ~ProfileView() override;

  // The operations the edit dialogs call; each sends only its own fields.
  QCoro::Task<void> updateName(QString name);
  QCoro::Task<void> updateEmail(QString email);
  QCoro::Task<void> updatePhone(QString phone);
  QCoro::Task<void> updatePassword(QString oldPassword, QString newPassword);

  void linkSocialAccount(const QString& provider);
  // Asks first; the holder unlinks.
  void unlinkSocialAccount(const QString& provider);
  void deletePasskey(const QString& id);
  QCoro::Task<void> addPasskey();
  QCoro::Task<void> topUp();

  // Rebuilt on every state of the sign-in holder; also asks for the
  // passkeys again and for the user's photo.
  void render();

 private:
  // The screen drawn from the holders' states as they are, in the current
  // language: what a change of language redraws, asking nothing again.
  void build();
  QWidget* buildSocialCard();
  QWidget* buildPasskeysCard();
  // The parts that follow the profile holder's state.
  void renderProfile();
  void renderPasskeys();
  void renderPhoto();

  AuthBloc& auth_;
  ProfileBloc& profile_;
  ProfileHooks hooks_;
  QVBoxLayout* column_;
  QWidget* content_ = nullptr;
  QLabel* avatar_ = nullptr;
  QVBoxLayout* passkeyRows_ = nullptr;
  // What the parts were last drawn from.
  std::optional<quint64> shownNotice_;
};

}  // namespace ravureda
