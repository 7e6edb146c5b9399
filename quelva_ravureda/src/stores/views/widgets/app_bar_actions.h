#pragma once
// The trailing actions of the store shell's top bar: the wallet badge (shown
// only with the remote feature "wallet"; a tap opens the wallet sheet) and
// the profile button.

#include <QWidget>

namespace ravureda {

class ProfileIconButton;
class WalletBadge;
struct StoreShellContext;

class AppBarActions final : public QWidget {
  Q_OBJECT

 public:
  explicit AppBarActions(StoreShellContext& context, QWidget* parent = nullptr);
  [[nodiscard]] ProfileIconButton* profile() const { return profile_; }
  [[nodiscard]] WalletBadge* walletBadge() const { return wallet_; }

 private:
  WalletBadge* wallet_;
  ProfileIconButton* profile_;
};

}  // namespace ravureda
