#pragma once
// Drops the last holds on many records a part per turn of the window
// thread's event loop: the rows of a whole store and the orders they hold,
// say, which a new list replaced. Freed at once they take tens of
// milliseconds of one turn; freed on a worker they cost the window as much
// and at a moment nobody chooses, since the allocator has the window thread
// merge the blocks it allocated at its next large allocation, waiting on
// the worker meanwhile. A part per turn keeps each turn short: a merchant
// typing meets at most one part between two keystrokes.

#include <QAbstractEventDispatcher>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ravureda {

// Records dropped in one turn: about a millisecond with what they hold.
inline constexpr size_t kReleasedPerTurn = 1000;

namespace sliced_release_detail {

struct Releases {
  std::deque<std::function<bool()>> slices;
  // Records queued and not yet dropped.
  size_t pending = 0;
  bool scheduled = false;
};

inline Releases& releases() {
  thread_local Releases perThread;
  return perThread;
}

inline void schedule();

inline void runSlice() {
  Releases& queued = releases();
  queued.scheduled = false;
  if (queued.slices.empty()) return;
  // Taken out while it runs: what it drops may queue more.
  std::function<bool()> slice = std::move(queued.slices.front());
  queued.slices.pop_front();
  if (!slice()) queued.slices.push_front(std::move(slice));
  if (!queued.slices.empty()) schedule();
}

// One slice per turn: a posted call, which the loop takes after the input
// and the other events that came meanwhile.
inline void schedule() {
  Releases& queued = releases();
  if (queued.scheduled) return;
  queued.scheduled = true;
  QTimer::singleShot(0, QAbstractEventDispatcher::instance(), &runSlice);
}

// Calls `slice` once per turn of the calling thread's event loop, after
// the slices queued before it, until it returns true (nothing left); at
// once, until then, where the thread has no event loop.
inline void queue(std::function<bool()> slice) {
  if (!QAbstractEventDispatcher::instance()) {
    while (!slice()) {
    }
    return;
  }
  releases().slices.push_back(std::move(slice));
  schedule();
}

}  // namespace sliced_release_detail

// Takes `values` and drops them from the back, `perTurn` per turn of the
// calling thread's event loop. Nothing else may reach what they hold.
template <typename T>
void releaseInSlices(std::vector<T> values, size_t perTurn = kReleasedPerTurn) {
  if (values.empty()) return;
  perTurn = std::max<size_t>(perTurn, 1);
  auto held = std::make_shared<std::vector<T>>(std::move(values));
  sliced_release_detail::releases().pending += held->size();
  sliced_release_detail::queue([held = std::move(held), perTurn] {
    const size_t count = std::min(perTurn, held->size());
    held->erase(held->end() - static_cast<std::ptrdiff_t>(count), held->end());
    sliced_release_detail::Releases& queued = sliced_release_detail::releases();
    queued.pending -= std::min(count, queued.pending);
    return held->empty();
  });
}

// Records handed to releaseInSlices on this thread and not yet dropped.
[[nodiscard]] inline size_t recordsAwaitingRelease() { return sliced_release_detail::releases().pending; }

}  // namespace ravureda
