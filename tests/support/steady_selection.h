#pragma once
// Whether a list stays where it is when its first selection starts and when
// its last one ends: the selection bar stands in the filter row's place, so a
// press aimed at the list lands where it was aimed.

#include "tests/support/async_helpers.h"

#include <QPoint>
#include <functional>
#include <gtest/gtest.h>

namespace test_support {

struct SteadySelection {
  // Where the list's top-left corner stands on the window.
  std::function<QPoint()> listTop;
  // A press on the window at the first row's box.
  std::function<void()> pressFirstBox;
  // Whether records are selected and the selection bar shows.
  std::function<bool()> selecting;
};

// Ticks the first row and unticks it, each by a press at its box, and expects
// the list in the same place while the selection bar shows and once the
// filter row is back.
inline void expectSelectionMovesNothing(const SteadySelection& screen) {
  drainEvents();
  const QPoint before = screen.listTop();
  screen.pressFirstBox();
  ASSERT_TRUE(waitUntil([&] { return screen.selecting(); }));
  drainEvents();
  EXPECT_EQ(screen.listTop(), before) << "while the selection bar shows";
  screen.pressFirstBox();
  ASSERT_TRUE(waitUntil([&] { return !screen.selecting(); }));
  drainEvents();
  EXPECT_EQ(screen.listTop(), before) << "once the filter row is back";
}

}  // namespace test_support
