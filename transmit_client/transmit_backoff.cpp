#include "transmit_client/transmit_backoff.h"

#include <algorithm>

namespace transmit {

std::chrono::milliseconds reconnectDelay(int attempt, const std::function<int(int, int)>& randomInt) {
  constexpr long long base = 1000;
  constexpr long long cap = 10000;
  long long delay = base;
  for (int i = 1; i < attempt && delay < cap; ++i) delay *= 2;
  delay = std::min(delay, cap);
  const int jitterSpan = static_cast<int>(delay / 10);
  const long long jitter = randomInt(-jitterSpan, jitterSpan);
  return std::chrono::milliseconds(std::min(delay + jitter, cap));
}

}  // namespace transmit
