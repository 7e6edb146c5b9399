#pragma once
// The product editor's media grid: the add cell first, then one square tile
// per media address with its menu ("Delete", "Set as Main Image", "Update",
// "Generate with AI") and its corner AI button. The merchant puts the tiles
// in order by dragging a tile itself: on windows at least 500 logical pixels
// wide a press and move starts the drag at once, on narrower ones a long
// press does (as ReorderableCardList). The dragged tile's picture, a little
// larger, follows the pointer; the add cell never moves.
//
// The grid keeps no media of its own beyond what it shows: it reports what
// the merchant asked for and its owner hands it the new list.

#include "quelva_ravureda/src/widgets/reorder_drag_gesture.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QMenu;

namespace ravureda {

class ProductMediaGrid final : public QWidget {
  Q_OBJECT

 public:
  static constexpr timing::Duration kLongPress = ReorderDragGesture::kLongPress;
  static constexpr int kTile = 96;
  static constexpr int kSpacing = 10;

  explicit ProductMediaGrid(QWidget* parent = nullptr);

  // Builds the cells anew when the media or the columns differ from those
  // shown.
  void setMedia(const QStringList& media, int columns);
  // Whether "Generate with AI" can run; off, its entries are disabled.
  void setGeneratesWithAi(bool on);

  // Cell 0 is the add cell, cell i + 1 the tile of media entry i.
  [[nodiscard]] int cellCount() const { return int(cells_.size()); }
  [[nodiscard]] QWidget* cell(int index) const { return cells_.value(index); }
  [[nodiscard]] int columns() const { return columns_; }
  [[nodiscard]] bool isDragging() const { return gesture_.isDragging(); }
  // The picture that follows the pointer while dragging; null before the
  // first drag.
  [[nodiscard]] QLabel* dragPicture() const { return ghost_; }
  // The open tile menu, if any.
  [[nodiscard]] QMenu* openMenu() const { return menu_; }

 signals:
  void addRequested();
  // A drop: the cell's old place and its new one, counted as the grid counts
  // its cells (reorderProductMedia).
  void moveRequested(int from, int to);
  void deleteRequested(int index);
  void setMainRequested(int index, QString url);
  void updateRequested(int index, QString url);
  void generateRequested(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* makeAddCell();
  QWidget* makeTile(int index, const QString& url);
  void showTileMenu(QWidget* anchor, int index, const QString& url);
  void startDrag();
  void followPointer(const QPoint& global);
  void finishDrag(int from, const QPoint& global);
  // The cell the pointer is nearest to, never the add cell.
  [[nodiscard]] int dropCellAt(const QPoint& global) const;

  QGridLayout* grid_;
  QList<QWidget*> cells_;
  QStringList shown_;
  int columns_ = 0;
  bool generatesWithAi_ = false;
  QPointer<QMenu> menu_;

  ReorderDragGesture gesture_;
  QLabel* ghost_ = nullptr;
};

}  // namespace ravureda
