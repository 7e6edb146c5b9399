#pragma once
// The trailing actions of the store shell's top bar: the shell's wallet
// badge (shown only with the remote feature "wallet"; a tap opens the
// wallet sheet), when it has one, and the profile button.

#include <QWidget>

namespace ravureda {

class ProfileIconButton;
struct StoreShellContext;

class AppBarActions final : public QWidget {
  Q_OBJECT

 public:
  explicit AppBarActions(StoreShellContext& context, QWidget* parent = nullptr);
  [[nodiscard]] ProfileIconButton* profile() const { return profile_; }
  // Null when the shell makes none.
  [[nodiscard]] QWidget* walletBadge() const { return wallet_; }

 private:
  QWidget* wallet_;
  ProfileIconButton* profile_;
};

}  // namespace ravureda
