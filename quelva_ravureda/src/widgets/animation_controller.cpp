#include "quelva_ravureda/src/widgets/animation_controller.h"

#include <QPointF>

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

namespace {
constexpr std::chrono::milliseconds kFrameInterval{16};
}  // namespace

AnimationController::AnimationController(std::chrono::milliseconds duration, QObject* parent)
    : QObject(parent), duration_(duration) {}

AnimationController::~AnimationController() = default;

bool AnimationController::isAnimating() const { return frame_.isActive(); }

double AnimationController::value() const {
  if (!frame_.isActive()) return value_;
  const auto passed = timing::clock().steadyNow() - start_;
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
  nextFrame();
}

void AnimationController::nextFrame() {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(start_ + length_ - timing::clock().steadyNow());
  frame_ = timing::clock().singleShot(std::clamp(left, std::chrono::milliseconds(0), kFrameInterval), this,
                                      [this] { onFrame(); });
}

void AnimationController::onFrame() {
  if (repeating_) {
    // Whole laps are dropped from the start, so the value keeps in step
    // with the clock however late a frame comes.
    const auto now = timing::clock().steadyNow();
    while (now - start_ >= length_) start_ += length_;
    nextFrame();
    value_ = value();
    emit valueChanged(value_);
    return;
  }
  if (timing::clock().steadyNow() - start_ >= length_) {
    value_ = to_;
    emit valueChanged(value_);
    status_ = value_ >= 1 ? Status::completed : value_ <= 0 ? Status::dismissed : status_;
    emit finished(status_);
    return;
  }
  // Scheduled before the signal: a listener may stop or restart the run.
  nextFrame();
  value_ = value();
  emit valueChanged(value_);
}

void AnimationController::setValue(double value) {
  repeating_ = false;
  frame_.cancel();
  value_ = std::clamp(value, 0.0, 1.0);
  status_ = value_ >= 1 ? Status::completed : Status::dismissed;
  emit valueChanged(value_);
}

void AnimationController::stop() {
  value_ = value();
  repeating_ = false;
  frame_.cancel();
}

}  // namespace ravureda

#include "moc_animation_controller.cpp"
