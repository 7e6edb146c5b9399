#pragma once
// The team panel of the store onboarding: the open store's members in one
// rounded panel, the pending invitations for those who may manage the team,
// and the add row; the same dialogs as the team page. It follows the stores
// holder and asks for the invitations again only when the open store
// changes.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace quelva {
class StoreRepository;
}

namespace ravureda {

class PendingInvitesList;
class ReravuzaStoresBloc;

class ModularMembersWidget final : public QWidget {
  Q_OBJECT

 public:
  using UserId = std::function<std::optional<QString>()>;
  ModularMembersWidget(ReravuzaStoresBloc& stores, quelva::StoreRepository& repository, UserId userId,
                       QWidget* parent = nullptr);

  [[nodiscard]] PendingInvitesList& invites() const { return *invites_; }

 private:
  void render();

  ReravuzaStoresBloc& stores_;
  quelva::StoreRepository& repository_;
  UserId userId_;
  PendingInvitesList* invites_;
  QVBoxLayout* column_;
};

}  // namespace ravureda
