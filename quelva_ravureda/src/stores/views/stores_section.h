#pragma once
// The merchant's stores on the stores list: the heading with its reload
// button, then loading placeholders, the empty state, or the create-store
// card (with the partner programme card beside it) and one card per store.

#include "quelva_ravureda/src/stores/views/stores_view_source.h"

#include <QWidget>

namespace ravureda {

// The signed-in user may leave the store: a member who does not own it.
[[nodiscard]] bool storeIsLeftable(const std::optional<quelva::User>& user, const quelva::Store& store);

class StoresSection final : public QWidget {
  Q_OBJECT

 public:
  // The URL of the tutorial video the empty state links to.
  static constexpr auto kTutorialVideoUrl = "https://www.youtube.com/watch?v=quelvaFirstStore";

  explicit StoresSection(StoresViewServices services, QWidget* parent = nullptr);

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

  StoresViewServices services_;
  QWidget* content_;
};

}  // namespace ravureda
