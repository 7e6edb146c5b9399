#pragma once
// A value from 0 to 1 that runs forward or backward over a duration, for the
// views that animate several properties from one clock (the snack bars, the
// animated logo). Easing is applied by the reader, so one controller can feed
// several curves.

#include <QEasingCurve>
#include <QObject>

#include <chrono>

class QVariantAnimation;

namespace ravureda {

// The named cubic Bézier timing curves from (0, 0) to (1, 1).
[[nodiscard]] QEasingCurve cubicBezierCurve(double x1, double y1, double x2, double y2);
[[nodiscard]] QEasingCurve easeInCurve();
[[nodiscard]] QEasingCurve easeOutCurve();
[[nodiscard]] QEasingCurve easeInOutCurve();
[[nodiscard]] QEasingCurve easeInOutCubicCurve();
[[nodiscard]] QEasingCurve easeOutCubicCurve();

class AnimationController final : public QObject {
  Q_OBJECT

 public:
  enum class Status { dismissed, forward, reverse, completed };

  explicit AnimationController(std::chrono::milliseconds duration, QObject* parent = nullptr);
  ~AnimationController() override;

  [[nodiscard]] double value() const { return value_; }
  [[nodiscard]] Status status() const { return status_; }
  [[nodiscard]] bool isAnimating() const;
  [[nodiscard]] std::chrono::milliseconds duration() const { return duration_; }
  void setDuration(std::chrono::milliseconds duration) { duration_ = duration; }

  // Runs from the current value to 1 (forward) or 0 (reverse) over the part
  // of the duration that is left; a controller already there finishes at once
  // (in a later turn of the event loop, as a run would).
  void forward();
  void reverse();
  // Runs to `target` over `duration` exactly.
  void animateTo(double target, std::chrono::milliseconds duration);
  // Jumps; stops a run without reporting it finished.
  void setValue(double value);
  void stop();

 signals:
  void valueChanged(double value);
  // A run reached its end: completed at 1, dismissed at 0, else the status
  // of the direction it ran.
  void finished(ravureda::AnimationController::Status status);

 private:
  void run(double target, std::chrono::milliseconds duration, Status direction);

  std::chrono::milliseconds duration_;
  double value_ = 0;
  Status status_ = Status::dismissed;
  QVariantAnimation* animation_;
};

}  // namespace ravureda
