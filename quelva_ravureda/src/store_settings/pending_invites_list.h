#pragma once
// The pending invitations of one store, for the team page and the
// onboarding panel: loaded on request (a failure shows as no invitation),
// revoked after the merchant confirms. The last reply to arrive sets the
// list.

#include "quelva/stores/store_invite.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace quelva {
class StoreRepository;
}

namespace ravureda {

class PendingInvitesList final : public QObject {
  Q_OBJECT

 public:
  explicit PendingInvitesList(quelva::StoreRepository& repository, QObject* parent = nullptr);

  [[nodiscard]] const QList<quelva::StoreInvite>& invites() const { return invites_; }
  [[nodiscard]] bool isLoading() const { return running_ > 0; }
  // The store whose invitations were last asked for; empty before.
  [[nodiscard]] const QString& storeId() const { return storeId_; }

  void load(const QString& storeId);
  // Asks "Revoke invite" over `context`; on yes revokes and loads again. A
  // failure shows the "Error" snack bar and keeps the list.
  void revoke(QWidget* context, const quelva::StoreInvite& invite);

 signals:
  void changed();

 private:
  static QCoro::Task<void> runLoad(QPointer<PendingInvitesList> self, QString storeId);
  static QCoro::Task<void> runRevoke(QPointer<PendingInvitesList> self, QPointer<QWidget> context, QString storeId,
                                     quelva::StoreInvite invite);

  quelva::StoreRepository& repository_;
  QList<quelva::StoreInvite> invites_;
  QString storeId_;
  int running_ = 0;
};

}  // namespace ravureda
