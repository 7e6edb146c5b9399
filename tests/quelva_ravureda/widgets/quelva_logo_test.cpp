#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/quelva_logo.h"
#include "timing/test_clock.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

// A leg painted into a transparent 60 by 100 picture.
QImage paintLeg(const QuelvaLogoLegPainter& leg) {
  QImage image(60, 100, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  leg.paint(painter, QSizeF(60, 100));
  return image;
}

int paintedPixels(const QImage& image, const QRect& area) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) ++count;
  return count;
}

QuelvaLogoLegPainter leg(double start, double end, bool reversed = false, double width = 6) {
  return {QColor(Qt::blue), width, 20, reversed, start, end, 1};
}

const QRect kAll(0, 0, 60, 100);
const QRect kBottomLeft(0, 80, 12, 20);  // the start of the path
const QRect kTopRight(45, 0, 15, 12);    // the far end of the path

TEST(QuelvaLogoLegPainter, NothingIsPaintedWithoutAPenOrWithoutAStretch) {
  EXPECT_EQ(paintedPixels(paintLeg(leg(0, 0.5, false, 0)), kAll), 0);  // no pen, not even the head dot
  EXPECT_EQ(paintedPixels(paintLeg(leg(0.4, 0.4)), kAll), 0);
  EXPECT_EQ(paintedPixels(paintLeg(leg(0.7, 0.3)), kAll), 0);
  QuelvaLogoLegPainter faded = leg(0, 1);
  faded.widthMultiplier = 0;
  EXPECT_EQ(paintedPixels(paintLeg(faded), kAll), 0);
}

TEST(QuelvaLogoLegPainter, AWholeLegReachesBothEndsWithoutAHeadDot) {
  const QImage whole = paintLeg(leg(0, 1));
  EXPECT_GT(paintedPixels(whole, kBottomLeft), 0);
  EXPECT_GT(paintedPixels(whole, kTopRight), 0);
  // A head dot is drawn in the colour at 60 %; a whole leg has only full-strength pixels.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 60; ++x) {
      const QRgb p = whole.pixel(x, y);
      if (qAlpha(p) == 255) { EXPECT_EQ(qBlue(p), 255); }
    }
}

TEST(QuelvaLogoLegPainter, AReversedLegGrowsAndIsErasedFromTheFarEnd) {
  // Growing: the first 30 % of a reversed leg lies at the top right.
  const QImage reversedGrowing = paintLeg(leg(0, 0.3, true));
  EXPECT_GT(paintedPixels(reversedGrowing, kTopRight), 0);
  EXPECT_EQ(paintedPixels(reversedGrowing, kBottomLeft), 0);
  const QImage plainGrowing = paintLeg(leg(0, 0.3, false));
  EXPECT_GT(paintedPixels(plainGrowing, kBottomLeft), 0);
  EXPECT_EQ(paintedPixels(plainGrowing, kTopRight), 0);
  // Erasing: the start value eats the leg from the same end it grew from.
  const QImage reversedErasing = paintLeg(leg(0.7, 1, true));
  EXPECT_EQ(paintedPixels(reversedErasing, kTopRight), 0);
  EXPECT_GT(paintedPixels(reversedErasing, kBottomLeft), 0);
}

TEST(QuelvaLogoLegPainter, TheHeadDotSitsAtTheGrowingEnd) {
  // Pen 10: the round cap ends 5 past the stretch, the dot (radius 6) 6 past it.
  const QuelvaLegPath path(QSizeF(60, 100), 20);
  const double at = 0.5 * path.length();
  const QPointF end = path.pointAt(at);
  QPointF tangent = end - path.pointAt(at - 1);
  tangent /= std::hypot(tangent.x(), tangent.y());
  const QPoint probe = (end + tangent * 5.9).toPoint();
  EXPECT_GT(qAlpha(paintLeg(leg(0, 0.5, false, 10)).pixel(probe)), 0);
}

TEST(QuelvaLogo, FactorsAreClampedAndTakenOfTheSmallerSide) {
  QuelvaLogo logo;
  logo.strokeFactor = 0.4;
  logo.cornerFactor = 1.5;
  const auto [shortLeg, tallLeg] = logo.legPainters(QRectF(0, 0, 17, 30));
  EXPECT_DOUBLE_EQ(shortLeg.strokeWidth, 6.8);
  EXPECT_DOUBLE_EQ(shortLeg.cornerRadius, 17);  // 1.5 is treated as 1
  EXPECT_FALSE(shortLeg.reversed);
  logo.cornerFactor = 0.7;
  logo.reversed = true;
  logo.secondColor = QColor(Qt::red);
  const auto legs = logo.legPainters(QRectF(0, 0, 17, 30));
  EXPECT_DOUBLE_EQ(legs.first.cornerRadius, 11.9);
  EXPECT_FALSE(legs.first.reversed);
  EXPECT_TRUE(legs.second.reversed);
  EXPECT_EQ(legs.second.color, QColor(Qt::red));
}

TEST(QuelvaAnimatedLogo, OneRoundOfTheLoopLastsTwoPointSevenSeconds) {
  timing::TestClock clock;
  QWidget parent;
  auto* logo = new QuelvaAnimatedLogo(&parent);
  parent.show();
  using P = QuelvaAnimatedLogo::Phase;
  // When each phase begins, with the usual durations.
  const std::vector<std::pair<std::chrono::milliseconds, P>> timeline{
      {500ms, P::tracing},  {1000ms, P::holding}, {1500ms, P::erasing}, {2000ms, P::fadingOut},
      {2500ms, P::pausing}, {2700ms, P::fadingIn}, {3200ms, P::tracing}};
  P previous = P::fadingIn;
  std::chrono::milliseconds now{0};
  for (const auto& [at, phase] : timeline) {
    clock.advance(at - now - 1ms);
    EXPECT_EQ(logo->phase(), previous) << "just before " << at.count() << " ms";
    clock.advance(1ms);
    EXPECT_EQ(logo->phase(), phase) << "at " << at.count() << " ms";
    previous = phase;
    now = at;
  }
}

TEST(QuelvaAnimatedLogo, HoldingShowsTheWholeMarkAtFullWidth) {
  timing::TestClock clock;
  QWidget parent;
  auto* logo = new QuelvaAnimatedLogo(&parent);
  parent.show();
  logo->setHoldDuration(2s);
  clock.advance(1000ms);
  ASSERT_EQ(logo->phase(), QuelvaAnimatedLogo::Phase::holding);
  EXPECT_DOUBLE_EQ(logo->pulseValue(), 1);
  EXPECT_DOUBLE_EQ(logo->startValue(), 0);
  EXPECT_NEAR(logo->endValue(), 1, 1e-9);
  EXPECT_NEAR(logo->movingLogo().strokeFactor, 0.4, 1e-9);
  clock.advance(2s - 1ms);
  EXPECT_EQ(logo->phase(), QuelvaAnimatedLogo::Phase::holding);
  clock.advance(1ms);
  EXPECT_EQ(logo->phase(), QuelvaAnimatedLogo::Phase::erasing);
}

TEST(QuelvaAnimatedLogo, RemovingItDuringTheHoldStartsNothing) {
  timing::TestClock clock;
  auto parent = std::make_unique<QWidget>();
  auto* logo = new QuelvaAnimatedLogo(parent.get());
  parent->show();
  clock.advance(1000ms);
  ASSERT_EQ(logo->phase(), QuelvaAnimatedLogo::Phase::holding);
  parent.reset();  // the pending erase must not touch the destroyed logo
  EXPECT_EQ(clock.pendingTimers(), 0u);
  clock.advance(10s);
}

TEST(QuelvaAnimatedLogo, ProgressTracesToTheValueAndMovesBetweenValues) {
  timing::TestClock clock;
  QWidget parent;
  auto* logo = new QuelvaAnimatedLogo(&parent, 1.3);
  parent.show();
  clock.advance(500ms);
  EXPECT_NEAR(logo->progressValue(), 1.0, 1e-9);
  EXPECT_FALSE(logo->movingLogo().reversed);
  EXPECT_NEAR(logo->movingLogo().end, 1.0, 1e-9);  // 1.3 shows the whole mark

  logo->setProgress(0.2);
  clock.advance(500ms);
  EXPECT_NEAR(logo->progressValue(), 0.2, 1e-9);
  logo->setProgress(0.6);
  clock.advance(250ms);
  EXPECT_NEAR(logo->progressValue(), 0.2 + 0.4 * easeInOutCubicCurve().valueForProgress(0.5), 1e-9);
  clock.advance(250ms);
  EXPECT_NEAR(logo->progressValue(), 0.6, 1e-9);
  // The same value again changes nothing.
  logo->setProgress(0.6);
  EXPECT_NEAR(logo->progressValue(), 0.6, 1e-9);
  // Removing the value goes back to the loop, from a fade-in.
  logo->setProgress(std::nullopt);
  EXPECT_EQ(logo->phase(), QuelvaAnimatedLogo::Phase::fadingIn);
  EXPECT_TRUE(logo->movingLogo().reversed);
}

// Hidden, the logo runs nothing: no timer is left on the clock, in the loop
// or in a progress move, which stands at its value; shown again, the loop
// starts over from its fade-in.
TEST(QuelvaAnimatedLogo, HiddenItRunsNoTimerAndShownAgainStartsOver) {
  timing::TestClock clock;
  QWidget parent;
  auto* looping = new QuelvaAnimatedLogo(&parent);
  auto* progress = new QuelvaAnimatedLogo(&parent, 0.5);
  EXPECT_EQ(clock.pendingTimers(), 0u) << "never shown";
  parent.show();
  clock.advance(1000ms);
  ASSERT_EQ(looping->phase(), QuelvaAnimatedLogo::Phase::holding);
  progress->setProgress(0.9);
  clock.advance(100ms);
  parent.hide();
  EXPECT_EQ(clock.pendingTimers(), 0u);
  EXPECT_NEAR(progress->progressValue(), 0.9, 1e-9);
  progress->setProgress(0.2);
  looping->setProgress(0.3);
  looping->setProgress(std::nullopt);
  EXPECT_EQ(clock.pendingTimers(), 0u) << "changed while hidden";
  EXPECT_NEAR(progress->progressValue(), 0.2, 1e-9);
  parent.show();
  EXPECT_EQ(looping->phase(), QuelvaAnimatedLogo::Phase::fadingIn);
  clock.advance(500ms);
  EXPECT_EQ(looping->phase(), QuelvaAnimatedLogo::Phase::tracing);
  EXPECT_NEAR(progress->progressValue(), 0.2, 1e-9);
}

}  // namespace
}  // namespace ravureda
