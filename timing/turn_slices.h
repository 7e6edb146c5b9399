#pragma once
// Long work on the window thread done a slice per turn of its event loop,
// so that no single event holds the window: dropping the records a new list
// replaced, building the requests of a thousand selected orders, emitting
// the messages of a burst that came in one chunk of an event stream
// (transmit_client/event_source_io.h), telling the screens the state of a
// burst's turn. It sits with the clock, below the realtime client and the
// application, so that both take their turns in the one queue.
//
// Rule: every slice of such work goes through this one queue. A slice runs
// once per turn, after the slices queued before it and after the input and
// other events that came meanwhile; work that measures itself keeps a slice
// within kTurnSlice of real time (SliceBudget), whatever clock the
// program's logic runs on, so that a frame is left for drawing. Where the
// thread has no event loop the work runs at once.
//
// currentTurn() numbers the turns, for what is worth asking the system once
// a turn and not once a record (the local time zone, read from a file).

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <deque>
#include <functional>
#include <utility>

namespace timing {

// A slice's share of a 16 ms frame: the rest is left for the input and the
// drawing of the same frame.
inline constexpr std::chrono::milliseconds kTurnSlice{8};

namespace turn_slices_detail {

struct Queue {
  std::deque<std::function<bool()>> slices;
  bool scheduled = false;
};

inline Queue& queue() {
  thread_local Queue perThread;
  return perThread;
}

inline void schedule();

inline void runSlice() {
  Queue& queued = queue();
  queued.scheduled = false;
  if (queued.slices.empty()) return;
  // Taken out while it runs: it may queue more.
  std::function<bool()> slice = std::move(queued.slices.front());
  queued.slices.pop_front();
  if (!slice()) queued.slices.push_front(std::move(slice));
  if (!queued.slices.empty()) schedule();
}

// One slice per turn: a posted call, which the loop takes after the input
// and the other events that came meanwhile.
inline void schedule() {
  Queue& queued = queue();
  if (queued.scheduled) return;
  queued.scheduled = true;
  QTimer::singleShot(0, QAbstractEventDispatcher::instance(), &runSlice);
}

}  // namespace turn_slices_detail

// Calls `slice` once per turn of the calling thread's event loop, after the
// slices queued before it, until it returns true (nothing left); at once,
// until then, where the thread has no event loop.
inline void queueTurnSlice(std::function<bool()> slice) {
  if (!QAbstractEventDispatcher::instance()) {
    while (!slice()) {
    }
    return;
  }
  turn_slices_detail::queue().slices.push_back(std::move(slice));
  turn_slices_detail::schedule();
}

// The number of the calling thread's turn of its event loop: the same until
// the loop has taken the calls posted before it was read, then the next.
// Where the thread has no event loop each read is a turn of its own.
[[nodiscard]] inline quint64 currentTurn() {
  struct Turn {
    quint64 serial = 0;
    bool ending = false;
  };
  thread_local Turn turn;
  QAbstractEventDispatcher* const loop = QAbstractEventDispatcher::instance();
  if (!loop) return ++turn.serial;
  if (!turn.ending) {
    turn.ending = true;
    ++turn.serial;
    QTimer::singleShot(0, loop, [] { turn.ending = false; });
  }
  return turn.serial;
}

// co_await nextTurn(): the coroutine goes on at its slice's place in the
// queue, a later turn of the loop. Whoever owns what it works on may go
// meanwhile: the coroutine checks it when it resumes.
struct NextTurn {
  [[nodiscard]] bool await_ready() const noexcept { return !QAbstractEventDispatcher::instance(); }
  void await_suspend(std::coroutine_handle<> resume) const {
    queueTurnSlice([resume] {
      resume.resume();
      return true;
    });
  }
  void await_resume() const noexcept {}
};
[[nodiscard]] inline NextTurn nextTurn() { return {}; }

// The real time a slice has spent; spent() once it is kTurnSlice.
class SliceBudget {
 public:
  SliceBudget() { started_.start(); }
  [[nodiscard]] bool spent() const { return started_.elapsed() >= kTurnSlice.count(); }
  void restart() { started_.restart(); }

 private:
  QElapsedTimer started_;
};

}  // namespace timing
