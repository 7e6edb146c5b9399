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
// timing/turn_slices.h), so that the step that asked (an answered request)
// finishes first, its next request sent before the screen's work on it.
//
// A pace made with Spacing::byCost keeps a showing's cost a small share of
// the time: after a showing that took c of real time, the next waits at
// least kCostShare times c, and never less than kCostlySpacing (a write
// over the rows shows at most ten times a second, so that a run of a few
// frames shows at its start and its end only). The cost runs until
// the events the showing posted have been delivered (an event of the lowest
// priority posted after them marks the end), so that it holds the paint the
// showing asked (a posted update request), which is most of it.
// A write over ten thousand rows and their paint so show less often rather
// than making a run of requests longer by their share. Other paces (a
// label, a repaint asked, an animation's frames) show every frame.
//
// The frame is the display's, in real time, whatever clock the program's
// logic runs on (timing::systemClock()): a test on a test clock still sees
// its steps shown within a frame. A test that steps the frames by hand makes
// them follow its test clock for a while (FramesOnProcessClock); the costs
// of showings are then read on that clock too (what a showing's work
// advances it by).

#include "timing/turn_slices.h"
#include "timing/clock.h"

#include <QCoreApplication>
#include <QEvent>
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
  static constexpr std::chrono::milliseconds kCostlySpacing{100};

  enum class Start { atOnce, nextTurn };
  enum class Spacing { aFrame, byCost };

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
  FramePace(QObject* context, std::function<void()> show, Start start = Start::atOnce,
            Spacing spacing = Spacing::aFrame)
      : context_(context), show_(std::move(show)), start_(start), byCost_(spacing == Spacing::byCost) {}
  ~FramePace() { *alive_ = false; }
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
      timing::queueTurnSlice([alive = std::weak_ptr<bool>(alive_), this] {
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
    const std::shared_ptr<bool> alive = alive_;
    show_();
    // The pace may have gone with what it showed.
    if (!*alive || !byCost_) return;
    // Until its cost is known.
    spacing_ = kCostlySpacing;
    if (!QCoreApplication::instance()) {
      spacing_ = spacingAfter(*last_);
      return;
    }
    QCoreApplication::postEvent(&costEnd_, new QEvent(CostEnd::type()), Qt::LowEventPriority);
  }
  // Delivered after what the showing posted: its cost ends there.
  class CostEnd final : public QObject {
   public:
    explicit CostEnd(FramePace& pace) : pace_(pace) {}
    static QEvent::Type type() {
      static const auto registered = QEvent::Type(QEvent::registerEventType());
      return registered;
    }
    bool event(QEvent* event) override {
      if (event->type() != type()) return QObject::event(event);
      if (pace_.last_) pace_.spacing_ = spacingAfter(*pace_.last_);
      return true;
    }

   private:
    FramePace& pace_;
  };
  // After a showing that started at `started` and has just ended.
  [[nodiscard]] static std::chrono::nanoseconds spacingAfter(timing::SteadyTime started) {
    const auto took = std::chrono::duration_cast<std::chrono::nanoseconds>(frameClock().steadyNow() - started);
    return std::max<std::chrono::nanoseconds>(kCostlySpacing, took * kCostShare);
  }

  QObject* context_;
  std::function<void()> show_;
  Start start_;
  bool byCost_;
  std::optional<timing::SteadyTime> last_;
  std::chrono::nanoseconds spacing_ = kFrame;
  timing::Timer pending_;
  bool queued_ = false;
  CostEnd costEnd_{*this};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ravureda
