#pragma once
// The one source of animation frames of the process. Every view that moves
// on its own (a turning frame, the logo's loop, a spinner, a shimmer, a
// transition run by AnimationController) takes its frames from here, never
// from a timer of its own. The rule:
//
//   - one timer for the whole process, at the screen's frame interval (never
//     shorter than 16 ms), running only while somebody wants frames;
//   - every subscriber is called in the same tick, so that their repaints
//     join into one paint of the window a frame instead of one each;
//   - a subscription tied to a view is called only while that view shows:
//     visible, in a window that is not minimised and is exposed, neither
//     scrolled out of its parents' sight nor wholly under an opaque widget
//     drawn after it (a page or a panel over it). A hidden, minimised or
//     covered view costs no frame; what it shows follows the clock again
//     from its next frame;
//   - the timer runs on the process clock of the moment (timing::clock()): a
//     test clock installed or removed while frames run takes them over from
//     the next tick.
//
// A view's state that must come at an exact time (the end of a run, a phase
// of a loop) is a timer of its own; only its frames come from here. What
// changes with data rather than time (a bulk action's progress) is shown
// at most once a frame through FramePace (core/frame_pace.h) instead.
// scripts/frame-timers refuses a repeating timer at a frame's pace outside
// this clock.

#include "timing/clock.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace ravureda {

class FrameClock;

// Frames for one subscriber until it is dropped (or reset).
class [[nodiscard]] FrameSubscription {
 public:
  FrameSubscription() noexcept = default;
  FrameSubscription(FrameSubscription&& other) noexcept = default;
  FrameSubscription& operator=(FrameSubscription&& other) noexcept;
  FrameSubscription(const FrameSubscription&) = delete;
  FrameSubscription& operator=(const FrameSubscription&) = delete;
  ~FrameSubscription() { reset(); }

  void reset();
  [[nodiscard]] bool isActive() const { return entry_ != nullptr; }

 private:
  friend class FrameClock;
  struct Entry;
  explicit FrameSubscription(std::shared_ptr<Entry> entry) noexcept : entry_(std::move(entry)) {}
  std::shared_ptr<Entry> entry_;
};

class FrameClock {
 public:
  [[nodiscard]] static FrameClock& instance();

  // `frame` once a tick while `view` shows (see above); with a null view,
  // once every tick.
  FrameSubscription subscribe(QWidget* view, std::function<void()> frame);

  // The time between two ticks: the primary screen's refresh, at most 60 a
  // second.
  [[nodiscard]] static std::chrono::milliseconds interval();
  // Whether a frame of `view` would be seen now.
  [[nodiscard]] static bool shows(const QWidget* view);
  // The subscriptions alive (for tests).
  [[nodiscard]] int subscribers() const { return int(entries_.size()); }

 private:
  friend class FrameSubscription;
  FrameClock() = default;
  void remove(const FrameSubscription::Entry* entry);
  void ensureRunning();
  void tick();

  std::vector<std::shared_ptr<FrameSubscription::Entry>> entries_;
  timing::Timer timer_;
  const timing::Clock* runningOn_ = nullptr;
};

struct FrameSubscription::Entry {
  QPointer<QWidget> view;
  bool tied = false;
  std::function<void()> frame;
};

}  // namespace ravureda
