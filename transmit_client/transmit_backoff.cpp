/*
 * Turns an attempt number into a reconnection wait; the random source is a parameter, so a fixed
 * one makes the result repeatable.
 */
#include "transmit_client/transmit_backoff.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace transmit {

std::chrono::milliseconds reconnectDelay(int attempt, const BackoffSettings& settings, const RandomInt& randomInt) {
  const double initial = static_cast<double>(settings.initialDelay.count());
  const double cap = static_cast<double>(settings.maxDelay.count());
  const double factor = std::round(std::pow(settings.multiplier, std::max(attempt, 1) - 1));
  // std::clamp needs ordered bounds, so the upper one is raised to the initial delay when the cap
  // is lower.
  const double base = std::clamp(initial * factor, initial, std::max(initial, cap));
  const long long baseMs = std::llround(base);
  const int jitter = static_cast<int>(std::llround(base * settings.jitter));
  // Drawn from 0 and shifted down by jitter below: attempt 3 with the defaults gives 4000 ms,
  // jitter 400, so 3600 to 4400.
  const long long r = jitter > 0 ? randomInt(0, 2 * jitter) : 0;
  const long long delay = std::clamp<long long>(baseMs + r - jitter, 0, settings.maxDelay.count());
  return std::chrono::milliseconds(delay);
}

RandomInt defaultRandomInt() {
  // bounded() excludes its upper end, hence hi + 1.
  return [](int lo, int hi) { return static_cast<int>(QRandomGenerator::global()->bounded(lo, hi + 1)); };
}

}  // namespace transmit
