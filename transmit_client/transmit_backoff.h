#pragma once
#include <chrono>
#include <functional>

namespace transmit {

// Delay before reconnect attempt `attempt` (1-based): 1 s doubling per attempt,
// capped at 10 s, then a uniform integer jitter of +/-10 % of that delay, the
// result capped at 10 s again. `randomInt(lo, hi)` returns an integer in
// [lo, hi]; tests pass a fixed one.
std::chrono::milliseconds reconnectDelay(int attempt, const std::function<int(int, int)>& randomInt);

}  // namespace transmit
