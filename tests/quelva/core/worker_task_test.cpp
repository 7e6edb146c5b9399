/*
 * Runs functions through quelva::onWorker and checks that the result, or the exception, reaches
 * the coroutine that awaits it. Each test wraps the co_await in a coroutine lambda, which runTask
 * drives to its end.
 */
#include "quelva/core/format_error.h"
#include "quelva/core/worker_task.h"
#include "tests/support/async_helpers.h"

#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using test_support::runTask;

// The awaiting coroutine gets back on its own thread what the worker made
// there, moved, not copied; meanwhile its thread's loop keeps turning.
TEST(WorkerTaskTest, TheResultComesBackToTheAwaitingThreadFromAnother) {
  QThread* const caller = QThread::currentThread();
  // The closure needs a name because the coroutine reads the captured caller through it after
  // resuming, so it must outlive the task.
  const auto task = [caller]() -> QCoro::Task<std::pair<bool, bool>> {
    // A unique_ptr cannot be copied, so this compiles only while onWorker moves the result along
    // its way.
    const std::function<std::unique_ptr<QThread*>()> make = [] { return std::make_unique<QThread*>(QThread::currentThread()); };
    auto made = co_await quelva::onWorker(make);
    co_return std::pair{*made != caller, QThread::currentThread() == caller};
  };
  const auto [workedElsewhere, backHome] = runTask(task());
  EXPECT_TRUE(workedElsewhere);
  EXPECT_TRUE(backHome);
}

TEST(WorkerTaskTest, WhatTheWorkThrowsIsThrownToTheAwaitingCoroutine) {
  const auto task = []() -> QCoro::Task<int> {
    const std::function<int()> fail = []() -> int { throw quelva::FormatException(QStringLiteral("bad list")); };
    co_return co_await quelva::onWorker(fail);
  };
  try {
    runTask(task());
    ADD_FAILURE() << "nothing thrown";
  } catch (const quelva::FormatException& error) {
    EXPECT_EQ(error.message(), QStringLiteral("bad list"));
  }
}

}  // namespace
