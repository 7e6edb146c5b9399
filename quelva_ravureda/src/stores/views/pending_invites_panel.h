#pragma once
// The invitations that wait for the merchant's answer, one card each, with
// accept and decline. After an answer the stores holder reloads, so an
// accepted store shows up and the invitation goes.

#include "quelva/stores/store_invite.h"
#include "quelva_ravureda/src/stores/views/stores_view_source.h"

#include <QWidget>

#include <optional>

namespace ravureda {

class StoreMembershipBloc;

class PendingInvitesPanel final : public QWidget {
  Q_OBJECT

 public:
  // `membership` sends the answers and outlives the panel.
  PendingInvitesPanel(StoresViewServices services, StoreMembershipBloc& membership, QWidget* parent = nullptr);

  void render();
  // The two answers, sent to the holder; an invitation without its token
  // cannot be accepted here and says so.
  void accept(const quelva::StoreInvite& invite);
  void decline(const quelva::StoreInvite& invite);
  // The invitation being answered; one at a time.
  [[nodiscard]] const std::optional<QString>& busyInvite() const;

 private:
  [[nodiscard]] QWidget* card(const quelva::StoreInvite& invite);
  void onMembership();

  StoresViewServices services_;
  StoreMembershipBloc& membership_;
  std::optional<QString> shownBusy_;
  quint64 toldNotice_ = 0;
};

}  // namespace ravureda
