#include "bench/bench_quiet.h"

#include <QElapsedTimer>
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

}  // namespace
