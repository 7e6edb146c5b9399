#pragma once
// The press that starts a reorder drag, shared by the reorderable lists and
// grids: on windows at least 500 logical pixels wide a press and move starts
// the drag at once; on narrower ones (touch-sized layouts, where a move also
// scrolls) a long press on the one clock does. The owner feeds it the mouse
// events of its items and draws the drag; the gesture only says when a drag
// starts, moves and ends.

#include "timing/clock.h"

#include <QPoint>

#include <functional>

class QEvent;
class QObject;
class QWidget;

namespace ravureda {

// Whether a drag starts on press and move (true) or needs a long press.
[[nodiscard]] bool reorderDragsAtOnce(const QWidget* context);

class ReorderDragGesture {
 public:
  static constexpr timing::Duration kLongPress{500};

  struct Callbacks {
    // The drag of the pressed item begins (at the press point).
    std::function<void()> start;
    // The pointer moved to `global` while dragging.
    std::function<void(const QPoint& global)> follow;
    // The drag of item `from` ended at `global`.
    std::function<void(int from, const QPoint& global)> finish;
    // Whether a press and move starts the drag at once; by default
    // `reorderDragsAtOnce` of the context.
    std::function<bool()> atOnce;
  };

  // `owner` decides the window width and owns the long-press timer.
  ReorderDragGesture(QObject* owner, const QWidget* context, Callbacks callbacks);

  // Feeds an event that reached `item`, the item at `index`; true when the
  // gesture takes it (a press, the moves of a drag, the release that ends a
  // drag or a long press: none of them is a tap on the item).
  bool handle(int index, QWidget* item, QEvent* event);
  // Forgets a press or drag under way (the items are being replaced).
  void reset();

  [[nodiscard]] int pressed() const { return pressed_; }
  [[nodiscard]] bool isDragging() const { return dragging_; }
  [[nodiscard]] QPoint pressAt() const { return pressAt_; }
  // Where the press landed inside its item.
  [[nodiscard]] QPoint pressOffset() const { return pressOffset_; }

 private:
  void begin();
  [[nodiscard]] bool dragsAtOnce() const;

  QObject* owner_;
  const QWidget* context_;
  Callbacks callbacks_;
  int pressed_ = -1;
  QPoint pressAt_;
  QPoint pressOffset_;
  bool longPressed_ = false;
  bool dragging_ = false;
  timing::Timer longPress_;
};

}  // namespace ravureda
