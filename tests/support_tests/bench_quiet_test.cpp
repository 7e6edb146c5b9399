#include "bench/bench_quiet.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <semaphore>
#include <string>
#include <vector>

namespace {

using bench_support::asOneEvent;
using bench_support::LongestEvent;

// Busy for `ms` milliseconds of wall time (no sleep: the clock is read).
void busy(double ms) {
  QElapsedTimer work;
  work.start();
  while (static_cast<double>(work.nsecsElapsed()) / 1e6 < ms) {
  }
}

// What timeBesideFloor() asks of a benchmark's state, for `iterations`
// iterations, with the manual time it is given.
struct FakeState {
  struct Iterator {
    FakeState* state;
    int at;
    bool operator!=(const Iterator& other) const { return at != other.at; }
    void operator++() { ++at; }
    int operator*() const { return at; }
  };
  explicit FakeState(int iterations) : count(iterations) {}
  Iterator begin() { return {this, 0}; }
  Iterator end() { return {this, count}; }
  void PauseTiming() {}
  void ResumeTiming() {}
  void SetIterationTime(double seconds) { manualMs.push_back(seconds * 1e3); }
  void SkipWithError(const char* why) { error = why; }
  [[nodiscard]] int iterations() const { return count; }

  int count;
  std::vector<double> manualMs;
  std::string error;
  std::map<std::string, double> counters;
};

// Qt hands its own threads' events (the network's) to notify() too, which
// the benchmarks' application times through asOneEvent(): a worker's event
// open around a main-thread event must neither be reported nor hide it.
TEST(BenchLongestEvent, CountsTheMainThreadsEventsOnly) {
  LongestEvent::reset();
  std::binary_semaphore entered{0};
  std::binary_semaphore release{0};
  qint64 workerNs = 0;
  std::unique_ptr<QThread> worker(QThread::create([&] {
    QElapsedTimer clock;
    clock.start();
    asOneEvent([&] {
      entered.release();
      release.acquire();
    });
    workerNs = clock.nsecsElapsed();
  }));
  worker->start();
  entered.acquire();

  // A main-thread step of some work while the worker's event is open.
  asOneEvent([] {
    QElapsedTimer work;
    work.start();
    while (work.nsecsElapsed() < 1'000'000) {
    }
  });
  const double mainMs = LongestEvent::milliseconds();
  release.release();
  worker->wait();

  EXPECT_GE(mainMs, 1.0) << "the main thread's event was missed beside the worker's";
  EXPECT_EQ(LongestEvent::milliseconds(), mainMs) << "the worker's event was reported";
  EXPECT_GT(static_cast<double>(workerNs) / 1e6, mainMs);
  EXPECT_EQ(LongestEvent::depth(), 0);
}

// The platform's double serves on the main thread of the benchmarks that
// start it in process: an event of an object under it (a socket's notifier)
// is its work, not the program's; one beside it is timed.
TEST(BenchLongestEvent, LeavesOutTheEventsOfObjectsNotTheProgramsOwn) {
  const auto busy = [] {
    QElapsedTimer work;
    work.start();
    while (work.nsecsElapsed() < 1'000'000) {
    }
    return true;
  };
  QObject service;
  auto* socket = new QObject(&service);
  auto* notifier = new QObject(socket);
  QObject program;
  bench_support::NotTheProgram::add(&service);
  QEvent event(QEvent::User);
  LongestEvent::reset();
  EXPECT_TRUE(bench_support::timedNotify(notifier, &event, busy));
  EXPECT_EQ(LongestEvent::milliseconds(), 0.0) << "the service's event was timed";
  EXPECT_TRUE(bench_support::timedNotify(&program, &event, busy));
  EXPECT_GE(LongestEvent::milliseconds(), 1.0) << "the program's event was missed";
  EXPECT_EQ(LongestEvent::depth(), 0);
  bench_support::NotTheProgram::remove(&service);
}

// The steps and their floors run in the order asked, each prepared before
// and undone after; a step's time is its own: neither what prepares it, nor
// the merchant's part of it (outsideTheStep), nor the double's events (the
// service's work), nor its undoing; a part timed apart leaves the step's
// longest event whole.
TEST(BenchTimeBesideFloor, TimesEachStepAloneInTheOrderAsked) {
  QObject service;
  bench_support::NotTheProgram::add(&service);
  QEvent serviceEvent(QEvent::User);
  for (const auto order : {bench_support::Order::screenFirst, bench_support::Order::floorFirst}) {
    std::vector<std::string> calls;
    const auto note = [&calls](const char* what, double ms = 0) {
      return [&calls, what, ms] {
        calls.emplace_back(what);
        busy(ms);
      };
    };
    bench_support::StepTime part;
    const bench_support::Step screen{.run =
                                         [&] {
                                           calls.emplace_back("screen");
                                           asOneEvent([] { busy(4); });
                                           part = bench_support::timePart([] { asOneEvent([] { busy(1); }); });
                                           bench_support::outsideTheStep([] { busy(50); });
                                           bench_support::timedNotify(&service, &serviceEvent, [] {
                                             busy(50);
                                             return true;
                                           });
                                         },
                                     .undo = note("screen undone", 50),
                                     .done = {},
                                     .prepare = note("screen prepared", 50),
                                     .timedByItsEvents = true};
    const bench_support::Step floor{.run = note("floor", 1), .undo = note("floor undone")};
    FakeState state(2);
    bench_support::timeBesideFloor(state, screen, floor, order);

    const std::vector<std::string> iteration =
        order == bench_support::Order::screenFirst
            ? std::vector<std::string>{"screen prepared", "screen", "screen undone", "floor", "floor undone"}
            : std::vector<std::string>{"floor", "floor undone", "screen prepared", "screen", "screen undone"};
    std::vector<std::string> both = iteration;
    both.insert(both.end(), iteration.begin(), iteration.end());
    EXPECT_EQ(calls, both);
    EXPECT_TRUE(state.error.empty()) << state.error;
    ASSERT_EQ(state.manualMs.size(), 2u);
    for (const double ms : state.manualMs) {
      EXPECT_GE(ms, 5.0);
      EXPECT_LT(ms, 50.0) << "the preparing, the undoing, the merchant's part or the service's work was timed";
    }
    EXPECT_GE(state.counters["longest_event_ms"], 4.0) << "the part timed apart hid the step's longest event";
    EXPECT_GE(part.ms, 1.0);
    EXPECT_LT(part.longestEventMs, 4.0);
    EXPECT_GE(state.counters["min_ms"], 5.0);
    EXPECT_GE(state.counters["median_ms"], state.counters["min_ms"]);
    EXPECT_GE(state.counters["floor_ms"], 1.0);
    EXPECT_GT(state.counters["ratio"], 1.0);
    EXPECT_LT(state.counters["cpu_ms"], 50.0) << "the service's CPU was counted";
  }
  bench_support::NotTheProgram::remove(&service);
}

// A step without a floor is refused.
TEST(BenchTimeBesideFloor, RefusesAStepWithoutAFloor) {
  FakeState state(1);
  bench_support::timeBesideFloor(state, {.run = [] {}}, {});
  EXPECT_FALSE(state.error.empty());
  EXPECT_TRUE(state.manualMs.empty());
}

}  // namespace
