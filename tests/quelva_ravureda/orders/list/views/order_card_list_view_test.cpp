#include "quelva_ravureda/src/orders/list/views/order_card_list_view.h"

#include "tests/support/async_helpers.h"

#include <QStringListModel>
#include <QStyledItemDelegate>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

// Counts the rows the list measures.
class MeasureCounter final : public QStyledItemDelegate {
 public:
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    ++measured;
    return {100, 20 + index.row() % 3};
  }
  mutable int measured = 0;
};

// A list of thousands of cards: a new height (the selection bar in place of
// the filter row) measures only the rows it paints and moves none; a new
// width (the cards wrap within it) measures them all.
TEST(OrderCardListView, ANewHeightMeasuresNoRowAndANewWidthMeasuresThemAll) {
  QStringList rows;
  for (int i = 0; i < 2000; ++i) rows.append(QString::number(i));
  QStringListModel model(rows);
  MeasureCounter delegate;
  OrderCardListView list;
  list.setUniformItemSizes(false);
  list.setResizeMode(QListView::Adjust);
  list.setLayoutMode(QListView::SinglePass);
  list.setItemDelegate(&delegate);
  list.setModel(&model);
  list.resize(400, 600);
  list.show();
  test_support::drainEvents();
  const QModelIndex last = model.index(rows.size() - 1, 0);
  const int lastTop = list.visualRect(last).top();
  ASSERT_GT(delegate.measured, 0);

  for (const int height : {540, 620}) {
    delegate.measured = 0;
    list.resize(400, height);
    test_support::drainEvents();
    // Runs a layout the resize may have put off.
    EXPECT_EQ(list.visualRect(last).top(), lastTop) << height;
    EXPECT_LT(delegate.measured, 100) << height;
  }
  delegate.measured = 0;
  list.resize(380, 620);
  test_support::drainEvents();
  (void)list.visualRect(last);
  EXPECT_GE(delegate.measured, rows.size());
}

}  // namespace
}  // namespace ravureda
