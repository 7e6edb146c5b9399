#pragma once
// The strip that stands in for the filter bar while orders are selected:
// "Cancel Selection", "Selected {count}", and the carrier menu (the bulk
// sends of the store's carriers) and "More" (the status of every selected
// order). It draws the holder's selection and sends the holder's events;
// the send dialogs get copies of the orders and the store.

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace quelva {
struct Store;
}

namespace ravureda {

class OrdersBloc;
struct CarrierDispatch;

class OrdersSelectionBar final : public QWidget {
  Q_OBJECT

 public:
  OrdersSelectionBar(OrdersBloc& bloc, std::function<std::optional<quelva::Store>()> store,
                     std::function<std::optional<QString>()> signedInUserId, QWidget* parent = nullptr);

  // Follows the holder's selection (called on each of its states).
  void render();
  // The open menu of the bar; null when none is open.
  [[nodiscard]] QMenu* openMenu() const { return openMenu_; }
  // Builds and opens the carrier menu or "More" (their buttons do so).
  void showCarrierMenu();
  void showMoreMenu();

 private:
  void popUp(QMenu* menu, QToolButton* under);
  void sendMany(const CarrierDispatch& dispatch);
  void confirmStatus(int status);

  OrdersBloc& bloc_;
  std::function<std::optional<quelva::Store>()> store_;
  std::function<std::optional<QString>()> signedInUserId_;
  QToolButton* cancel_ = nullptr;
  QLabel* count_ = nullptr;
  QToolButton* carrierButton_ = nullptr;
  QToolButton* moreButton_ = nullptr;
  QPointer<QMenu> openMenu_;
};

}  // namespace ravureda
