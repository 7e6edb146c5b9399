#pragma once
// The screen of an invitation link: loads the invitation, shows the store
// and the role offered, says why it cannot be accepted when that is so, and
// accepts it with the link's token, then opens the store, or declines it.

#include "quelva/stores/store_invite.h"
#include "quelva_ravureda/src/stores/views/stores_view_source.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace ravureda {

// Why a loaded invitation cannot be accepted, in the current language; none
// when nothing stands in the way but perhaps the token.
[[nodiscard]] std::optional<QString> inviteObstacle(const quelva::StoreInvite& invite, const QString& userEmail,
                                                    const quelva::DateTime& now);

class StoreMembershipBloc;

class InviteAcceptanceView final : public QWidget {
  Q_OBJECT

 public:
  InviteAcceptanceView(StoresViewServices services, QString storeId, QString inviteId, std::optional<QString> token,
                       QWidget* parent = nullptr);

  // The holder loads and answers; the screen draws its state.
  void loadInvite();
  void accept();
  // Sends the refusal; once it is done the screen is left.
  void decline();
  void goBack();

  [[nodiscard]] bool isLoading() const;
  [[nodiscard]] bool isAccepting() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void render();
  void placeMargins();
  void onMembership();
  [[nodiscard]] QWidget* invitationBody(const quelva::StoreInvite& invite);

  StoresViewServices services_;
  QString storeId_;
  QString inviteId_;
  std::optional<QString> token_;
  StoreMembershipBloc* membership_;
  quint64 toldNotice_ = 0;
  // Joined: the screen is being left and stays busy.
  bool leaving_ = false;
  QWidget* body_;
};

}  // namespace ravureda
