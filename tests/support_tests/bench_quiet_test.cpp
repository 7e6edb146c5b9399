#include "bench/bench_quiet.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <semaphore>

namespace {

using bench_support::asOneEvent;
using bench_support::LongestEvent;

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

}  // namespace
