/*
 * Drives timers, coroutine sleeps and wall time by hand through TestClock, whose advance() moves
 * time in steps and runs what falls due on the way, and closes with the system clock on real time.
 * A Timer handle owns its timer: cancelling, replacing or destroying the handle ends it, so the
 * tests keep each handle in a local even where nothing reads it. A TestClock also stands in for
 * clock() from its construction to its destruction, so instances have to be nested.
 */
#include "timing/clock.h"
#include "timing/test_clock.h"

#include "tests/support/async_helpers.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace timing {
namespace {

using namespace std::chrono_literals;

TEST(TestClock, FiresDueTimersInOrderEachAtItsOwnTime) {
  TestClock clock;
  const SteadyTime start = clock.steadyNow();
  std::vector<std::pair<std::string, Duration>> fired;
  auto record = [&](std::string name) {
    // The name is copied because record()'s parameter is gone by the time the callback runs;
    // everything else is held by reference and has to outlive the timers.
    return [&, name] { fired.emplace_back(name, std::chrono::duration_cast<Duration>(clock.steadyNow() - start)); };
  };
  // The timers are started out of due order, so the result has to come from their due times.
  // Starting order decides only between early and sameAsEarly, both due at 100 ms.
  Timer late = clock.singleShot(300ms, nullptr, record("late"));
  Timer early = clock.singleShot(100ms, nullptr, record("early"));
  Timer sameAsEarly = clock.singleShot(100ms, nullptr, record("sameAsEarly"));
  Timer ticks = clock.repeating(120ms, nullptr, record("tick"));
  Timer now = clock.singleShot(0ms, nullptr, record("now"));
  EXPECT_TRUE(fired.empty()) << "never from inside the call";

  // Stops 1 ms short of the first 100 ms timer. The zero timer runs before time moves, so it
  // records 0 ms and not 99 ms.
  clock.advance(99ms);
  EXPECT_EQ(fired, (std::vector<std::pair<std::string, Duration>>{{"now", 0ms}}));
  // 99 + 201 = 300 ms, exactly when late is due: a timer due at the very end of a step belongs to
  // that step.
  clock.advance(201ms);
  EXPECT_EQ(fired, (std::vector<std::pair<std::string, Duration>>{
                       {"now", 0ms}, {"early", 100ms}, {"sameAsEarly", 100ms}, {"tick", 120ms}, {"tick", 240ms},
                       {"late", 300ms}}));
  EXPECT_EQ(clock.steadyNow() - start, 300ms);
  EXPECT_FALSE(early.isActive());
  EXPECT_TRUE(ticks.isActive());
  // The ticks came at 120 and 240 ms, the next is due at 360 ms, and the clock stands at 300 ms.
  EXPECT_EQ(clock.nextDue(), 60ms);
  // Only the ticker is left: no single shot is pending.
  EXPECT_EQ(clock.nextSingleShotDue(), std::nullopt);
  EXPECT_TRUE(clock.hasRepeatingTimers());
  Timer later = clock.singleShot(500ms, nullptr, record("later"));
  // The ticker is due sooner, in 60 ms, but does not count as a single shot.
  EXPECT_EQ(clock.nextSingleShotDue(), 500ms);
  ticks.cancel();
  EXPECT_FALSE(clock.hasRepeatingTimers());
}

TEST(TestClock, TheNextSingleShotCanLeaveOutTheTimersOfSomeObjects) {
  TestClock clock;
  QObject looping;
  QObject other;
  Timer frame = clock.singleShot(16ms, &looping, [] {});
  Timer unowned = clock.singleShot(40ms, nullptr, [] {});
  Timer owned = clock.singleShot(900ms, &other, [] {});
  Timer ticks = clock.repeating(5ms, &other, [] {});
  // The filter returns true for a timer to be counted. One started without a context comes in as
  // null, which differs from &looping and so is counted.
  const auto notLooping = [&](const QObject* context) { return context != &looping; };
  EXPECT_EQ(clock.nextSingleShotDue(notLooping), 40ms);
  unowned.cancel();
  EXPECT_EQ(clock.nextSingleShotDue(notLooping), 900ms) << "a repeating timer is never a single shot";
  owned.cancel();
  EXPECT_EQ(clock.nextSingleShotDue(notLooping), std::nullopt);
  EXPECT_EQ(clock.nextSingleShotDue(), 16ms);
}

TEST(TestClock, ATimerStartedByATimerFiresWithinTheSameStep) {
  TestClock clock;
  std::vector<Duration> at;
  const SteadyTime start = clock.steadyNow();
  // Declared outside the callback because a handle local to it would be destroyed on return and
  // take the new timer with it.
  Timer second;
  Timer first = clock.singleShot(50ms, nullptr, [&] {
    // Started at 50 ms for another 50 ms, so due at 100 ms, the end of the step already under way.
    second = clock.singleShot(50ms, nullptr, [&] { at.push_back(std::chrono::duration_cast<Duration>(clock.steadyNow() - start)); });
  });
  clock.advance(100ms);
  EXPECT_EQ(at, std::vector<Duration>{100ms});
}

TEST(TestClock, WorkDeferredToTheEventLoopRunsInsideTheStep) {
  TestClock clock;
  QObject owner;
  Timer deferred;
  bool ran = false;
  Timer first = clock.singleShot(10ms, nullptr, [&] {
    // The zero QTimer needs a turn of the event loop. The step has to give it one while the clock
    // stands at 10 ms; if events waited until the end of the step, the inner timer would start at
    // 20 ms and be due at 30 ms.
    QTimer::singleShot(0, &owner, [&] { deferred = clock.singleShot(10ms, nullptr, [&] { ran = true; }); });
  });
  clock.advance(20ms);
  EXPECT_TRUE(ran);
}

TEST(TestClock, CancellingStopsATimerAlsoFromInsideItsCallback) {
  TestClock clock;
  int ticks = 0;
  // Declared before it is assigned, so that the callback can reach the handle by reference and
  // cancel its own timer.
  Timer repeating;
  repeating = clock.repeating(10ms, nullptr, [&] {
    if (++ticks == 2) repeating.cancel();
  });
  Timer dropped = clock.singleShot(5ms, nullptr, [] { ADD_FAILURE() << "cancelled"; });
  dropped.cancel();
  { Timer scoped = clock.singleShot(5ms, nullptr, [] { ADD_FAILURE() << "handle destroyed"; }); }
  Timer moved = clock.singleShot(5ms, nullptr, [] { ADD_FAILURE() << "replaced by assignment"; });
  // Assigning an empty handle ends the timer the old one held.
  moved = Timer();
  clock.advance(100ms);
  // Ten ticks would fit into the 100 ms; the cancel inside the second stops the other eight.
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(clock.pendingTimers(), 0u);
  EXPECT_EQ(clock.nextDue(), std::nullopt);
}

TEST(TestClock, AContextThatWentEndsItsTimerWithoutACall) {
  TestClock clock;
  auto context = std::make_unique<QObject>();
  Timer timer = clock.singleShot(10ms, context.get(), [] { ADD_FAILURE() << "context gone"; });
  context.reset();
  clock.advance(10ms);
  EXPECT_FALSE(timer.isActive());
}

TEST(TestClock, WallTimeMovesWithTheStepsAndCanBeSetApart) {
  TestClock clock(TestClock::kDefaultStart);
  EXPECT_EQ(clock.wallNow(), TestClock::kDefaultStart);
  clock.advance(1500ms);
  EXPECT_EQ(clock.wallNow(), TestClock::kDefaultStart + 1500ms);
  const SteadyTime steady = clock.steadyNow();
  // Setting the wall time back a day must leave the steady time, and so the timers' due times,
  // where they were.
  clock.setWallTime(TestClock::kDefaultStart - 24h);
  EXPECT_EQ(clock.wallNow(), TestClock::kDefaultStart - 24h);
  EXPECT_EQ(clock.steadyNow(), steady);
}

TEST(TestClock, AHeldWallTimeStandsThroughStepsAndTimersAndRunsOnFromThereWhenLetGo) {
  TestClock clock(TestClock::kDefaultStart);
  clock.advance(500ms);
  clock.holdWallTime(true);
  std::vector<WallTime> seenByTimers;
  Timer tick = clock.repeating(400ms, nullptr, [&] { seenByTimers.push_back(clock.wallNow()); });
  const SteadyTime steady = clock.steadyNow();
  clock.advance(1000ms);
  EXPECT_EQ(clock.steadyNow(), steady + 1000ms);
  // The ticks at 400 and 800 ms of this step both see the held time, 500 ms after the start.
  EXPECT_EQ(seenByTimers, std::vector<WallTime>(2, TestClock::kDefaultStart + 500ms));
  EXPECT_EQ(clock.wallNow(), TestClock::kDefaultStart + 500ms);
  // A held wall time can still be set; it then stands at the new value through the next step.
  clock.setWallTime(TestClock::kDefaultStart + 24h);
  clock.advance(1000ms);
  EXPECT_EQ(clock.wallNow(), TestClock::kDefaultStart + 24h);
  clock.holdWallTime(false);
  // Letting go does not catch up on the 1000 ms that passed while it was held.
  EXPECT_EQ(clock.wallNow(), TestClock::kDefaultStart + 24h);
  clock.advance(250ms);
  EXPECT_EQ(clock.wallNow(), TestClock::kDefaultStart + 24h + 250ms);
}

TEST(TestClock, IsTheProcessClockWhileItLivesAndDropsItsTimers) {
  Clock* system = &clock();
  // Lives outside the inner clock's scope, so the handle outlasts its clock and must report itself
  // inactive without touching it.
  Timer survivor;
  {
    TestClock outer;
    EXPECT_EQ(&clock(), &outer);
    {
      TestClock inner;
      EXPECT_EQ(&clock(), &inner);
      survivor = inner.singleShot(1ms, nullptr, [] { ADD_FAILURE() << "its clock went"; });
    }
    EXPECT_FALSE(survivor.isActive());
    EXPECT_EQ(&clock(), &outer);
  }
  EXPECT_EQ(&clock(), system);
}

// Nothing that began before it (a run under way, a time noted) sees time go
// back, and a whole second keeps what turns with the clock at one phase.
TEST(TestClock, ItsSteadyTimeGoesOnFromTheClockItReplacesToTheWholeSecond) {
  // The readings before and after bracket the moment the test clock took over from the system
  // clock, which gives its start a lower and an upper bound.
  const SteadyTime before = systemClock().steadyNow();
  TestClock outer;
  const SteadyTime after = systemClock().steadyNow();
  EXPECT_GE(outer.steadyNow(), before);
  // Rounding up changes nothing only if the time is already a whole second.
  EXPECT_EQ(outer.steadyNow(), std::chrono::ceil<std::chrono::seconds>(outer.steadyNow()));
  EXPECT_LE(outer.steadyNow(), std::chrono::ceil<std::chrono::seconds>(after));
  EXPECT_EQ(outer.wallNow(), TestClock::kDefaultStart);
  outer.advance(1500ms);
  TestClock inner;
  // From a whole second N, 1500 ms leads to N + 1.5 s; the inner clock rounds that up to N + 2 s,
  // 500 ms further on.
  EXPECT_EQ(inner.steadyNow(), outer.steadyNow() + 500ms);
}

// Qt would keep such an object until a delivery made outside any event loop,
// which a test waiting in event loops never makes.
TEST(TestClock, WhatTheStepsWorkDeletesLaterIsGoneWhenTheStepEnds) {
  TestClock clock;
  // The QPointer turns null when the object is deleted, which is how the test sees it.
  QPointer<QObject> doomed = new QObject;
  Timer timer = clock.singleShot(10ms, nullptr, [&] {
    QMetaObject::invokeMethod(doomed, [&] { doomed->deleteLater(); }, Qt::QueuedConnection);
  });
  clock.advance(10ms);
  EXPECT_TRUE(doomed.isNull());
}

// The clock and the steps are taken by reference and used after each suspension, so both have to
// outlive the coroutine.
QCoro::Task<void> sleepTwice(Clock& clock, std::vector<std::string>& steps, Duration first, Duration second) {
  steps.push_back("start");
  co_await clock.sleep(first);
  steps.push_back("after the first");
  co_await clock.sleep(second);
  steps.push_back("after the second");
}

TEST(TestClock, ACoroutineSleepsOnIt) {
  TestClock clock;
  std::vector<std::string> steps;
  // A QCoro task runs at once up to its first suspension, so "start" is there before any step.
  auto task = sleepTwice(clock, steps, 1s, 500ms);
  EXPECT_EQ(steps, std::vector<std::string>{"start"});
  clock.advance(999ms);
  EXPECT_EQ(steps.size(), 1u);
  clock.advance(1ms);
  EXPECT_EQ(steps.back(), "after the first");
  // The second sleep counts from the end of the first, at 1 s, so it ends at 1.5 s.
  clock.advance(499ms);
  EXPECT_EQ(steps.size(), 2u);
  clock.advance(1ms);
  EXPECT_EQ(steps.back(), "after the second");
  EXPECT_TRUE(task.isReady());
}

// The system clock runs on real time: only that its timers and sleeps come,
// in order, and that a cancelled one does not; never how long they took.
TEST(SystemClock, TimersAndSleepsComeFromTheEventLoop) {
  Clock& system = clock();
  std::vector<std::string> fired;
  Timer cancelled = system.singleShot(1ms, nullptr, [&] { fired.push_back("cancelled"); });
  // Started before sooner but due after it, so the order checked below is not the starting order.
  Timer later = system.singleShot(20ms, nullptr, [&] { fired.push_back("later"); });
  Timer sooner = system.singleShot(1ms, nullptr, [&] { fired.push_back("sooner"); });
  int ticks = 0;
  Timer repeating = system.repeating(1ms, nullptr, [&] {
    if (++ticks == 3) repeating.cancel();
  });
  cancelled.cancel();
  EXPECT_TRUE(fired.empty());
  // Waits for the shots and the ticks together, as nothing fixes which of them finish first on
  // real time.
  ASSERT_TRUE(test_support::waitUntil([&] { return fired.size() == 2 && ticks == 3; }));
  EXPECT_EQ(fired, (std::vector<std::string>{"sooner", "later"}));
  EXPECT_FALSE(repeating.isActive());

  std::vector<std::string> steps;
  // The second sleep is zero long and must still let the coroutine go on to its end.
  test_support::runTask(sleepTwice(system, steps, 1ms, 0ms));
  EXPECT_EQ(steps.back(), "after the second");
  EXPECT_LE(std::chrono::system_clock::now() - system.wallNow(), 1s);
}

}  // namespace
}  // namespace timing
