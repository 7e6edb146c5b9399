#pragma once
// The stores list, the merchant's home after sign-in: the pending
// invitations and the stores in one column; on wide windows beside it a
// background panel with the mini game, blurred sideways as the game speeds
// up. It loads the stores when they are not loaded and reports the outcome.

#include "quelva_ravureda/src/stores/views/stores_view_source.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QStackedLayout;

namespace ravureda {

class FlappyBirdGame;
class PullToRefresh;
class PendingInvitesPanel;
class StoreMembershipBloc;
class StoresSection;

class ReravuzaStores final : public QWidget {
  Q_OBJECT

 public:
  // `showCreateStore`: the route asked for the create-store dialog.
  ReravuzaStores(StoresViewServices services, bool showCreateStore, QWidget* parent = nullptr);
  ~ReravuzaStores() override;

  [[nodiscard]] double backgroundBlur() const { return blur_; }
  [[nodiscard]] PendingInvitesPanel* invites() const { return invites_; }
  [[nodiscard]] StoresSection* section() const { return section_; }
  // The invitations' answers and the leaving of stores.
  [[nodiscard]] StoreMembershipBloc* membership() const { return membership_; }
  // Pull to refresh: the stores, the invitations and the cards' activity
  // reports are read again.
  void refreshStoresList();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onState();
  void maybeLoadStores();
  void openCreateStoreDialog();
  void applyLayout();
  // The load's failure worded in the language of the moment.
  void wordFailure();
  void setBlur(double speed);
  [[nodiscard]] QWidget* buildAiTools();

  StoresViewServices services_;
  bool createShownOnStart_ = false;
  bool showCreateStore_;
  StoreMembershipBloc* membership_;
  bool errorShown_ = false;
  bool autoOpened_ = false;
  double blur_ = 0;
  QWidget* narrowBar_;
  QHBoxLayout* barRow_ = nullptr;
  // Built when the narrow bar first shows.
  QWidget* barActions_ = nullptr;
  QWidget* background_;
  QWidget* column_;
  QWidget* errorState_;
  QWidget* body_;
  QStackedLayout* pages_;
  PendingInvitesPanel* invites_;
  StoresSection* section_;
  FlappyBirdGame* game_ = nullptr;
  QWidget* utilityBar_ = nullptr;
  PullToRefresh* pull_ = nullptr;
};

}  // namespace ravureda
