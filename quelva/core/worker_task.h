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
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace quelva {

namespace worker_task_detail {

// What the worker leaves for the awaiting coroutine: its result or what it
// threw. A type of its own: a coroutine's frame holds it.
template <typename T>
struct WorkerOutcome {
  std::optional<T> value;
  std::exception_ptr error;
};

}  // namespace worker_task_detail

template <typename T>
QCoro::Task<T> onWorker(std::function<T()> work) {
  auto outcome = std::make_shared<worker_task_detail::WorkerOutcome<T>>();
  auto promise = std::make_shared<QPromise<void>>();
  auto task = std::make_shared<std::function<T()>>(std::move(work));
  QFuture<void> done = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, outcome, task] {
    try {
      outcome->value.emplace((*task)());
    } catch (...) {
      outcome->error = std::current_exception();
    }
    // What the work holds goes with the worker, not with the awaiting
    // thread's next turn.
    *task = nullptr;
    promise->finish();
  });
  co_await done;
  if (outcome->error) std::rethrow_exception(outcome->error);
  co_return std::move(*outcome->value);
}

}  // namespace quelva
