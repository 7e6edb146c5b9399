#pragma once
// Driving a test clock while real I/O goes on: the test double's replies
// arrive on the real event loop, the client's waits end only when the clock
// is moved.

#include "tests/support/async_helpers.h"
#include "timing/test_clock.h"

#include <chrono>

namespace test_support {

// A timer this far ahead may be a watch over a reply under way (an upload's
// stall count): before the clock jumps to it, the real event loop gets
// kFarTimerGrace for the reply to come in, ended early by `done` or by a
// nearer timer (what the reply set going).
inline constexpr std::chrono::milliseconds kFarTimer{5000};
inline constexpr std::chrono::milliseconds kFarTimerGrace{500};

// Lets the real event loop run until `done` holds or a timer of the clock is
// pending, then moves the clock to that timer; again and again, at most
// `steps` times. Suits code that waits for one thing at a time (a reply, or
// a retry): while a reply is under way only its watch's timer, far ahead,
// is pending, and the jump to it waits for the reply a moment first.
template <typename Predicate>
bool runClockUntil(timing::TestClock& clock, Predicate done, int steps = 200) {
  for (int step = 0; step < steps && !done(); ++step) {
    if (!waitUntil([&] { return done() || clock.nextDue().has_value(); })) return false;
    if (done()) break;
    if (*clock.nextDue() >= kFarTimer) {
      const timing::Duration far = *clock.nextDue();
      waitUntil([&] { return done() || !clock.nextDue() || *clock.nextDue() < far; }, kFarTimerGrace);
      if (done()) break;
      if (!clock.nextDue()) continue;
    }
    clock.advance(*clock.nextDue());
  }
  return done();
}

// Moves the clock by `step` at a time, letting the real event loop run a
// little between the steps, until `done` holds or `steps` steps are made.
// Suits a wait that any sign of life moves on (a time-out counted from the
// last bytes that came in): the signs that come in late from another thread
// still land before the time has run out.
template <typename Predicate>
bool advanceInSteps(timing::TestClock& clock, Predicate done, std::chrono::milliseconds step, int steps) {
  using namespace std::chrono_literals;
  for (int made = 0; made < steps && !done(); ++made) {
    waitUntil(done, 10ms);
    if (!done()) clock.advance(step);
  }
  return waitUntil(done, 2s);
}

}  // namespace test_support
