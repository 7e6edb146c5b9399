#pragma once
#include <chrono>
#include <functional>

namespace transmit {

// Returns a uniformly drawn integer in [lo, hi].
using RandomInt = std::function<int(int lo, int hi)>;

struct BackoffSettings {
  std::chrono::milliseconds initialDelay{1000};
  std::chrono::milliseconds maxDelay{10000};
  double multiplier = 2.0;
  // Fraction of the delay by which it may move either way.
  double jitter = 0.1;
};

// Delay before retry number `attempt` (1-based), in whole milliseconds:
// initial x multiplier^(attempt-1) kept within [initial, max], moved by a
// uniform integer jitter, the result again capped at max (so with the default
// settings about every second late retry waits exactly max).
std::chrono::milliseconds reconnectDelay(int attempt, const BackoffSettings& settings, const RandomInt& randomInt);

// A RandomInt over the process's non-cryptographic generator.
RandomInt defaultRandomInt();

}  // namespace transmit
