#pragma once
// The screen of an invitation link: loads the invitation, shows the store
// and the role offered, says why it cannot be accepted when that is so, and
// accepts it with the link's token, then opens the store, or declines it.

#include "quelva/stores/store_invite.h"
#include "quelva_ravureda/src/stores/views/stores_view_source.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace ravureda {

// Why a loaded invitation cannot be accepted, in the current language; none
// when nothing stands in the way but perhaps the token.
[[nodiscard]] std::optional<QString> inviteObstacle(const quelva::StoreInvite& invite, const QString& userEmail,
                                                    const quelva::DateTime& now);

class InviteAcceptanceView final : public QWidget {
  Q_OBJECT

 public:
  InviteAcceptanceView(StoresViewServices services, QString storeId, QString inviteId, std::optional<QString> token,
                       QWidget* parent = nullptr);

  QCoro::Task<void> loadInvite();
  QCoro::Task<void> accept();
  // Sends the refusal, then leaves the screen.
  QCoro::Task<void> decline();
  void goBack();

  [[nodiscard]] bool isLoading() const { return loading_; }
  [[nodiscard]] bool isAccepting() const { return accepting_; }

 private:
  void render();
  [[nodiscard]] QWidget* invitationBody(const quelva::StoreInvite& invite);

  StoresViewServices services_;
  QString storeId_;
  QString inviteId_;
  std::optional<QString> token_;
  std::optional<quelva::StoreInvite> invite_;
  bool loading_ = true;
  std::optional<QString> error_;
  bool accepting_ = false;
  QWidget* body_;
};

}  // namespace ravureda
