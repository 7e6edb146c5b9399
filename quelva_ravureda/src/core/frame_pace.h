#pragma once
// Showing what changes faster than the screen can draw it at most once a
// display frame. A long run of small steps (a bulk action's thousands of
// answered requests, each telling its progress) would otherwise redraw its
// widgets once a step: tens of thousands of paints for what the merchant
// sees sixty times a second.
//
// Rule: a request with no showing in the last frame shows at once; those
// that follow within the frame are shown once, at the frame's end, with the
// latest state (the work reads the state when it runs, never a copy taken
// at the request). now() shows at once, in place of any pending: the first
// and last steps of a run (its start, a stop, its end) are never left for a
// later frame. The frame is
// the display's, in real time, whatever clock the program's logic runs on
// (timing::systemClock()): a test on a test clock still sees its steps
// shown within a frame.

#include "timing/clock.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace ravureda {

class FramePace {
 public:
  static constexpr std::chrono::milliseconds kFrame{16};

  // `context` ends the pending showing when it goes.
  FramePace(QObject* context, std::function<void()> show) : context_(context), show_(std::move(show)) {}

  void request() {
    if (pending_.isActive()) return;
    const timing::SteadyTime now = timing::systemClock().steadyNow();
    if (!last_ || now - *last_ >= kFrame) {
      run(now);
      return;
    }
    const auto left = std::chrono::duration_cast<timing::Duration>(kFrame - (now - *last_));
    pending_ = timing::systemClock().singleShot(left, context_, [this] { run(timing::systemClock().steadyNow()); });
  }

  // Shows at once, in place of a showing pending.
  void now() {
    pending_.cancel();
    run(timing::systemClock().steadyNow());
  }

  // Whether a showing waits for the frame's end.
  [[nodiscard]] bool pending() const { return pending_.isActive(); }

 private:
  void run(timing::SteadyTime now) {
    last_ = now;
    show_();
  }

  QObject* context_;
  std::function<void()> show_;
  std::optional<timing::SteadyTime> last_;
  timing::Timer pending_;
};

}  // namespace ravureda
