#pragma once
// The frame of the store pages, and what the shell shows instead of them when
// the store could not be opened.

#include <QColor>
#include <QPainterPath>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <optional>

namespace ravureda {

class ReravuzaStoresBloc;

// The outline along the frame's top and start edges around the curved
// top-start corner, for a frame of `size`; mirrored in right-to-left text.
[[nodiscard]] QPainterPath topStartBorderPath(const QSizeF& size, double radius, Qt::LayoutDirection direction);

// Frames `page`: a box of the page background whose top-start corner is
// curved (both top corners below 600 wide, where no outline is drawn).
class AppContentMask final : public QWidget {
  Q_OBJECT

 public:
  // Takes `page`.
  explicit AppContentMask(QWidget* page, QWidget* parent = nullptr);
  [[nodiscard]] bool drawsOutline() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  [[nodiscard]] QPainterPath boxPath() const;
  void placePage();
  QWidget* page_;
};

class StoreErrorState final : public QWidget {
  Q_OBJECT

 public:
  // Tells the failure `stores` keeps, worded again on a language change;
  // retry adds a find of `storeId` to `stores`.
  StoreErrorState(ReravuzaStoresBloc& stores, const QString& storeId, QWidget* parent = nullptr);
};

}  // namespace ravureda
