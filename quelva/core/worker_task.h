#pragma once
// Work handed to a worker of the global thread pool, its result (or the
// exception it threw) given back to the coroutine that awaits it, on that
// coroutine's own thread. The work gets its inputs by value and touches
// nothing the awaiting thread uses meanwhile: it reads bytes into records,
// say, and the records come back whole.

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace quelva {

template <typename T, typename Work>
QCoro::Task<T> onWorker(Work work) {
  struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
  };
  auto outcome = std::make_shared<Outcome>();
  auto promise = std::make_shared<QPromise<void>>();
  auto task = std::make_shared<std::optional<Work>>(std::move(work));
  QFuture<void> done = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, outcome, task] {
    try {
      outcome->value.emplace((**task)());
    } catch (...) {
      outcome->error = std::current_exception();
    }
    // What the work holds goes with the worker, not with the awaiting
    // thread's next turn.
    task->reset();
    promise->finish();
  });
  co_await done;
  if (outcome->error) std::rethrow_exception(outcome->error);
  co_return std::move(*outcome->value);
}

}  // namespace quelva
