#include "quelva_ravureda/src/core/sliced_release.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ravureda {
namespace {

struct Held {
  std::vector<std::weak_ptr<int>> seen;
  std::vector<std::shared_ptr<int>> values;
};

Held heldRecords(int count) {
  Held held;
  for (int i = 0; i < count; ++i) {
    held.values.push_back(std::make_shared<int>(i));
    held.seen.push_back(held.values.back());
  }
  return held;
}

// How many of `seen` are still held, and whether those are its first ones.
std::pair<size_t, bool> stillHeld(const std::vector<std::weak_ptr<int>>& seen) {
  size_t alive = 0;
  while (alive < seen.size() && !seen[alive].expired()) ++alive;
  bool firstOnly = true;
  for (size_t i = alive; i < seen.size(); ++i) firstOnly = firstOnly && seen[i].expired();
  return {alive, firstOnly};
}

// What was handed over stays whole until its turn and goes from the back,
// a part per turn of the loop, never more; a list handed over while another
// is still going goes after it.
TEST(SlicedReleaseTest, RecordsGoAPartPerTurnAndStayWholeUntilThen) {
  Held first = heldRecords(2500);
  Held second = heldRecords(700);
  releaseInSlices(std::move(first.values), 1000);
  EXPECT_EQ(recordsAwaitingRelease(), 2500u);
  EXPECT_EQ(stillHeld(first.seen).first, 2500u);

  size_t was = 2500;
  int turns = 0;
  bool secondQueued = false;
  while (recordsAwaitingRelease() > 0 && turns < 100) {
    QCoreApplication::processEvents();
    ++turns;
    const auto [alive, firstOnly] = stillHeld(first.seen);
    EXPECT_TRUE(firstOnly) << "turn " << turns;
    EXPECT_LE(was - alive, 1000u) << "turn " << turns;
    was = alive;
    if (!secondQueued && alive > 0 && alive < 2500) {
      releaseInSlices(std::move(second.values), 1000);
      secondQueued = true;
    }
    if (secondQueued && alive > 0) {
      EXPECT_EQ(stillHeld(second.seen).first, 700u) << "turn " << turns;
    }
  }
  EXPECT_TRUE(secondQueued);
  EXPECT_EQ(recordsAwaitingRelease(), 0u);
  EXPECT_EQ(stillHeld(first.seen).first, 0u);
  EXPECT_EQ(stillHeld(second.seen).first, 0u);
  EXPECT_GE(turns, 4);
}

}  // namespace
}  // namespace ravureda
