#pragma once
// The trailing actions of the store shell's top bar: the wallet badge (shown
// only with the remote feature "wallet", which this build does not offer yet)
// and the profile button.

#include <QWidget>

namespace ravureda {

class ProfileIconButton;
struct StoreShellContext;

class AppBarActions final : public QWidget {
  Q_OBJECT

 public:
  explicit AppBarActions(StoreShellContext& context, QWidget* parent = nullptr);
  [[nodiscard]] ProfileIconButton* profile() const { return profile_; }

 private:
  ProfileIconButton* profile_;
};

}  // namespace ravureda
