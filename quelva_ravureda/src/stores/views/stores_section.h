#pragma once
// The merchant's stores on the stores list: the heading with its reload
// button, then loading placeholders, the empty state, or the create-store
// card (with the partner programme card beside it) and one card per store.

#include "quelva_ravureda/src/stores/views/stores_view_source.h"

#include <QWidget>

namespace ravureda {

// The signed-in user may leave the store: a member who does not own it.
[[nodiscard]] bool storeIsLeftable(const std::optional<quelva::User>& user, const quelva::Store& store);

class StoreMembershipBloc;

class StoresSection final : public QWidget {
  Q_OBJECT

 public:
  // The URL of the tutorial video the empty state links to.
  static constexpr auto kTutorialVideoUrl = "https://www.youtube.com/watch?v=quelvaFirstStore";

  // `membership` leaves stores and outlives the section.
  StoresSection(StoresViewServices services, StoreMembershipBloc& membership, QWidget* parent = nullptr);

  void render();

 signals:
  // The create-store card or the empty state's button.
  void createStoreRequested();

 private:
  [[nodiscard]] QWidget* heading();
  [[nodiscard]] QWidget* storeCard(const quelva::Store* store);
  [[nodiscard]] QWidget* createStoreCard();
  [[nodiscard]] QWidget* partnerCard();
  [[nodiscard]] QWidget* emptyState();
  void showQrCode(const quelva::Store& store);
  // "Leave store" asks first; confirmed, the holder removes the member.
  void confirmLeave(const QString& storeId, const QString& userId);
  void onMembership();

  StoresViewServices services_;
  StoreMembershipBloc& membership_;
  std::optional<QString> shownLeaving_;
  quint64 toldNotice_ = 0;
  QWidget* content_;
};

}  // namespace ravureda
