#include "quelva_ravureda/src/widgets/animation_controller.h"

#include "quelva_ravureda/src/core/ui_scale.h"

#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ravureda {

QEasingCurve cubicBezierCurve(double x1, double y1, double x2, double y2) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
  return curve;
}
QEasingCurve easeInCurve() { return cubicBezierCurve(0.42, 0, 1, 1); }
QEasingCurve easeOutCurve() { return cubicBezierCurve(0, 0, 0.58, 1); }
QEasingCurve easeInOutCurve() { return cubicBezierCurve(0.42, 0, 0.58, 1); }
QEasingCurve easeInOutCubicCurve() { return cubicBezierCurve(0.645, 0.045, 0.355, 1); }
QEasingCurve easeOutCubicCurve() { return cubicBezierCurve(0.215, 0.61, 0.355, 1); }

AnimationController::AnimationController(std::chrono::milliseconds duration, QObject* parent)
    : QObject(parent), duration_(duration) {}

AnimationController::~AnimationController() = default;

bool AnimationController::isAnimating() const { return frame_.isActive() || frames_.isActive(); }

double AnimationController::value() const {
  if (!isAnimating()) return value_;
  return valueAt(timing::clock().steadyNow());
}

double AnimationController::valueAt(timing::SteadyTime now) const {
  const auto passed = now - start_;
  if (repeating_) {
    const double laps = std::chrono::duration<double>(passed) / std::chrono::duration<double>(length_);
    return laps - std::floor(laps);
  }
  const double progress =
      std::min(1.0, std::chrono::duration<double>(passed) / std::chrono::duration<double>(length_));
  return from_ + (to_ - from_) * progress;
}

void AnimationController::forward() {
  run(1, std::chrono::milliseconds(std::lround(duration_.count() * (1 - value()))), Status::forward);
}

void AnimationController::reverse() {
  run(0, std::chrono::milliseconds(std::lround(duration_.count() * value())), Status::reverse);
}

void AnimationController::repeat() {
  run(0, duration_, Status::forward);
  from_ = 0;
  to_ = 1;
  value_ = 0;
  repeating_ = true;
}

void AnimationController::animateTo(double target, std::chrono::milliseconds duration) {
  run(std::clamp(target, 0.0, 1.0), duration, target >= value() ? Status::forward : Status::reverse);
}

void AnimationController::run(double target, std::chrono::milliseconds duration, Status direction) {
  repeating_ = false;
  value_ = value();
  status_ = direction;
  from_ = value_;
  to_ = target;
  start_ = timing::clock().steadyNow();
  // A run of no length still ends on the clock, so that listeners attached
  // after the call hear it.
  length_ = std::max(duration, std::chrono::milliseconds(1));
  frames_.reset();
  nextFrame();
}

void AnimationController::nextFrame() {
  // Rounded up: a frame due less than a millisecond before the end would come
  // early and ask for another at once, again and again until the end (on a
  // clock that stands still between steps, for ever).
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(start_ + length_ - timing::clock().steadyNow());
  if (!repeating_ && left <= FrameClock::interval()) {
    // The end, exactly on time.
    frames_.reset();
    frame_ = timing::clock().singleShot(std::max(left, std::chrono::milliseconds(0)), this, [this] { onFrame(); });
    return;
  }
  frame_.cancel();
  if (frames_.isActive()) return;
  QWidget* view = pacedBy_;
  if (view == nullptr && repeating_)
    for (QObject* up = parent(); up != nullptr && view == nullptr; up = up->parent()) view = qobject_cast<QWidget*>(up);
  // The frames of a paced run are the frame clock's; its end is its own, so
  // a run whose view does not show still ends on time.
  frames_ = FrameClock::instance().subscribe(nullptr, [this, view = QPointer<QWidget>(view), paced = view != nullptr] {
    onFrame(paced && !FrameClock::shows(view));
  });
}

void AnimationController::onFrame(bool unseen) {
  if (repeating_) {
    if (unseen) return;
    // Whole laps are dropped from the start, so the value keeps in step
    // with the clock however late a frame comes.
    const auto now = timing::clock().steadyNow();
    while (now - start_ >= length_) start_ += length_;
    nextFrame();
    value_ = valueAt(now);
    emit valueChanged(value_);
    return;
  }
  // One reading of the clock per frame: a frame before the end never
  // reports the end's value, which only the last frame does, once.
  const auto now = timing::clock().steadyNow();
  if (now - start_ >= length_) {
    frames_.reset();
    value_ = to_;
    emit valueChanged(value_);
    status_ = value_ >= 1 ? Status::completed : value_ <= 0 ? Status::dismissed : status_;
    emit finished(status_);
    return;
  }
  // Scheduled before the signal: a listener may stop or restart the run.
  nextFrame();
  if (unseen) return;
  value_ = valueAt(now);
  emit valueChanged(value_);
}

void AnimationController::setValue(double value) {
  repeating_ = false;
  frame_.cancel();
  frames_.reset();
  value_ = std::clamp(value, 0.0, 1.0);
  status_ = value_ >= 1 ? Status::completed : Status::dismissed;
  emit valueChanged(value_);
}

void AnimationController::stop() {
  value_ = value();
  repeating_ = false;
  frame_.cancel();
  frames_.reset();
}

AnimationController* playStepEntrance(QWidget* content, QLayout* column, bool back) {
  const int shift = UiScale::instance().px(30) * (back ? -1 : 1) *
                    (content->layoutDirection() == Qt::RightToLeft ? -1 : 1);
  auto* fade = new QGraphicsOpacityEffect(content);
  fade->setOpacity(0);
  content->setGraphicsEffect(fade);
  auto* entry = new AnimationController(std::chrono::milliseconds(350), content);
  const QMargins base = column->contentsMargins();
  const QEasingCurve curve = easeOutCubicCurve();
  // The content may take another effect, and its layout may go, before the
  // run ends: both are held weakly.
  const QPointer<QGraphicsOpacityEffect> effect(fade);
  const QPointer<QLayout> layout(column);
  QObject::connect(entry, &AnimationController::valueChanged, content, [effect, layout, base, shift, curve](double value) {
    const double eased = curve.valueForProgress(value);
    const int offset = int(std::lround((1 - eased) * shift));
    if (layout)
      layout->setContentsMargins(base.left() + std::max(offset, 0), base.top(), base.right() + std::max(-offset, 0),
                                 base.bottom());
    if (effect) effect->setOpacity(eased);
  });
  QObject::connect(entry, &AnimationController::finished, content, [content, effect, layout, base] {
    if (layout) layout->setContentsMargins(base);
    // Fully shown: no effect left to cost a paint.
    if (effect && content->graphicsEffect() == effect) content->setGraphicsEffect(nullptr);
  });
  entry->forward();
  return entry;
}

}  // namespace ravureda

#include "moc_animation_controller.cpp"
