#pragma once
// Helpers that let a test drive the real Qt event loop: run a coroutine to its
// end, or wait for a signal, each with a time bound so a hung test fails
// instead of blocking the suite.

#include <QCoro/QCoroTask>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace test_support {

using namespace std::chrono_literals;

struct TaskTimeout : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace detail {
template <typename T>
struct TaskOutcome {
  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
  std::exception_ptr error;
  bool done = false;
  QEventLoop* loop = nullptr;
};

template <typename T>
QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
      outcome->value.emplace(true);
    } else {
      outcome->value.emplace(co_await std::move(task));
    }
  } catch (...) {
    outcome->error = std::current_exception();
  }
  outcome->done = true;
  if (outcome->loop) outcome->loop->quit();
}
}  // namespace detail

// Runs `task` on the Qt event loop until it finishes and returns its result or
// rethrows its exception. Throws TaskTimeout when it is still running after
// `bound`.
template <typename T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds bound = 30s) {
  auto outcome = std::make_shared<detail::TaskOutcome<T>>();
  auto driver = detail::drive<T>(std::move(task), outcome);
  if (!outcome->done) {
    QEventLoop loop;
    outcome->loop = &loop;
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    loop.exec();
    outcome->loop = nullptr;
  }
  if (!outcome->done) throw TaskTimeout("task still running after the time bound");
  if (outcome->error) std::rethrow_exception(outcome->error);
  if constexpr (!std::is_void_v<T>) return std::move(*outcome->value);
}

// A task under way, driven on the event loop while the test works the
// screen it opened (a picker, a dialog); read it once done() holds.
template <typename T>
class PendingTask {
 public:
  explicit PendingTask(QCoro::Task<T> task)
      : outcome_(std::make_shared<detail::TaskOutcome<T>>()), driver_(detail::drive<T>(std::move(task), outcome_)) {}
  [[nodiscard]] bool done() const { return outcome_->done; }
  [[nodiscard]] const auto& value() const { return *outcome_->value; }
  [[nodiscard]] std::exception_ptr error() const { return outcome_->error; }

 private:
  std::shared_ptr<detail::TaskOutcome<T>> outcome_;
  QCoro::Task<void> driver_;
};

// Spins the event loop until `predicate` holds or `bound` passes; returns the
// predicate's last value. The default bound is generous on purpose: it costs
// nothing when the condition comes, and a loaded two-core machine can take
// seconds for a step that takes milliseconds here. A test that expects the
// condition not to come passes a short bound of its own.
// Objects given to deleteLater() go at each turn, as in Qt's own wait: one
// deleted from inside an event the test sent itself (a press, a key) would
// otherwise stay until the test runs the events at its own level, standing
// where the program has long removed it.
template <typename Predicate>
bool waitUntil(Predicate predicate, std::chrono::milliseconds bound = 20s) {
  QElapsedTimer clock;
  clock.start();
  while (!predicate()) {
    if (clock.elapsed() > bound.count()) return predicate();
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

// Waits until `sender` emits `signal`; true when it did within `bound`.
template <typename Sender, typename Signal>
bool waitForSignal(Sender* sender, Signal signal, std::chrono::milliseconds bound = 20s) {
  bool fired = false;
  QEventLoop loop;
  auto connection = QObject::connect(sender, signal, &loop, [&] {
    fired = true;
    loop.quit();
  });
  QTimer::singleShot(bound, &loop, &QEventLoop::quit);
  loop.exec();
  QObject::disconnect(connection);
  return fired;
}

// Runs what the event loop has to do now, and what that posts in turn, a few
// rounds deep, without waiting for time to pass: before checking that an
// event led to nothing (work that waits for the clock or for a reply is not
// run by this; move the test clock or wait for the reply).
inline void drainEvents(int rounds = 10) {
  for (int round = 0; round < rounds; ++round) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace test_support
