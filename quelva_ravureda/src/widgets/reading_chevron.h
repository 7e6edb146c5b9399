#pragma once
// The one place that turns a chevron (the line icon's arrow head) for the
// reading direction: a way back points to the start of a line (left in
// left-to-right text, right in Arabic), a way on to its end.
//
// The rule: an arrow is picked from the direction of the moment, never from
// the one its widget was built in. A language switch between Arabic and
// English or French turns the application's direction while the screens
// stay; showReadingChevron therefore draws the arrow on its button or label
// again whenever that widget's direction changes. A widget that draws other
// icons in the same place (a step's own icon in turn with the arrow) picks
// the arrow with readingChevron when it draws, and draws again on its own
// direction change (onReadingDirectionChange).

#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/widget_event_watch.h"

#include <QAbstractButton>
#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTransform>

#include <functional>
#include <utility>

namespace ravureda {

enum class ReadingWay { back, ahead };

// The chevron of `size` pixels in `color`, pointing `way` in text of `direction`.
[[nodiscard]] inline QPixmap readingChevron(ReadingWay way, Qt::LayoutDirection direction, const QColor& color,
                                            int size) {
  // The icon points right: ahead in left-to-right text.
  const QPixmap right = lineIcon(LineIcon::chevron, color, size).pixmap(size, size);
  const bool pointsRight = (way == ReadingWay::ahead) == (direction == Qt::LeftToRight);
  return pointsRight ? right : right.transformed(QTransform().scale(-1, 1));
}

namespace reading_chevron_detail {

// Draws the chevron on its widget now and on each change of its direction.
class Follower final : public QObject {
 public:
  Follower(QWidget* target, ReadingWay way, QColor color, int size)
      : QObject(target), target_(target), way_(way), color_(color), size_(size) {
    target->installEventFilter(this);
    draw();
  }
  void set(ReadingWay way, QColor color, int size) {
    way_ = way;
    color_ = color;
    size_ = size;
    draw();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == target_ && event->type() == QEvent::LayoutDirectionChange) draw();
    return QObject::eventFilter(watched, event);
  }

 private:
  void draw() {
    if (!target_) return;
    const QPixmap arrow = readingChevron(way_, target_->layoutDirection(), color_, size_);
    if (auto* button = qobject_cast<QAbstractButton*>(target_.data())) {
      button->setIcon(QIcon(arrow));
    } else if (auto* label = qobject_cast<QLabel*>(target_.data())) {
      label->setPixmap(arrow);
    }
  }

  QPointer<QWidget> target_;
  ReadingWay way_;
  QColor color_;
  int size_;
};

}  // namespace reading_chevron_detail

// Shows the chevron as the icon of `button` (or the picture of a label) and
// keeps it turned for the widget's direction; a second call changes the way,
// the colour or the size.
inline void showReadingChevron(QWidget* target, ReadingWay way, const QColor& color, int size) {
  for (QObject* child : target->children()) {
    if (auto* follower = dynamic_cast<reading_chevron_detail::Follower*>(child)) {
      follower->set(way, color, size);
      return;
    }
  }
  new reading_chevron_detail::Follower(target, way, color, size);
}

// Runs `changed` whenever `widget`'s direction changes, while it lives.
inline void onReadingDirectionChange(QWidget* widget, std::function<void()> changed) {
  onWidgetEvent(widget, QEvent::LayoutDirectionChange, std::move(changed));
}

}  // namespace ravureda
