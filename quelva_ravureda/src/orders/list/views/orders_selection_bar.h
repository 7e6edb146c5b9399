#pragma once
// The strip that stands in for the filter bar while orders are selected:
// "Cancel Selection", "Selected {count}", the label menu (one document of
// the selected orders' Ecotrack labels, or ZR Express's), the carrier menu
// (the bulk sends of the store's carriers and the cancelled links of those
// that delete in bulk) and "More" (status, assignment, dispatch, deletion
// and pixel events of every selected order). It draws the holder's
// selection and sends the holder's events;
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
class UrlLauncher;
struct CarrierDispatch;

class OrdersSelectionBar final : public QWidget {
  Q_OBJECT

 public:
  OrdersSelectionBar(OrdersBloc& bloc, std::function<std::optional<quelva::Store>()> store,
                     std::function<std::optional<QString>()> signedInUserId, UrlLauncher& launcher,
                     QWidget* parent = nullptr);

  // Follows the holder's selection (called on each of its states).
  void render();
  // The open menu of the bar; null when none is open.
  [[nodiscard]] QMenu* openMenu() const { return openMenu_; }
  // Builds and opens the carrier menu or "More" (their buttons do so).
  void showLabelMenu();
  void showCarrierMenu();
  void showMoreMenu();

 private:
  void popUp(QMenu* menu, QToolButton* under);
  void sendMany(const CarrierDispatch& dispatch);
  void confirmStatus(int status);
  void printEcotrackLabels();
  void printZrexpressLabels();
  // The pixel events of the store's switched-on pixel integrations.
  void addPixelMenus(QMenu& menu);

  OrdersBloc& bloc_;
  std::function<std::optional<quelva::Store>()> store_;
  std::function<std::optional<QString>()> signedInUserId_;
  UrlLauncher& launcher_;
  QToolButton* cancel_ = nullptr;
  QToolButton* labelButton_ = nullptr;
  QLabel* count_ = nullptr;
  QToolButton* carrierButton_ = nullptr;
  QToolButton* moreButton_ = nullptr;
  QPointer<QMenu> openMenu_;
};

}  // namespace ravureda
