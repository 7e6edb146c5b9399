#pragma once
// A value from 0 to 1 that runs forward or backward over a duration, for the
// views that animate several properties from one clock (the snack bars, the
// animated logo). Easing is applied by the reader, so one controller can feed
// several curves. Frames come from the process's frame clock (frame_clock.h),
// in step with every other animation, and the last one exactly at the end of
// the run from the process clock (timing/clock.h); the value follows the time
// that has passed, so a busy event loop skips frames but never stretches a
// run. A controller paced by a view (setPacedBy(), and every repeat() run by
// the widget it belongs to) reports no frame while that view does not show;
// its end still comes on time.

#include "quelva_ravureda/src/widgets/frame_clock.h"
#include "timing/clock.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>

class QLayout;
class QWidget;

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

  // Where the run stands at this moment on the clock, between frames too.
  [[nodiscard]] double value() const;
  [[nodiscard]] Status status() const { return status_; }
  [[nodiscard]] bool isAnimating() const;
  [[nodiscard]] std::chrono::milliseconds duration() const { return duration_; }
  void setDuration(std::chrono::milliseconds duration) { duration_ = duration; }
  // Frames only while `view` shows (see above); null: every frame.
  void setPacedBy(QWidget* view) { pacedBy_ = view; }

  // Runs from the current value to 1 (forward) or 0 (reverse) over the part
  // of the duration that is left; a controller already there finishes after
  // a millisecond, never inside the call.
  void forward();
  void reverse();
  // Runs from 0 to 1 over the duration, then again from 0, until stopped;
  // finished is never reported.
  void repeat();
  // Runs to `target` over `duration` exactly.
  void animateTo(double target, std::chrono::milliseconds duration);
  // Jumps; stops a run without reporting it finished.
  void setValue(double value);
  // Stops where the run stands, without reporting it finished.
  void stop();

 signals:
  void valueChanged(double value);
  // A run reached its end: completed at 1, dismissed at 0, else the status
  // of the direction it ran.
  void finished(ravureda::AnimationController::Status status);

 private:
  void run(double target, std::chrono::milliseconds duration, Status direction);
  void nextFrame();
  // `unseen`: a paced run's frame while its view does not show.
  void onFrame(bool unseen = false);
  [[nodiscard]] double valueAt(timing::SteadyTime now) const;

  std::chrono::milliseconds duration_;
  double value_ = 0;
  Status status_ = Status::dismissed;
  // The run under way: from `from_` at `start_` to `to_` after `length_`.
  double from_ = 0;
  double to_ = 0;
  timing::SteadyTime start_{};
  std::chrono::milliseconds length_{0};
  bool repeating_ = false;
  // The exact end of a run, and the frames before it.
  timing::Timer frame_;
  FrameSubscription frames_;
  QPointer<QWidget> pacedBy_;
};

// The shared-axis move of a wizard's new step: `content` fades in over 350
// ms while the margins of `column`, the layout that holds it, ease back from
// a 30 pixel offset, so the step comes in from the side it lies on (`back`:
// from the other side). The fade is taken off the content when the run
// ends. The run is a child of `content`.
AnimationController* playStepEntrance(QWidget* content, QLayout* column, bool back);

}  // namespace ravureda
