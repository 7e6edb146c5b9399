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
// later frame.
//
// A pace made with Start::nextTurn never shows inside request(): what would
// show at once shows at the next turn of the event loop (a turn slice,
// core/turn_slices.h), so that the step that asked (an answered request)
// finishes first, its next request sent before the screen's work on it.
//
// A showing's cost stays a small share of the time: after a showing that
// took c of real time, the next waits at least kCostShare times c (a frame
// when that is less). The cost runs until the event loop next waits, so
// that it holds the paint the showing asked (a posted event, delivered
// before the loop waits), which is most of it. Cheap work (a label) shows
// every frame; a write over the rows and their paint show less often
// rather than making a run of requests longer by their share.
//
// The frame is the display's, in real time, whatever clock the program's
// logic runs on (timing::systemClock()): a test on a test clock still sees
// its steps shown within a frame. A test that steps the frames by hand makes
// them follow its test clock for a while (FramesOnProcessClock).

#include "quelva_ravureda/src/core/turn_slices.h"
#include "timing/clock.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace ravureda {

class FramePace {
 public:
  static constexpr std::chrono::milliseconds kFrame{16};
  // A showing that took c waits kCostShare * c before the next one: at most
  // one part in kCostShare of the time goes to showing.
  static constexpr int kCostShare = 20;

  enum class Start { atOnce, nextTurn };

  // While one lives, the frames of every pace follow the process clock
  // (timing::clock(): a test clock installed) instead of the system clock.
  class FramesOnProcessClock {
   public:
    FramesOnProcessClock() { onProcessClock() = true; }
    ~FramesOnProcessClock() { onProcessClock() = false; }
    FramesOnProcessClock(const FramesOnProcessClock&) = delete;
    FramesOnProcessClock& operator=(const FramesOnProcessClock&) = delete;
  };

  // `context` ends the pending showing when it goes.
  FramePace(QObject* context, std::function<void()> show, Start start = Start::atOnce)
      : context_(context), show_(std::move(show)), start_(start) {}
  ~FramePace() {
    *alive_ = false;
    QObject::disconnect(costing_);
  }
  FramePace(const FramePace&) = delete;
  FramePace& operator=(const FramePace&) = delete;

  void request() {
    if (pending()) return;
    const timing::SteadyTime now = frameClock().steadyNow();
    if (!last_ || now - *last_ >= spacing_) {
      if (start_ == Start::atOnce) {
        run();
        return;
      }
      queued_ = true;
      queueTurnSlice([alive = std::weak_ptr<bool>(alive_), this] {
        const std::shared_ptr<bool> lives = alive.lock();
        if (lives && *lives && queued_) run();
        return true;
      });
      return;
    }
    const auto left = std::chrono::ceil<timing::Duration>(spacing_ - (now - *last_));
    pending_ = frameClock().singleShot(left, context_, [this] { run(); });
  }

  // Shows at once, in place of a showing pending.
  void now() { run(); }

  // Whether a showing waits for the frame's end or the next turn.
  [[nodiscard]] bool pending() const { return queued_ || pending_.isActive(); }

 private:
  static bool& onProcessClock() {
    static bool followed = false;
    return followed;
  }
  static timing::Clock& frameClock() { return onProcessClock() ? timing::clock() : timing::systemClock(); }

  void run() {
    pending_.cancel();
    queued_ = false;
    last_ = frameClock().steadyNow();
    QElapsedTimer took;
    took.start();
    const std::shared_ptr<bool> alive = alive_;
    show_();
    // The pace may have gone with what it showed.
    if (!*alive) return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) {
      spacing_ = spacingAfter(took);
      return;
    }
    QObject::disconnect(costing_);
    costing_ = QObject::connect(
        dispatcher, &QAbstractEventDispatcher::aboutToBlock, context_,
        [weak = std::weak_ptr<bool>(alive_), this, took] {
          const std::shared_ptr<bool> lives = weak.lock();
          if (lives && *lives) spacing_ = spacingAfter(took);
        },
        Qt::SingleShotConnection);
  }
  [[nodiscard]] static std::chrono::nanoseconds spacingAfter(const QElapsedTimer& took) {
    return std::max<std::chrono::nanoseconds>(kFrame, std::chrono::nanoseconds(took.nsecsElapsed()) * kCostShare);
  }

  QObject* context_;
  std::function<void()> show_;
  Start start_;
  std::optional<timing::SteadyTime> last_;
  std::chrono::nanoseconds spacing_ = kFrame;
  timing::Timer pending_;
  bool queued_ = false;
  // Until the loop next waits: the cost of the last showing.
  QMetaObject::Connection costing_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ravureda
