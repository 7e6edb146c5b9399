#pragma once
// The holder behind the profile screen: the passkeys list, the user's photo,
// the passkey deletion, the social account unlinking and the profile updates
// of the edit dialogs. The signed-in user itself stays the sign-in holder's:
// every change here reaches it through the users repository's session.
//
// Events are handled in order: a deletion queued behind a list load waits
// for it, and the list asked for after the deletion shows it gone. A newer
// photo supersedes the one still loading (its address is what counts).

#include "quelva/core/json.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QImage>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace quelva {
class UserRepository;
struct UserUpdateMe;
}  // namespace quelva

namespace ravureda {

struct ProfilePasskeys {
  enum class Status { loading, loaded, failed };
  Status status = Status::loading;
  QList<quelva::Json> keys;
  FailureReason failure;  // why it failed, while failed; worded when shown
  bool operator==(const ProfilePasskeys&) const = default;
};

// One outcome the screen tells the merchant about once, in a snack bar.
struct ProfileNotice {
  enum class Kind { passkeyDeleted, passkeyDeleteFailed, socialUnlinked, socialUnlinkFailed };
  Kind kind = Kind::passkeyDeleted;
  QString detail;  // the provider, or the failure's text
  quint64 serial = 0;
  bool operator==(const ProfileNotice&) const = default;
};

struct ProfileState {
  ProfilePasskeys passkeys;
  // The picture at `photoUrl`; null while loading, without an address or
  // when it did not load.
  QString photoUrl;
  QImage photo;
  std::optional<ProfileNotice> notice;
  bool operator==(const ProfileState&) const = default;
};

struct ProfileLoadPasskeys {};
struct ProfileDeletePasskey {
  QString id;
};
struct ProfileUnlinkSocial {
  QString provider;
};
// Reloads the signed-in user (after a passkey was registered elsewhere).
struct ProfileRefreshUser {};
struct ProfileShowPhoto {
  QString url;  // empty: none
};

using ProfileEvent =
    std::variant<ProfileLoadPasskeys, ProfileDeletePasskey, ProfileUnlinkSocial, ProfileRefreshUser, ProfileShowPhoto>;

class ProfileBloc final : public Bloc<ProfileState, ProfileEvent> {
  Q_OBJECT

 public:
  // `users` outlives the holder.
  explicit ProfileBloc(quelva::UserRepository& users, QObject* parent = nullptr);
  ~ProfileBloc() override;

  // The edit dialogs' save, awaited by the dialog that shows its outcome:
  // sends only the fields set in `update` and throws what the server
  // answered.
  QCoro::Task<void> updateMe(quelva::UserUpdateMe update);

 protected:
  QCoro::Task<void> handle(ProfileEvent event, Run run) override;

 private:
  QCoro::Task<void> loadPasskeys(Run run);
  QCoro::Task<void> deletePasskey(Run run, QString id);
  QCoro::Task<void> unlinkSocial(Run run, QString provider);
  QCoro::Task<void> refreshUser(Run run);
  QCoro::Task<void> showPhoto(QString url);
  [[nodiscard]] ProfileState noticed(ProfileNotice::Kind kind, QString detail);

  quelva::UserRepository& users_;
  quint64 notices_ = 0;
};

}  // namespace ravureda
