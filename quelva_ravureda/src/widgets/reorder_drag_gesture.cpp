/*
 * Turns the left-button press, moves and release on a set of items into start, follow and finish
 * callbacks. A press records the item's index and the pointer's place; after that either enough
 * travel or a single-shot timer calls begin(), as dragsAtOnce() decides. Moves and releases count
 * only for the item that was pressed.
 */
#include "quelva_ravureda/src/widgets/reorder_drag_gesture.h"

#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace ravureda {

bool reorderDragsAtOnce(const QWidget* context) { return logicalWindowWidthOf(context) >= 500; }

ReorderDragGesture::ReorderDragGesture(QObject* owner, const QWidget* context, Callbacks callbacks)
    : owner_(owner), context_(context), callbacks_(std::move(callbacks)) {}

void ReorderDragGesture::reset() {
  longPress_.cancel();
  pressed_ = -1;
  dragging_ = false;
  longPressed_ = false;
}

bool ReorderDragGesture::dragsAtOnce() const {
  return callbacks_.atOnce ? callbacks_.atOnce() : reorderDragsAtOnce(context_);
}

void ReorderDragGesture::begin() {
  dragging_ = true;
  if (callbacks_.start) callbacks_.start();
}

bool ReorderDragGesture::handle(int index, QWidget* item, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      pressed_ = index;
      pressAt_ = mouse->globalPosition().toPoint();
      pressOffset_ = item->mapFromGlobal(pressAt_);
      longPressed_ = false;
      dragging_ = false;
      if (!dragsAtOnce()) {
        longPress_ = timing::clock().singleShot(kLongPress, owner_, [this] {
          // reset() and the release set pressed_ to -1, so a timer that fires late starts nothing.
          if (pressed_ < 0) return;
          longPressed_ = true;
          begin();
        });
      }
      // Taken here so that the moves and the release come to this item, even
      // when the press landed on a label inside it.
      return true;
    }
    case QEvent::MouseMove: {
      if (pressed_ != index) return false;
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint at = mouse->globalPosition().toPoint();
      // Manhattan length adds both axes: with a start distance of 10, a move of 6 across and 4
      // down starts the drag. The same event then goes on to follow.
      if (!dragging_ && dragsAtOnce() &&
          (at - pressAt_).manhattanLength() >= QApplication::startDragDistance())
        begin();
      if (dragging_ && callbacks_.follow) callbacks_.follow(at);
      return dragging_;
    }
    case QEvent::MouseButtonRelease: {
      if (pressed_ != index) return false;
      longPress_.cancel();
      auto* mouse = static_cast<QMouseEvent*>(event);
      const bool dragged = dragging_ || longPressed_;
      const int from = pressed_;
      const bool ends = dragging_;
      // The press is cleared before finish runs, so the callback may replace the items or call
      // reset(); it gets the index as an argument because pressed() is already -1.
      pressed_ = -1;
      dragging_ = false;
      if (ends && callbacks_.finish) callbacks_.finish(from, mouse->globalPosition().toPoint());
      return dragged;
    }
    default:
      return false;
  }
}

}  // namespace ravureda
