/*
 * Steps a test clock through the badge's pulse: scale and glow rise together for 1.5 s, then the
 * scale returns to its start.
 */
#include "quelva_ravureda/src/orders/list/views/competition_badge.h"

#include "timing/test_clock.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

TEST(CompetitionBadgeTest, PulsesBetweenItsEndsEveryOneAndAHalfSecondsWhileShown) {
  timing::TestClock clock;
  CompetitionBadge badge;
  badge.resize(400, 90);
  badge.show();
  EXPECT_DOUBLE_EQ(badge.pulse(), 1.0);
  EXPECT_DOUBLE_EQ(badge.glow(), 0.3);
  clock.advance(std::chrono::milliseconds(1500));
  EXPECT_NEAR(badge.pulse(), 1.15, 1e-9);
  EXPECT_NEAR(badge.glow(), 0.8, 1e-9);
  clock.advance(std::chrono::milliseconds(1500));
  EXPECT_NEAR(badge.pulse(), 1.0, 1e-9) << "and back";
  // Halfway through the next rise, only the bounds are checked, so the easing curve may change
  // freely.
  clock.advance(std::chrono::milliseconds(750));
  EXPECT_GT(badge.pulse(), 1.0);
  EXPECT_LT(badge.pulse(), 1.15);
}

}  // namespace
}  // namespace ravureda
