#pragma once
// Drops the last holds on many records a part per turn of the window
// thread's event loop: the rows of a whole store and the orders they hold,
// say, which a new list replaced. Freed at once they take tens of
// milliseconds of one turn; freed on a worker they cost the window as much
// and at a moment nobody chooses, since the allocator has the window thread
// merge the blocks it allocated at its next large allocation, waiting on
// the worker meanwhile. A part per turn keeps each turn short: a merchant
// typing meets at most one part between two keystrokes. The parts go
// through the window thread's one queue of slices (turn_slices.h).

#include "timing/turn_slices.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace ravureda {

// Records dropped in one turn: about a millisecond with what they hold.
inline constexpr size_t kReleasedPerTurn = 1000;

namespace sliced_release_detail {

// Records queued and not yet dropped, on this thread.
inline size_t& pending() {
  thread_local size_t perThread = 0;
  return perThread;
}

}  // namespace sliced_release_detail

// Takes `values` and drops them from the back, `perTurn` per turn of the
// calling thread's event loop. Nothing else may reach what they hold.
template <typename T>
void releaseInSlices(std::vector<T> values, size_t perTurn = kReleasedPerTurn) {
  if (values.empty()) return;
  perTurn = std::max<size_t>(perTurn, 1);
  auto held = std::make_shared<std::vector<T>>(std::move(values));
  sliced_release_detail::pending() += held->size();
  timing::queueTurnSlice([held = std::move(held), perTurn] {
    const size_t count = std::min(perTurn, held->size());
    held->erase(held->end() - static_cast<std::ptrdiff_t>(count), held->end());
    size_t& pending = sliced_release_detail::pending();
    pending -= std::min(count, pending);
    return held->empty();
  });
}

// Records handed to releaseInSlices on this thread and not yet dropped.
[[nodiscard]] inline size_t recordsAwaitingRelease() { return sliced_release_detail::pending(); }

}  // namespace ravureda
