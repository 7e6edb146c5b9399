#include "quelva_ravureda/src/orders/list/models/order_list_sync.h"

#include "quelva/orders/order.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

OrderListItem syncRow(const QString& id, quelva::OrderStatus status = quelva::OrderStatus::pending) {
  quelva::Order order;
  order.id = id;
  order.status = status;
  return order_list::OrderItem{shareOrder(order)};
}

QList<OrderListItem> syncRows(int from, int count) {
  QList<OrderListItem> rows;
  for (int i = from; i < from + count; ++i) rows.append(syncRow(QStringLiteral("o%1").arg(i)));
  return rows;
}

QStringList syncKeys(const OrderListModel& model) {
  QStringList keys;
  for (int row = 0; row < model.rowCount(); ++row) keys.append(model.idAt(row));
  return keys;
}

TEST(OrderListSyncTest, SmallestChangeTheRowsAllow) {
  struct Case {
    const char* name;
    QList<OrderListItem> start;
    QList<OrderListItem> target;
    OrderListSync expected;
  };
  QList<OrderListItem> changedStatus = syncRows(0, 5);
  changedStatus[2] = syncRow(QStringLiteral("o2"), quelva::OrderStatus::review);
  QList<OrderListItem> twelveGoneEightNew = syncRows(12, 28);  // o12..o39
  twelveGoneEightNew.append(syncRows(100, 8));
  QList<OrderListItem> thirteenGoneEightNew = syncRows(13, 27);
  thirteenGoneEightNew.append(syncRows(100, 8));
  QList<OrderListItem> moved = syncRows(0, 5);
  std::swap(moved[0], moved[4]);
  const QList<Case> cases{
      {"same rows", syncRows(0, 5), syncRows(0, 5), OrderListSync::unchanged},
      {"one status changed", syncRows(0, 5), changedStatus, OrderListSync::updated},
      {"20 changes animate", syncRows(0, 40), twelveGoneEightNew, OrderListSync::animated},
      {"21 changes replace", syncRows(0, 40), thirteenGoneEightNew, OrderListSync::replaced},
      {"every row gone", syncRows(0, 5), {}, OrderListSync::replaced},
      {"rows that moved", syncRows(0, 5), moved, OrderListSync::replaced},
      {"above 100 rows", syncRows(0, 101), syncRows(1, 101), OrderListSync::replaced},
      {"nothing to nothing", {}, {}, OrderListSync::unchanged},
  };
  for (const Case& c : cases) {
    const auto model = makeOrderListModel();
    model->setRecords(c.start);
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    EXPECT_EQ(syncOrderList(*model, c.target), c.expected) << c.name;
    QStringList wanted;
    for (const OrderListItem& item : c.target) wanted.append(orderListItemKey(item));
    EXPECT_EQ(syncKeys(*model), wanted) << c.name;
    EXPECT_EQ(resets.count(), c.expected == OrderListSync::replaced ? 1 : 0) << c.name;
    for (int row = 0; row < model->rowCount(); ++row) EXPECT_TRUE(model->recordAt(row) == c.target[row]) << c.name;
  }
}

}  // namespace
}  // namespace ravureda
