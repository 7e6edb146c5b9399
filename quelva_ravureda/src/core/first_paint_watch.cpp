#include "quelva_ravureda/src/core/first_paint_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ravureda {

FirstPaintWatch::FirstPaintWatch(QWidget* widget, std::function<bool()> shown, std::function<void()> callback)
    : QObject(widget), widget_(widget), shown_(std::move(shown)), callback_(std::move(callback)) {
  QCoreApplication::instance()->installEventFilter(this);
}

void FirstPaintWatch::afterFirstPaint(QWidget* widget, std::function<void()> callback) {
  new FirstPaintWatch(widget, {}, std::move(callback));
}

void FirstPaintWatch::afterFirstPaintWhere(QWidget* widget, std::function<bool()> shown,
                                           std::function<void()> callback) {
  new FirstPaintWatch(widget, std::move(shown), std::move(callback));
}

bool FirstPaintWatch::eventFilter(QObject* watched, QEvent* event) {
  if (fired_ || !widget_) return false;
  if (shown_) {
    // A frame of the window is painted and put on the screen while the
    // window handles one of these; the state it paints is the state now.
    if (event->type() != QEvent::UpdateRequest && event->type() != QEvent::Expose) return false;
    QWidget* window = widget_->window();
    if ((watched != window && watched != window->windowHandle()) || !shown_()) return false;
    fire();
    return false;
  }
  if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
  auto* painted = static_cast<QWidget*>(watched);
  if (painted != widget_ && !widget_->isAncestorOf(painted)) return false;
  // A widget drawn into a picture (render, grab) before its window is on
  // the screen has painted no frame.
  const QWindow* shownIn = painted->window()->windowHandle();
  if (!shownIn || !shownIn->isExposed()) return false;
  fire();
  return false;
}

void FirstPaintWatch::fire() {
  fired_ = true;
  QCoreApplication::instance()->removeEventFilter(this);
  // The paint event in hand finishes this frame first.
  QTimer::singleShot(0, this, [this] {
    const auto callback = std::move(callback_);
    deleteLater();
    callback();
  });
}

}  // namespace ravureda
