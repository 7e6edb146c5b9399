#include "transmit_client/transmit_backoff.h"

#include <gtest/gtest.h>

#include <random>

using transmit::reconnectDelay;

TEST(TransmitBackoff, DelaysStayWithinTheirBounds) {
  std::mt19937 rng(7);
  auto randomInt = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  struct Row { int attempt; long long lo; long long hi; };
  for (const Row& row : {Row{1, 900, 1100}, Row{4, 7200, 8800}, Row{5, 9000, 10000}, Row{20, 9000, 10000}}) {
    for (int i = 0; i < 200; ++i) {
      const auto d = reconnectDelay(row.attempt, randomInt).count();
      EXPECT_GE(d, row.lo) << "attempt " << row.attempt;
      EXPECT_LE(d, row.hi) << "attempt " << row.attempt;
    }
  }
}

TEST(TransmitBackoff, JitterExtremesAreCapped) {
  EXPECT_EQ(reconnectDelay(1, [](int lo, int) { return lo; }).count(), 900);
  EXPECT_EQ(reconnectDelay(1, [](int, int hi) { return hi; }).count(), 1100);
  EXPECT_EQ(reconnectDelay(9, [](int, int hi) { return hi; }).count(), 10000);
}
