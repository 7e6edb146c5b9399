#pragma once
// A calculation asked for again and again as its inputs change (an order's
// prices while the merchant edits it): automatic runs wait `delay` after the
// last trigger, on the injected clock, so a burst of changes sends one
// request; a run on demand starts at once. Every run is numbered when it
// starts and its result is applied only when it is newer than the last one
// applied, so a slow old reply never replaces the figures of a newer one.
//
// Only one automatic run goes at a time: a timer that fires while one runs
// is remembered, and the run triggers once more when it ends, so the result
// never stays behind the last change. A run on demand neither waits for nor
// blocks the automatic one.
//
// The owner keeps the object as a member and passes itself as `context`:
// nothing is called once the context has gone, even when a reply arrives
// later.

#include "timing/clock.h"

#include <QObject>
#include <QPointer>

#include <qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <utility>

namespace ravureda {

template <typename Result>
class LatestCalculation final {
 public:
  struct Steps {
    // Starts one calculation of the current inputs.
    std::function<QCoro::Task<Result>()> request;
    // Takes a result in; only called for a result newer than the last.
    std::function<void(const Result&)> apply;
    // Whether a trigger may schedule a run now; always when unset.
    std::function<bool()> ready;
    // A failed automatic run (a run on demand passes its failure on).
    std::function<void(std::exception_ptr)> automaticFailed;
    // After every automatic run, applied, dropped or failed.
    std::function<void()> automaticEnded;
  };

  LatestCalculation(QObject* context, std::chrono::milliseconds delay, Steps steps)
      : context_(context), delay_(delay), steps_(std::move(steps)) {}
  ~LatestCalculation() { timer_.cancel(); }
  LatestCalculation(const LatestCalculation&) = delete;
  LatestCalculation& operator=(const LatestCalculation&) = delete;

  // Replaces a pending automatic run with one `delay` from now; when the
  // inputs are not ready, only cancels the pending one.
  void trigger() {
    timer_.cancel();
    if (steps_.ready && !steps_.ready()) return;
    timer_ = timing::clock().singleShot(delay_, context_, [this] { runAutomatic(); });
  }
  void cancel() { timer_.cancel(); }

  [[nodiscard]] bool isPending() const { return timer_.isActive(); }
  // An automatic run is waiting for its reply.
  [[nodiscard]] bool isRunning() const { return running_; }

  // Calculates now; applies the result when it is the newest and returns it
  // either way. Failures pass to the caller.
  QCoro::Task<Result> runNow() {
    const QPointer<QObject> context(context_);
    const quint64 number = ++started_;
    Result result = co_await steps_.request();
    if (context && number > applied_) {
      applied_ = number;
      steps_.apply(result);
    }
    co_return result;
  }

 private:
  QCoro::Task<void> runAutomatic() {
    if (running_) {
      again_ = true;
      co_return;
    }
    const QPointer<QObject> context(context_);
    running_ = true;
    std::exception_ptr failure;
    try {
      co_await runNow();
    } catch (...) {
      failure = std::current_exception();
    }
    if (!context) co_return;
    running_ = false;
    if (failure && steps_.automaticFailed) steps_.automaticFailed(failure);
    if (steps_.automaticEnded) steps_.automaticEnded();
    if (again_) {
      again_ = false;
      trigger();
    }
  }

  QObject* context_;
  std::chrono::milliseconds delay_;
  Steps steps_;
  timing::Timer timer_;
  bool running_ = false;
  bool again_ = false;
  quint64 started_ = 0;
  quint64 applied_ = 0;
};

}  // namespace ravureda
