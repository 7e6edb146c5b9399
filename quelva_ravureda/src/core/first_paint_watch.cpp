#include "quelva_ravureda/src/core/first_paint_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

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
  if (fired_ || event->type() != QEvent::Paint || !widget_ || !watched->isWidgetType()) return false;
  auto* painted = static_cast<QWidget*>(watched);
  if (painted != widget_ && !widget_->isAncestorOf(painted)) return false;
  if (shown_ && !shown_()) return false;
  fired_ = true;
  QCoreApplication::instance()->removeEventFilter(this);
  // The paint event in hand finishes this frame first.
  QTimer::singleShot(0, this, [this] {
    const auto callback = std::move(callback_);
    deleteLater();
    callback();
  });
  return false;
}

}  // namespace ravureda
