#pragma once
// The invitations that wait for the merchant's answer, one card each, with
// accept and decline. After an answer the stores holder reloads, so an
// accepted store shows up and the invitation goes.

#include "quelva/stores/store_invite.h"
#include "quelva_ravureda/src/stores/views/stores_view_source.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace ravureda {

class PendingInvitesPanel final : public QWidget {
  Q_OBJECT

 public:
  explicit PendingInvitesPanel(StoresViewServices services, QWidget* parent = nullptr);

  void render();
  // The two answers; each ends when its request and messages are done.
  QCoro::Task<void> accept(quelva::StoreInvite invite);
  QCoro::Task<void> decline(quelva::StoreInvite invite);
  // The invitation being answered. One mark for all cards: a second answer
  // moves it, and the end of either clears it.
  [[nodiscard]] const std::optional<QString>& busyInvite() const { return busy_; }

 private:
  [[nodiscard]] QWidget* card(const quelva::StoreInvite& invite);
  void setBusy(std::optional<QString> inviteId);
  // Accepts with the token when one is given, else declines.
  QCoro::Task<void> answer(quelva::StoreInvite invite, std::optional<QString> acceptToken);

  StoresViewServices services_;
  std::optional<QString> busy_;
};

}  // namespace ravureda
