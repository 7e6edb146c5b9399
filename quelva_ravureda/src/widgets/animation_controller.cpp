#include "quelva_ravureda/src/widgets/animation_controller.h"

#include <QPointF>
#include <QTimer>
#include <QVariantAnimation>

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
    : QObject(parent), duration_(duration), animation_(new QVariantAnimation(this)) {
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    if (animation_->state() != QAbstractAnimation::Running) return;
    value_ = v.toDouble();
    emit valueChanged(value_);
  });
  connect(animation_, &QVariantAnimation::finished, this, [this] {
    value_ = animation_->endValue().toDouble();
    emit valueChanged(value_);
    status_ = value_ >= 1 ? Status::completed : value_ <= 0 ? Status::dismissed : status_;
    emit finished(status_);
  });
}

AnimationController::~AnimationController() { animation_->stop(); }

bool AnimationController::isAnimating() const { return animation_->state() == QAbstractAnimation::Running; }

void AnimationController::forward() {
  run(1, std::chrono::milliseconds(std::lround(duration_.count() * (1 - value_))), Status::forward);
}

void AnimationController::reverse() {
  run(0, std::chrono::milliseconds(std::lround(duration_.count() * value_)), Status::reverse);
}

void AnimationController::animateTo(double target, std::chrono::milliseconds duration) {
  run(std::clamp(target, 0.0, 1.0), duration, target >= value_ ? Status::forward : Status::reverse);
}

void AnimationController::run(double target, std::chrono::milliseconds duration, Status direction) {
  animation_->stop();
  status_ = direction;
  animation_->setStartValue(value_);
  animation_->setEndValue(target);
  // A zero-length QVariantAnimation finishes inside start(); keep the report
  // asynchronous so listeners attached after the call still hear it.
  animation_->setDuration(static_cast<int>(std::max<qint64>(1, duration.count())));
  animation_->start();
}

void AnimationController::setValue(double value) {
  animation_->stop();
  value_ = std::clamp(value, 0.0, 1.0);
  status_ = value_ >= 1 ? Status::completed : Status::dismissed;
  emit valueChanged(value_);
}

void AnimationController::stop() { animation_->stop(); }

}  // namespace ravureda
