#include "quelva/core/format_error.h"
#include "quelva/core/worker_task.h"
#include "tests/support/async_helpers.h"

#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

using test_support::runTask;

// The awaiting coroutine gets back on its own thread what the worker made
// there, moved, not copied; meanwhile its thread's loop keeps turning.
TEST(WorkerTaskTest, TheResultComesBackToTheAwaitingThreadFromAnother) {
  QThread* const caller = QThread::currentThread();
  const auto task = [caller]() -> QCoro::Task<std::pair<bool, bool>> {
    auto made = co_await quelva::onWorker<std::unique_ptr<QThread*>>(
        [] { return std::make_unique<QThread*>(QThread::currentThread()); });
    co_return std::pair{*made != caller, QThread::currentThread() == caller};
  };
  const auto [workedElsewhere, backHome] = runTask(task());
  EXPECT_TRUE(workedElsewhere);
  EXPECT_TRUE(backHome);
}

TEST(WorkerTaskTest, WhatTheWorkThrowsIsThrownToTheAwaitingCoroutine) {
  const auto task = []() -> QCoro::Task<int> {
    co_return co_await quelva::onWorker<int>([]() -> int { throw quelva::FormatException(QStringLiteral("bad list")); });
  };
  try {
    runTask(task());
    ADD_FAILURE() << "nothing thrown";
  } catch (const quelva::FormatException& error) {
    EXPECT_EQ(error.message(), QStringLiteral("bad list"));
  }
}

}  // namespace
