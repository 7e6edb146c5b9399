#pragma once
// The list of the orders screen: cards of their own heights. QListView lays
// every row out again after any change of a row's data, which for a store
// of thousands of orders measures every card for one changed order; here a
// changed row only repaints, and the screen asks for a layout (the
// delegate's sizeHintChanged) when the row's height changed. A new width
// of the list measures the cards again, a new height alone lays nothing out.

#include <QListView>

namespace ravureda {

class OrderCardListView final : public QListView {
 public:
  using QListView::QListView;

 protected:
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
  void doItemsLayout() override;
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace ravureda
