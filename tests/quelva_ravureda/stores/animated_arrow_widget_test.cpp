#include "quelva_ravureda/src/stores/views/animated_arrow_widget.h"

#include "timing/test_clock.h"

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

// The element grows and shrinks by 10 % about its centre twice per 5 s, on the
// clock's time (ticks every 16 ms, so each check lands just before its mark).
TEST(AnimatedArrow, PulsesTheElementAboutItsCentre) {
  timing::TestClock clock;
  QWidget window;
  auto* child = new QWidget;
  child->setFixedSize(60, 60);
  auto* arrow = new AnimatedArrowWidget(child, &window);
  arrow->resize(arrow->minimumSize());
  window.show();
  const QPointF centre = QRectF(arrow->rect()).center();
  struct Step {
    int atMs;
    int side;
  };
  int elapsed = 0;
  for (const Step step : {Step{625, 66}, Step{1250, 60}, Step{1875, 54}, Step{2500, 60}}) {
    clock.advance(std::chrono::milliseconds(step.atMs - elapsed));
    elapsed = step.atMs;
    EXPECT_EQ(child->width(), step.side) << step.atMs;
    EXPECT_EQ(child->height(), step.side) << step.atMs;
    // Only the 2-pixel wobble moves the centre.
    const QPointF offset = QRectF(child->geometry()).center() - centre;
    EXPECT_LE(std::hypot(offset.x(), offset.y()), 3.0) << step.atMs;
  }
  // The arrow's path still goes around the element's own size.
  EXPECT_EQ(arrow->childSize(), QSizeF(60, 60));
}

}  // namespace
}  // namespace ravureda
