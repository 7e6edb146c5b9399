#include "quelva_ravureda/src/tools/ai/gallery/gallery_shimmer.h"

#include "timing/test_clock.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace ravureda {
namespace {

using namespace std::chrono_literals;

// A grey box over the left half, nothing over the right half.
QImage shimmerHalfGreyPlaceholder() {
  QImage image(100, 10, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.fillRect(QRect(0, 0, 50, 10), QColor(128, 128, 128));
  return image;
}

TEST(GalleryShimmer, BandTintsOnlyThePlaceholdersOwnPixels) {
  // At the start of a pass the band spans the left half, its middle at 25.
  const QImage shown = galleryShimmerComposite(shimmerHalfGreyPlaceholder(), 0.0, Qt::white);
  const QColor edge = shown.pixelColor(2, 5);
  const QColor middle = shown.pixelColor(25, 5);
  EXPECT_NEAR(edge.red(), 128 + (255 - 128) * 0.06, 2);
  EXPECT_NEAR(middle.red(), 128 + (255 - 128) * 0.14, 2);
  EXPECT_EQ(shown.pixelColor(75, 5).alpha(), 0);
  EXPECT_EQ(shown.pixelColor(99, 0).alpha(), 0);

  // Half way the band has moved on by one and a half widths' halves.
  const QLinearGradient half = galleryShimmerGradient(0.5, 100, Qt::black);
  EXPECT_DOUBLE_EQ(half.start().x(), 75);
  EXPECT_DOUBLE_EQ(half.finalStop().x(), 125);
  const QLinearGradient end = galleryShimmerGradient(1.0, 100, Qt::black);
  EXPECT_DOUBLE_EQ(end.start().x(), 150);
  ASSERT_EQ(end.stops().size(), 3);
  EXPECT_DOUBLE_EQ(end.stops().at(1).first, 0.5);
  EXPECT_NEAR(end.stops().at(1).second.alphaF(), 0.14, 0.01);
}

TEST(GalleryShimmer, PassesEveryTwelveHundredMillisecondsWithoutEnd) {
  timing::TestClock clock;
  auto* box = new QWidget;
  box->setAutoFillBackground(true);
  GalleryShimmer shimmer(box);
  shimmer.resize(120, 80);
  shimmer.show();
  EXPECT_EQ(shimmer.placeholder(), box);
  clock.advance(600ms);
  EXPECT_NEAR(shimmer.progress(), 0.5, 0.02);
  clock.advance(700ms);
  EXPECT_NEAR(shimmer.progress(), 100.0 / 1200, 0.02);
  clock.advance(GalleryShimmer::kPass * 10);
  EXPECT_NEAR(shimmer.progress(), 100.0 / 1200, 0.02);
  EXPECT_EQ(shimmer.findChild<QWidget*>(QStringLiteral("galleryShimmerSheen"))->geometry(), box->geometry());
}

}  // namespace
}  // namespace ravureda
