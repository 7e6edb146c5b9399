#pragma once
// The menus of an order card on the orders screen: the status menu, the row
// menu with its actions, the tag menu and tag editor, and the swipe row's
// actions. What they change goes through the orders holder; the menus hold
// no data of their own.

#include "quelva_ravureda/src/orders/list/bloc/orders_state.h"
#include "quelva_ravureda/src/orders/list/views/order_swipe_row.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class QListView;
class QWidget;

namespace quelva {
struct Store;
}

namespace ravureda {

class MenuController;
class OrderListDelegate;
class OrdersBloc;
struct OrdersSession;
struct OrderRowActionInputs;
struct OrderTagInputs;

class OrdersCardMenus final : public QObject {
  Q_OBJECT

 public:
  // `context`: where snack bars, dialogs and panels open; `heldStore`: the
  // store the cards are drawn with, read again as each menu opens.
  OrdersCardMenus(OrdersBloc& bloc, const OrdersSession& session, QListView& list, QWidget* context,
                  std::function<const quelva::Store*()> heldStore);
  ~OrdersCardMenus() override;

  void showStatusMenu(const OrderRef& order, const QPoint& at);
  void showRowMenu(const OrderRef& order, const QRect& at);
  void showTagMenu(const OrderRef& order, const QRect& at);
  void editTag(const OrderRef& order, int entry);
  void closeCardMenu();
  // A click (or, with `context`, the context menu) at `pos` of the list's
  // viewport: opens the menu of the card's part there, or selects or
  // focuses its order. False when no card is there.
  bool handleCardEvent(const QPoint& pos, bool context, const OrderListDelegate& delegate,
                       const std::function<void(const OrderRef&)>& select,
                       const std::function<void(const OrderRef&)>& focus);
  // The row menu or tag menu opened from a card; null when none is open.
  [[nodiscard]] QWidget* cardMenu() const { return cardMenu_; }
  // The swipe row's actions; `assign` takes its "Assign".
  [[nodiscard]] OrderSwipeHandlers swipeHandlers(std::function<void(const OrderRef&)> assign);

 private:
  void placeCardMenu(QWidget* menu, MenuController& controller, const QRect& at);
  [[nodiscard]] OrderRowActionInputs rowActionInputs();
  [[nodiscard]] OrderTagInputs tagInputs();
  [[nodiscard]] const quelva::Store* heldStore();

  OrdersBloc& bloc_;
  const OrdersSession& session_;
  QListView& list_;
  QWidget* context_;
  std::function<const quelva::Store*()> heldStore_;
  QPointer<QWidget> cardMenu_;
};

}  // namespace ravureda
