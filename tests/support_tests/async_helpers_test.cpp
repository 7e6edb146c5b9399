/*
 * Drives coroutines that finish, throw or outlast their bound through runTask, and checks that
 * waitForSignal reports an emission or its absence.
 */
#include "tests/support/async_helpers.h"

#include <QCoro/QCoroTimer>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace std::chrono_literals;
using test_support::runTask;

namespace {
QCoro::Task<int> answerLater() {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(20ms);
  co_await timer;
  co_return 42;
}

QCoro::Task<void> failLater() {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(5ms);
  co_await timer;
  throw std::runtime_error("boom");
}

// Would finish after 10 s, far past the 50 ms bound its test passes, so the wait gives up first.
QCoro::Task<void> never() {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(10s);
  co_await timer;
}
}  // namespace

TEST(AsyncHelpers, RunTaskReturnsResultsAndRethrows) {
  EXPECT_EQ(runTask(answerLater()), 42);
  EXPECT_THROW(runTask(failLater()), std::runtime_error);
}

TEST(AsyncHelpers, RunTaskGivesUpAfterItsBound) {
  EXPECT_THROW(runTask(never(), 50ms), test_support::TaskTimeout);
}

TEST(AsyncHelpers, WaitForSignalSeesAnEmission) {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(10ms);
  EXPECT_TRUE(test_support::waitForSignal(&timer, &QTimer::timeout, 1s));
  // The single-shot timer has already fired and stays stopped, so these 30 ms pass without a
  // second timeout.
  EXPECT_FALSE(test_support::waitForSignal(&timer, &QTimer::timeout, 30ms));
}
