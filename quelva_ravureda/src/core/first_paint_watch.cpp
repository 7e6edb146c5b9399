/*
 * Tells a caller once that a widget has reached the screen, by filtering the events of the whole
 * application. Without a condition, the first paint inside the widget's subtree on an exposed
 * window fires the watch. With one, paint events add up a region per widget, and a check queued
 * behind each candidate frame compares these regions with what is visible. Either way the filter
 * comes off before the callback runs, from a zero timer and not inside the event being handled.
 */
#include "quelva_ravureda/src/core/first_paint_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ravureda {

FirstPaintWatch::FirstPaintWatch(QWidget* widget, std::function<bool()> shown, std::function<void()> callback)
    : QObject(widget), widget_(widget), shown_(std::move(shown)), callback_(std::move(callback)) {
  // A filter on the widget alone would miss the paint events of its descendants, which go to each
  // of them directly.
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
  // The watch is a child of the widget, so events can still arrive while the widget is being
  // destroyed and the pointer is already null.
  if (fired_ || !widget_) return false;
  if (shown_) {
    watchFrames(watched, event);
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

void FirstPaintWatch::watchFrames(QObject* watched, QEvent* event) {
  QWidget* window = widget_->window();
  if (event->type() == QEvent::Paint) {
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != window) return;
    if (!painted_.contains(watched)) {
      // An address may come back as another widget.
      connect(watched, &QObject::destroyed, this, [this, watched] { painted_.remove(watched); });
    }
    // Partial paints add up: a 100 by 50 widget that paints its top 30 rows in one frame and the
    // other 20 in the next counts as whole.
    painted_[watched] += static_cast<QPaintEvent*>(event)->region();
    return;
  }
  // A frame of the window is painted and put on the screen while the window
  // handles one of these.
  if (event->type() != QEvent::UpdateRequest && event->type() != QEvent::Expose) return;
  if (watched != window && watched != window->windowHandle()) return;
  // One queued check is enough for several frames, since it reads the regions gathered up to the
  // moment it runs.
  if (checkQueued_ || !shown_()) return;
  checkQueued_ = true;
  // The frame in hand is painted by then.
  QTimer::singleShot(0, this, [this] {
    checkQueued_ = false;
    // Other events may have run since the check was queued, so the condition is asked again. A
    // failed check leaves the filter in place, and a later frame queues another.
    if (fired_ || !widget_ || !shown_() || !paintedWhole()) return;
    fired_ = true;
    QCoreApplication::instance()->removeEventFilter(this);
    const auto callback = std::move(callback_);
    deleteLater();
    callback();
  });
}

bool FirstPaintWatch::paintedWhole() const {
  const QWidget* window = widget_->window();
  const QList<QWidget*> widgets = window->findChildren<QWidget*>();
  return std::all_of(widgets.begin(), widgets.end(), [this, window](const QWidget* widget) {
    if (widget->window() != window || !widget->isVisible()) return true;
    const QRegion onScreen = widget->visibleRegion();
    if (onScreen.isEmpty()) return true;
    const QObjectList& children = widget->children();
    const bool holdsVisible = std::any_of(children.begin(), children.end(), [](const QObject* child) {
      return child->isWidgetType() && static_cast<const QWidget*>(child)->isVisible();
    });
    // A widget with visible children passes unchecked, as they may cover it; any other must have
    // no visible part left unpainted.
    return holdsVisible || (onScreen - painted_.value(widget)).isEmpty();
  });
}

void FirstPaintWatch::fire() {
  fired_ = true;
  QCoreApplication::instance()->removeEventFilter(this);
  // The paint event in hand finishes this frame first.
  QTimer::singleShot(0, this, [this] {
    // The callback may destroy the widget and this watch with it, so it runs from a local copy and
    // nothing touches a member afterwards.
    const auto callback = std::move(callback_);
    deleteLater();
    callback();
  });
}

}  // namespace ravureda
