#include "quelva_ravureda/src/orders/list/views/order_card_list_view.h"

namespace ravureda {

void OrderCardListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                    const QList<int>& roles) {
  // Past QListView's own step, which only schedules the layout of every row.
  QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

}  // namespace ravureda
