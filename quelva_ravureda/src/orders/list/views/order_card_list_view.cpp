#include "quelva_ravureda/src/orders/list/views/order_card_list_view.h"

#include "quelva_ravureda/src/orders/list/views/order_list_delegate.h"

#include <QResizeEvent>

namespace ravureda {

void OrderCardListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                    const QList<int>& roles) {
  // Past QListView's own step, which only schedules the layout of every row.
  QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

void OrderCardListView::doItemsLayout() {
  const auto* cards = dynamic_cast<const OrderListDelegate*>(itemDelegate());
  if (cards) cards->layoutStarting();
  QListView::doItemsLayout();
  if (cards) cards->layoutEnded();
}

void OrderCardListView::resizeEvent(QResizeEvent* event) {
  QAbstractItemView::resizeEvent(event);
  // The cards wrap within the list's width: a new width measures them
  // again. QListView instead lays every row out when a list that flows
  // from top to bottom only changes its height, as if its rows wrapped;
  // here a list made higher or lower (the selection bar in place of the
  // filter row) keeps its rows where they are.
  if (event->oldSize().width() != event->size().width()) scheduleDelayedItemsLayout();
}

}  // namespace ravureda
