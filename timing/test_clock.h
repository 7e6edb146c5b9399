#pragma once
// A clock for tests that moves only when the test says so. While it lives it
// is the process clock (see clock()); the clock it replaced comes back when it
// is destroyed, and its pending timers are dropped without a call.
//
// Its steady time goes on from the clock it replaces, rounded up to the whole
// second (so that what turns with the clock starts at the same phase in every
// run), and never goes back: work that began before it (a run under way, a
// time noted) reads on without a jump.
//
// advance() fires every timer that falls due within the step, one at a time
// in the order of their due times (timers due together in the order they
// were started), each with the clock standing at its own due time. Before
// each timer and at the end it delivers the Qt events posted meanwhile, so
// work that a timer defers to the event loop runs within the same step and
// may start further timers that still fall inside it; what that work deletes
// later is deleted then too. Nothing else of the event loop runs: network
// replies still need the real loop.

#include "timing/clock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace timing {

class TestClock final : public Clock {
 public:
  // 2025-01-01T00:00:00Z.
  static constexpr WallTime kDefaultStart{std::chrono::seconds(1'735'689'600)};

  explicit TestClock(WallTime wallStart = kDefaultStart);
  ~TestClock() override;

  [[nodiscard]] WallTime wallNow() const override;
  [[nodiscard]] SteadyTime steadyNow() const override;

  void advance(Duration step);
  // Sets the wall clock, as a user changing the system time would; the
  // steady time and the timers do not move.
  void setWallTime(WallTime wall);
  // Holds the wall clock where it stands (true): the steady time and the
  // timers go on, the calendar does not, so that what the program writes
  // from the date and the time of day ("3 d ago", "Today") reads the same
  // however far the steps go. setWallTime still sets it; false lets it run
  // on from where it stood.
  void holdWallTime(bool held);

  // Time left until the earliest pending timer; none when nothing is pending.
  [[nodiscard]] std::optional<Duration> nextDue() const;
  // The same for single-shot timers alone: what is left once only repeating
  // ones (frame tickers, polls) are pending is none.
  [[nodiscard]] std::optional<Duration> nextSingleShotDue() const;
  // The same among the single shots whose object (null for none) `counts`
  // takes: those of an animation that loops for as long as it shows, say,
  // may be left out.
  [[nodiscard]] std::optional<Duration> nextSingleShotDue(const std::function<bool(const QObject*)>& counts) const;
  [[nodiscard]] bool hasRepeatingTimers() const;
  [[nodiscard]] std::size_t pendingTimers() const { return timers_.size(); }

 protected:
  void start(const std::shared_ptr<TimerSlot>& slot) override;
  void stop(TimerSlot& slot) override;

 private:
  [[nodiscard]] std::shared_ptr<TimerSlot> earliestDueBy(SteadyTime limit) const;

  SteadyTime now_;
  // The wall time minus the steady time.
  std::chrono::system_clock::duration wallOffset_;
  std::optional<WallTime> heldWall_;
  std::vector<std::shared_ptr<TimerSlot>> timers_;
  std::uint64_t nextOrder_ = 0;
  Clock* previous_ = nullptr;
};

}  // namespace timing
