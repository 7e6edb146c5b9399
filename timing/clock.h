#pragma once
// The one source of "now" and of waiting for the whole program. Wall time,
// monotonic time, timers and coroutine sleeps all come from the process
// clock: the system clock, unless a test has installed a TestClock that it
// moves forward by hand. Code that decides anything by time (a delay, a
// debounce, a poll, an animation, a time stamp) asks clock() and nothing
// else. A QTimer of zero delay only defers work to a later turn of the event
// loop and is no matter of time, so it needs no clock.
//
// Everything runs on the thread of the event loop that started it.

#include <QtGlobal>  // first: moc cannot read <coroutine> unless Qt's set-up comes before it

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

class QObject;

namespace timing {

using Duration = std::chrono::milliseconds;
using WallTime = std::chrono::system_clock::time_point;
using SteadyTime = std::chrono::steady_clock::time_point;

class Clock;
struct TimerSlot;

// Owns one started timer: destroying the handle or calling cancel() stops it,
// also from inside the timer's own callback. A default or moved-from handle
// holds nothing. Dropping the handle that singleShot returns cancels the
// timer at once, hence [[nodiscard]].
class [[nodiscard]] Timer {
 public:
  Timer() noexcept = default;
  Timer(Timer&& other) noexcept = default;
  Timer& operator=(Timer&& other) noexcept;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer() { cancel(); }

  void cancel() noexcept;
  // Started and neither fired (single shot), cancelled nor outlived by its clock.
  [[nodiscard]] bool isActive() const noexcept;

 private:
  friend class Clock;
  explicit Timer(std::weak_ptr<TimerSlot> slot) noexcept : slot_(std::move(slot)) {}
  std::weak_ptr<TimerSlot> slot_;
};

// What Clock::sleep gives to co_await: the awaiting coroutine resumes from
// the event loop once the delay has passed on that clock.
class [[nodiscard]] Sleep {
 public:
  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> awaiting);
  void await_resume() const noexcept {}

 private:
  friend class Clock;
  Sleep(Clock& clock, Duration delay) noexcept : clock_(&clock), delay_(delay) {}
  Clock* clock_;
  Duration delay_;
  Timer timer_;
};

class Clock {
 public:
  Clock() = default;
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;
  virtual ~Clock();

  [[nodiscard]] virtual WallTime wallNow() const = 0;
  // Never goes back, and does not follow changes of the wall clock.
  [[nodiscard]] virtual SteadyTime steadyNow() const = 0;

  // Runs `callback` once, `delay` from now (a delay below zero counts as
  // zero), from the event loop and never from inside this call. A non-null
  // `context` that is destroyed first ends the timer without a call.
  Timer singleShot(Duration delay, QObject* context, std::function<void()> callback);
  // Runs `callback` every `interval` (at least 1 ms) until cancelled.
  Timer repeating(Duration interval, QObject* context, std::function<void()> callback);
  // `co_await clock.sleep(delay)`.
  Sleep sleep(Duration delay) noexcept { return {*this, delay}; }

 protected:
  // Schedules a new slot (its interval, repeat flag and callback are set).
  virtual void start(const std::shared_ptr<TimerSlot>& slot) = 0;
  // Takes an active slot off the schedule; it must not touch its callback,
  // which may be running.
  virtual void stop(TimerSlot& slot) = 0;
  // What every clock does when a slot falls due: a single shot leaves the
  // schedule before its callback runs, a slot whose context has gone ends
  // without one.
  void fire(const std::shared_ptr<TimerSlot>& slot);

 private:
  friend class Timer;
  Timer startSlot(Duration interval, bool repeating, QObject* context, std::function<void()> callback);
};

// The process clock: the installed test clock, else the system clock.
[[nodiscard]] Clock& clock();
// The machine's clock, whatever test clock is installed: for a part that must
// keep real time beside code under test that runs on a test clock (the
// platform test double's default).
[[nodiscard]] Clock& systemClock();

namespace detail {
// Makes `clock` the process clock (null: the system clock) and returns the
// one it replaces. Only TestClock calls this.
Clock* install(Clock* clock) noexcept;
}  // namespace detail

}  // namespace timing
