#include "quelva_ravureda/src/core/frame_pace.h"

#include "timing/test_clock.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

struct FramePaceTest : ::testing::Test {
  FramePace::FramesOnProcessClock frames;
  timing::TestClock clock;
  QObject context;
  int shown = 0;
  // What a showing's work takes of the clock (a write over the rows).
  timing::Duration cost{0};
  std::function<void()> costlyShowing() {
    return [this] {
      ++shown;
      clock.advance(cost);
    };
  }
};

// A pace spaced by cost waits kCostShare times what a showing took, never
// less than kCostlySpacing; one spaced by frames shows a frame later however
// costly its showing (the rows' effects play at the display's rate).
TEST_F(FramePaceTest, ACostlyShowingIsSpacedByItsCostOnlyWhereAsked) {
  struct Case {
    FramePace::Spacing spacing;
    timing::Duration showingCost;
    timing::Duration expected;
  };
  const Case cases[] = {
      {FramePace::Spacing::byCost, 0ms, FramePace::kCostlySpacing},
      {FramePace::Spacing::byCost, 10ms, 10ms * FramePace::kCostShare},
      {FramePace::Spacing::aFrame, 10ms, FramePace::kFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "a showing of "
                                    << std::chrono::duration_cast<std::chrono::milliseconds>(c.showingCost).count()
                                    << " ms, spaced by cost: " << (c.spacing == FramePace::Spacing::byCost));
    shown = 0;
    cost = c.showingCost;
    FramePace pace(&context, costlyShowing(), FramePace::Start::atOnce, c.spacing);
    pace.now();
    QCoreApplication::sendPostedEvents();
    // Measured from the showing's start.
    clock.advance(c.expected - c.showingCost - 1ms);
    pace.request();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(pace.pending());
    clock.advance(1ms);
    EXPECT_EQ(shown, 2);
    QCoreApplication::sendPostedEvents();
  }
}

// A pace that starts at the next turn never shows inside request(): the
// step that asked finishes first.
TEST_F(FramePaceTest, ANextTurnPaceShowsAfterTheStepThatAsked) {
  FramePace pace(&context, [this] { ++shown; }, FramePace::Start::nextTurn);
  pace.request();
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(pace.pending());
  pace.request();
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(pace.pending());
}

}  // namespace
}  // namespace ravureda
