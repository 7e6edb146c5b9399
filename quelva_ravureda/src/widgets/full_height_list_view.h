#pragma once
// A list view as tall as its rows, for a list that scrolls together with
// the widgets above and below it inside an outer scroll area (a band and a
// header row over the rows, a footer under them). It keeps the model and
// its painted rows: only the rows inside the outer area's visible part are
// painted, since a paint event covers no more than what shows.

#include <QAbstractItemModel>
#include <QListView>

namespace ravureda {

class FullHeightListView final : public QListView {
 public:
  explicit FullHeightListView(QWidget* parent = nullptr) : QListView(parent) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

  // The rows' height as last laid out (an emptied model keeps the last
  // layout's size until rows come again).
  [[nodiscard]] int rowsHeight() const {
    return model() && model()->rowCount(rootIndex()) > 0 ? contentsSize().height() : 0;
  }
  [[nodiscard]] QSize sizeHint() const override { return {QListView::sizeHint().width(), rowsHeight()}; }
  [[nodiscard]] QSize minimumSizeHint() const override { return {0, rowsHeight()}; }

 protected:
  // Every layout of the rows ends here: the height follows them.
  void updateGeometries() override {
    QListView::updateGeometries();
    if (rowsHeight() == laidOutHeight_) return;
    laidOutHeight_ = rowsHeight();
    updateGeometry();
  }

 private:
  int laidOutHeight_ = -1;
};

}  // namespace ravureda
