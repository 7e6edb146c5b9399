#pragma once
// The template editor's drag and drop, driven by the mouse events of the
// window itself (not `QDrag::exec`, whose own loop cannot be driven offscreen).
// One manager per editor screen: it owns that screen's count of drags under
// way, which the drop overlays, the canvas edge scroll and the mobile sheet
// follow, and the sheet's collapse hook.
//
// A source starts a drag once the pointer moves past the start distance, or,
// below 600 pixels, after a press held 500 ms. The feedback (a picture of the
// card) follows the pointer on the overlay layer; the registered target under
// the pointer shows its hover look when it takes the payload; a release over
// it hands the drop to `DropHandler`; Escape cancels.

#include "quelva_ravureda/src/template/drag_drop.h"
#include "timing/clock.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <optional>

class QAbstractScrollArea;
class QLabel;
class QWidget;

namespace ravureda {

class TemplateEditorController;

struct TemplateDragSource {
  std::function<AnyDragPayload()> payload;
  double feedbackOpacity = 0.8;
  int feedbackWidth = 300;    // the picture is scaled down to this width at most
  QWidget* feedbackOf = nullptr;  // the widget pictured; the source itself when null
};

struct TemplateDropTarget {
  DropTargetInfo info;
  // Called with true while an accepted drag is over it, false when it leaves.
  std::function<void(bool)> onHover;
  // Only this band along the top edge takes drops (a layout component's tile).
  std::optional<int> bandHeight;
  // Laid over a tile: wins over the tile's other targets under the pointer.
  bool overlay = false;
};

class TemplateDragManager final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kNarrowWidth = 600;
  static constexpr auto kLongPress = std::chrono::milliseconds(500);

  // `screen` is the editor screen: its width tells narrow from wide and its
  // overlay layer carries the feedback.
  TemplateDragManager(QWidget* screen, TemplateEditorController& controller);
  ~TemplateDragManager() override;

  // Both registrations end with the widget.
  void addSource(QWidget* widget, TemplateDragSource source);
  void addTarget(QWidget* widget, TemplateDropTarget target);
  void removeTarget(QWidget* widget);

  [[nodiscard]] int count() const { return drags_.count(); }
  [[nodiscard]] const DragDropSession& session() const { return drags_; }
  [[nodiscard]] bool dragging() const { return drag_.has_value(); }
  // The target the pointer is over now (accepted or not).
  [[nodiscard]] QWidget* hoveredTarget() const { return hovered_; }
  [[nodiscard]] QWidget* feedback() const;
  void cancel();

  // The mobile sheet's collapse action, called when a long-press drag
  // starts. Clearing by another owner than the one that set it does nothing.
  void setCollapseHook(const QObject* owner, std::function<void()> collapse);
  void clearCollapseHook(const QObject* owner);
  [[nodiscard]] bool hasCollapseHook() const { return static_cast<bool>(collapse_); }

 signals:
  void countChanged(int count);
  // The pointer of the drag under way, in global coordinates.
  void dragMoved(QPoint globalPosition);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Press {
    QPointer<QWidget> source;
    QPoint global;
    timing::Timer longPress;
  };
  struct Drag {
    QPointer<QWidget> source;
    AnyDragPayload payload;
    QPoint grabOffset;
  };

  bool onSourceEvent(QWidget* source, QEvent* event);
  bool onDragEvent(QEvent* event);
  void begin(QWidget* source, QPoint global, bool longPress);
  void move(QPoint global);
  void release(QPoint global);
  // The one way a drag ends: the count goes down once, whatever reported it.
  void finish();
  void setHovered(QWidget* target);
  [[nodiscard]] QWidget* targetAt(QPoint global) const;
  [[nodiscard]] bool narrow() const;

  QPointer<QWidget> screen_;
  TemplateEditorController& controller_;
  QHash<QWidget*, TemplateDragSource> sources_;
  QHash<QWidget*, TemplateDropTarget> targets_;
  std::optional<Press> press_;
  std::optional<Drag> drag_;
  QPointer<QLabel> feedback_;
  QPointer<QWidget> hovered_;
  bool hoveredAccepts_ = false;
  DragDropSession drags_;
  const QObject* collapseOwner_ = nullptr;
  std::function<void()> collapse_;
};

// Scrolls the canvas while a drag is held within 56 pixels of its top or
// bottom edge: 10 pixels every 50 ms, until the pointer leaves the zone, the
// drag ends or the end of the content is reached.
class DragEdgeScroll final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kEdge = 56;
  static constexpr int kStep = 10;
  static constexpr auto kInterval = std::chrono::milliseconds(50);

  DragEdgeScroll(TemplateDragManager& drags, QAbstractScrollArea* area);

  [[nodiscard]] bool scrolling() const { return direction_ != 0; }

 private:
  void onMoved(QPoint global);
  void tick();
  void stop();

  TemplateDragManager& drags_;
  QPointer<QAbstractScrollArea> area_;
  int direction_ = 0;  // -1 up, +1 down
  timing::Timer timer_;
};

}  // namespace ravureda
