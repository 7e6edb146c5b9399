/*
 * Checks the wait before a reconnection attempt, first with seeded random draws against a range
 * for each attempt, then with draws pinned to either end, where the result is exact.
 */
#include "transmit_client/transmit_backoff.h"

#include <gtest/gtest.h>

#include <random>

using transmit::BackoffSettings;
using transmit::reconnectDelay;

// Attempt 3 has a base of 1000 x 2 x 2 = 4000 ms, so 10 % either way gives 3600 to 4400. From
// attempt 5 the upper bound is the 10000 cap.
TEST(TransmitBackoff, DelaysStayWithinTheirBounds) {
  // A fixed seed repeats the same draws in each run.
  std::mt19937 rng(7);
  auto randomInt = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  struct Row { int attempt; long long lo; long long hi; };
  for (const Row& row : {Row{1, 900, 1100}, Row{2, 1800, 2200}, Row{3, 3600, 4400}, Row{4, 7200, 8800},
                         Row{5, 9000, 10000}, Row{20, 9000, 10000}}) {
    for (int i = 0; i < 200; ++i) {
      const auto d = reconnectDelay(row.attempt, BackoffSettings{}, randomInt).count();
      EXPECT_GE(d, row.lo) << "attempt " << row.attempt;
      EXPECT_LE(d, row.hi) << "attempt " << row.attempt;
    }
  }
}

TEST(TransmitBackoff, JitterExtremesAndCaps) {
  const BackoffSettings settings;
  auto lowest = [](int lo, int) { return lo; };
  auto highest = [](int, int hi) { return hi; };
  EXPECT_EQ(reconnectDelay(1, settings, lowest).count(), 900);
  EXPECT_EQ(reconnectDelay(1, settings, highest).count(), 1100);
  // Later retries hit the upper cap whenever the jitter points up.
  EXPECT_EQ(reconnectDelay(9, settings, highest).count(), 10000);
  // The base is capped before the jitter comes off: 10000 - 1000 = 9000.
  EXPECT_EQ(reconnectDelay(9, settings, lowest).count(), 9000);
  // A very late retry must not overflow the power.
  EXPECT_EQ(reconnectDelay(400, settings, lowest).count(), 9000);
  // The draw is asked for 0 .. 2 x jitter.
  int seenLo = -1, seenHi = -1;
  // Attempt 4 has a base of 8000 and a jitter of 800, so the draw spans 0 to 1600.
  reconnectDelay(4, settings, [&](int lo, int hi) { seenLo = lo; seenHi = hi; return lo; });
  EXPECT_EQ(seenLo, 0);
  EXPECT_EQ(seenHi, 1600);
}
