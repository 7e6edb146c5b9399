#include "quelva_ravureda/src/core/first_paint_watch.h"

#include "tests/support/async_helpers.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

// A leaf that counts its paints.
class CountedLeaf final : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

// The window may paint newly shown widgets over more than one frame: the
// state counts once it held at a frame after which every widget on the
// screen has painted all of itself.
TEST(FirstPaintWatchTest, StateCountsOnceEveryWidgetOnTheScreenHasPainted) {
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  auto* left = new CountedLeaf;
  auto* right = new CountedLeaf;
  row->addWidget(left);
  row->addWidget(right);
  window.resize(400, 200);
  bool shown = true;
  int calls = 0;
  FirstPaintWatch::afterFirstPaintWhere(&window, [&] { return shown; }, [&] { ++calls; });
  const auto settle = [] {
    // The check that follows a frame.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  };
  const auto paintAndSettle = [&](CountedLeaf* leaf) {
    const int before = leaf->paints;
    leaf->update();
    EXPECT_TRUE(test_support::waitUntil([&] { return leaf->paints > before; }));
    settle();
  };
  // Not painted yet, though on the screen.
  right->setUpdatesEnabled(false);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_TRUE(test_support::waitUntil([&] { return left->paints > 0; }));
  settle();
  paintAndSettle(left);
  EXPECT_EQ(right->paints, 0);
  EXPECT_EQ(calls, 0);

  // Painted whole while the state does not hold.
  shown = false;
  right->setUpdatesEnabled(true);
  ASSERT_TRUE(test_support::waitUntil([&] { return right->paints > 0; }));
  settle();
  EXPECT_EQ(calls, 0);

  // The next frame in the state is the one.
  shown = true;
  paintAndSettle(left);
  EXPECT_EQ(calls, 1);
  paintAndSettle(right);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace ravureda
