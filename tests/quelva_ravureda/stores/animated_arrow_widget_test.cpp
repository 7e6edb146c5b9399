#include "quelva_ravureda/src/stores/views/animated_arrow_widget.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ravureda {
namespace {

TEST(AnimatedArrow, CirclesAtOneAndAHalfTheShorterSide) {
  // 200 x 100: radius 150 with a vertical wave of 18.
  const QPointF start = AnimatedArrowWidget::arrowPosition(0, QSizeF(200, 100));
  EXPECT_NEAR(start.x(), 150, 1e-9);
  EXPECT_NEAR(start.y(), 18 * std::sin(M_PI / 4), 1e-9);
  const QPointF quarter = AnimatedArrowWidget::arrowPosition(0.25, QSizeF(200, 100));
  EXPECT_NEAR(quarter.x(), 0, 1e-9);
  EXPECT_NEAR(quarter.y(), 150 + 18 * std::sin(3 * M_PI / 2 + M_PI / 4), 1e-9);
  // Before the element is laid out the path uses 100.
  EXPECT_NEAR(AnimatedArrowWidget::arrowPosition(0, QSizeF()).x(), 150, 1e-9);
}

TEST(AnimatedArrow, KeepsTheLastFiftyPositions) {
  AnimatedArrowWidget arrow(new QWidget);
  for (int tick = 0; tick < 80; ++tick) arrow.updatePosition(tick / 300.0);
  ASSERT_EQ(arrow.positions().size(), 50u);
  EXPECT_EQ(arrow.positions().back(), arrow.currentPosition());
  EXPECT_EQ(arrow.positions().front(), AnimatedArrowWidget::arrowPosition(30 / 300.0, arrow.childSize()));
}

}  // namespace
}  // namespace ravureda
