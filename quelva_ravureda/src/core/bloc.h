#pragma once
// The base of every state holder (`...Bloc`, `...Cubit`). A holder keeps one
// immutable `State`, takes `Event`s from its views and handles each in a
// coroutine; views connect to stateChanged() and render state().
//
// Order of events, as each holder declares it:
// - EventOrder::inOrder: one after another, in the order added. A handler
//   that waits holds back every later event, so a quick series of changes
//   always ends in the last one.
// - EventOrder::latestWins: a newer event supersedes the one being handled
//   (searches, list reloads). The superseded handler's token is cancelled and
//   nothing it still tries to emit reaches the state; of several events added
//   before handling began, only the last runs.
// - Per event, admit() may refuse an event when it arrives: "Save" ignores
//   presses while a save runs.
// add() never handles an event at once: handling starts in a later turn of
// the event loop, so whoever created the holder can connect to it first.
//
// A state equal to the current one is not emitted.
//
// Lifetime: close() (and the destructor) drops waiting events and cancels
// every token the holder handed out; nothing is emitted after it.
//
// The lifetime guard (one idiom for the whole application): code that
// continues after a co_await checks, before it touches its object, that the
// object still lives.
// - Inside a holder: the Run given to the handler (or guard() for the
//   holder's own work outside an event). `if (!run) co_return;` after each
//   co_await; it is false once the holder has died or closed, and once a
//   newer event superseded this one. Run::setState checks it by itself.
// - Anywhere else: `QPointer<T> self(this);` before the first co_await and
//   `if (!self) co_return;` after each. Callbacks without a coroutine take a
//   context object (`connect(..., this, ...)`, `QTimer::singleShot(0, this,
//   ...)`, QCoro::connect(task, this, ...)) so that Qt drops them with it.
// A holder whose own members can resume a handler while they are destroyed
// calls close() first in its destructor.

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <deque>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

namespace quelva {
class CancelToken;
}

namespace ravureda {

enum class EventOrder { inOrder, latestWins };

// The part of every holder that does not depend on its types: the signal,
// closing, and the tokens and guards of the handlers.
class BlocBase : public QObject {
  Q_OBJECT

 public:
  ~BlocBase() override;

  [[nodiscard]] EventOrder eventOrder() const { return order_; }
  [[nodiscard]] bool isClosed() const { return closed_; }

  // For good: waiting events are dropped, running handlers' tokens are
  // cancelled and their continuations stop at their next guard check.
  void close();

  // Whether the work it was made for may still go on; see the opening
  // comment. Copies share nothing but the holder they point to.
  class Guard {
   public:
    [[nodiscard]] explicit operator bool() const;
    // The cancel token of this work's requests: cancelled when the holder
    // closes or dies and, for an event, when a newer one supersedes it. One
    // token per event; a cancelled one when the guard no longer holds.
    [[nodiscard]] quelva::CancelToken token() const;

   protected:
    Guard(BlocBase* holder, quint64 run) : holder_(holder), run_(run) {}
    QPointer<BlocBase> holder_;
    quint64 run_;  // 0: the holder's own work, tied to no event
  };

 signals:
  // The state changed; read it with state().
  void stateChanged();

 protected:
  BlocBase(EventOrder order, QObject* parent);

  // For the typed part below.
  void scheduleHandling();
  [[nodiscard]] bool handlingScheduled() const { return scheduled_; }
  // Starts the run of one event; with latestWins it supersedes the current
  // one and cancels its token.
  [[nodiscard]] quint64 beginRun();
  void endRun(quint64 run);
  [[nodiscard]] bool runActive() const { return activeRun_ != 0; }
  virtual void handlePending() = 0;
  // "[ClassName] an event failed: ..." in the developer log.
  void logFailure(const std::exception& error) const;

 private:
  struct Tokens;

  const EventOrder order_;
  bool closed_ = false;
  bool scheduled_ = false;
  quint64 lastRun_ = 0;    // the newest run begun
  quint64 activeRun_ = 0;  // the run whose handler is still going, 0 when none
  std::unique_ptr<Tokens> tokens_;
};

template <typename State, typename Event>
class Bloc : public BlocBase {
 public:
  [[nodiscard]] const State& state() const { return state_; }

  // Queues `event` (unless closed or refused by admit()); see the opening
  // comment for when it is handled.
  void add(Event event) {
    if (isClosed() || !admit(event)) return;
    pending_.push_back(std::move(event));
    if (eventOrder() == EventOrder::inOrder) {
      // The running loop takes it.
      if (draining_) return;
      draining_ = true;
    }
    scheduleHandling();
  }

  // True while events wait or the current one is being handled.
  [[nodiscard]] bool isBusy() const { return !isClosed() && (!pending_.empty() || runActive() || handlingScheduled()); }

 protected:
  // The handling of one event, handed to its handler and good for it alone.
  class Run : public Guard {
   public:
    // Makes `next` the state when the guard still holds; drops it otherwise.
    void setState(State next) const {
      if (*this) static_cast<Bloc*>(holder_.data())->apply(std::move(next));
    }

   private:
    friend class Bloc;
    Run(Bloc* holder, quint64 run) : Guard(holder, run) {}
  };

  Bloc(State initial, EventOrder order, QObject* parent = nullptr)
      : BlocBase(order, parent), state_(std::move(initial)) {}
  ~Bloc() override { close(); }

  // Handles one event. After each co_await it checks `run` before touching
  // the holder. An exception that leaves it goes to onFailure().
  virtual QCoro::Task<void> handle(Event event, Run run) = 0;
  // Called as an event arrives; false drops it unhandled.
  virtual bool admit(const Event&) { return true; }
  // A handler that still held its guard failed; states emitted before stay.
  // It must not throw.
  virtual void onFailure(const Event&, const std::exception& error) { logFailure(error); }

  // A guard for the holder's own work outside an event (only closing and
  // death end it).
  [[nodiscard]] Run guard() { return Run(this, 0); }

 private:
  void apply(State next) {
    if (next == state_) return;
    state_ = std::move(next);
    emit stateChanged();
  }

  void handlePending() final {
    if (isClosed()) return;
    if (eventOrder() == EventOrder::inOrder) {
      drain();
      return;
    }
    if (pending_.empty()) return;
    // Never started, so superseded before they began.
    Event latest = std::move(pending_.back());
    pending_.clear();
    const Run run(this, beginRun());
    handleOne(std::move(latest), run);
  }

  QCoro::Task<void> drain() {
    QPointer<Bloc> self(this);
    while (!pending_.empty()) {
      Event event = std::move(pending_.front());
      pending_.pop_front();
      const Run run(this, beginRun());
      co_await handleOne(std::move(event), run);
      if (!self || isClosed()) co_return;
    }
    draining_ = false;
  }

  // Kept apart from the loop so that a failure is reported with its event.
  QCoro::Task<void> handleOne(Event event, Run run) {
    try {
      co_await handle(event, run);
    } catch (const std::exception& error) {
      if (run) onFailure(event, error);
    } catch (...) {
      if (run) onFailure(event, std::runtime_error("unknown failure"));
    }
    if (BlocBase* holder = run.holder_.data()) static_cast<Bloc*>(holder)->endRun(run.run_);
  }

  State state_;
  std::deque<Event> pending_;
  // inOrder: a loop is handling the queue (or is about to).
  bool draining_ = false;
};

}  // namespace ravureda
