/*
 * Pins down the geometry under the image editor: crop rectangles, turning and flipping of points,
 * hexagon and arrow head shapes, dash patterns and the size of the final picture. Crop and
 * orientation cases are tables run through parameterised tests, where each row is a test of its
 * own with a readable name. The functions are called directly with plain values, with no widget or
 * event loop, and the document tests change the orientation fields in place and read back the
 * derived sizes.
 */
#include "quelva_ravureda/src/image_editor/image_document.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ravureda;

namespace {

// One row of the crop table. The name becomes part of the test's name, so it must be unique in the
// table and hold only letters, digits and underscores.
struct CropRatioCase {
  const char* name;
  QSize size;
  CropRatio ratio;
  QRect expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; without it a failing row is printed as raw bytes.
void PrintTo(const CropRatioCase& c, std::ostream* os) { *os << c.name; }

class CropRatioTest : public ::testing::TestWithParam<CropRatioCase> {};

TEST_P(CropRatioTest, GivesTheLargestCentredRectangle) {
  const CropRatioCase& c = GetParam();
  EXPECT_EQ(cropRectForRatio(c.size, c.ratio), c.expected);
}

// Fractions are cut off: 3*4 in 1600 × 900 is 900 · 3 / 4 = 675 wide, and its left edge (1600 -
// 675) / 2 = 462.5 becomes 462. For 16*9 in 900 × 900 the height 506.25 becomes 506 and the top
// (900 - 506) / 2 = 197.
INSTANTIATE_TEST_SUITE_P(
    ImageEditor, CropRatioTest,
    ::testing::Values(CropRatioCase{"square_on_wide", {1600, 900}, CropRatio::square, {350, 0, 900, 900}},
                      CropRatioCase{"square_on_tall", {900, 1600}, CropRatio::square, {0, 350, 900, 900}},
                      CropRatioCase{"original_keeps_ratio", {1600, 900}, CropRatio::original, {0, 0, 1600, 900}},
                      CropRatioCase{"free_is_whole", {1600, 900}, CropRatio::free, {0, 0, 1600, 900}},
                      CropRatioCase{"four_three_on_wide", {1600, 900}, CropRatio::fourThree, {200, 0, 1200, 900}},
                      CropRatioCase{"three_four_on_wide", {1600, 900}, CropRatio::threeFour, {462, 0, 675, 900}},
                      CropRatioCase{"sixteen_nine_on_square", {900, 900}, CropRatio::sixteenNine,
                                    {0, 197, 900, 506}},
                      CropRatioCase{"nine_sixteen_on_wide", {1600, 900}, CropRatio::nineSixteen,
                                    {547, 0, 506, 900}}),
    [](const ::testing::TestParamInfo<CropRatioCase>& info) { return std::string(info.param.name); });

TEST(ImageEditorCropRatios, LabelsInTheEditorsOrder) {
  QStringList labels;
  for (CropRatio ratio : cropRatios()) labels << cropRatioLabel(ratio);
  EXPECT_EQ(labels, QStringList({"Free", "Original", "1*1", "4*3", "3*4", "16*9", "9*16"}));
}

struct OrientCase {
  const char* name;
  int turns;
  bool flipped;
  QPointF point;     // in a 40 × 30 picture
  QPointF expected;  // where it lands
};

void PrintTo(const OrientCase& c, std::ostream* os) { *os << c.name; }

class OrientPointTest : public ::testing::TestWithParam<OrientCase> {};

TEST_P(OrientPointTest, LandsWhereTheTurnedPictureShowsItAndComesBack) {
  const OrientCase& c = GetParam();
  const QSizeF size(40, 30);
  // The turn comes before the flip. With one left turn (10, 5) goes to (5, 40 - 10) = (5, 30),
  // then the flip across the new width of 30 gives (30 - 5, 30) = (25, 30).
  const QPointF landed = orientPoint(c.point, size, c.turns, c.flipped);
  EXPECT_EQ(landed, c.expected);
  // The way back takes the size of the unturned picture too, not the 30 × 40 one.
  EXPECT_EQ(unorientPoint(landed, size, c.turns, c.flipped), c.point);
}

// The top right corner (40, 0) of a 40 × 30 picture: one left turn puts it at
// the top left, two at the bottom left, three at the bottom right of the 30 × 40 picture.
INSTANTIATE_TEST_SUITE_P(
    ImageEditor, OrientPointTest,
    ::testing::Values(OrientCase{"none", 0, false, {40, 0}, {40, 0}},
                      OrientCase{"one_left", 1, false, {40, 0}, {0, 0}},
                      OrientCase{"two_left", 2, false, {40, 0}, {0, 30}},
                      OrientCase{"three_left", 3, false, {40, 0}, {30, 40}},
                      OrientCase{"flip", 0, true, {10, 5}, {30, 5}},
                      OrientCase{"one_left_then_flip", 1, true, {10, 5}, {25, 30}},
                      OrientCase{"inner_point_one_left", 1, false, {10, 5}, {5, 30}}),
    [](const ::testing::TestParamInfo<OrientCase>& info) { return std::string(info.param.name); });

TEST(ImageEditorGeometry, HexagonFillsItsBox) {
  // The second corner lies above and left of the first, so this rectangle has width -80 and height
  // -40 and must be normalised first. The points start at the middle of the left edge, and the
  // flat sides are inset by a quarter of the width: 20 + 80 / 4 = 40.
  const auto points = hexagonPoints(QRectF(QPointF(100, 60), QPointF(20, 20)));  // dragged up and left
  const QVector<QPointF> expected{{20, 40}, {40, 20}, {80, 20}, {100, 40}, {80, 60}, {40, 60}};
  EXPECT_EQ(points, expected);
}

TEST(ImageEditorGeometry, ArrowHeadPointsBackAlongTheShaftAndGrowsWithThePen) {
  struct Case {
    QPointF from, tip;
    qreal width;
    QPointF left, right;
  };
  // Each wing stands 30 degrees off the shaft. For the first case the left wing is at about (89.6,
  // -6). Left is meant looking towards the tip with y growing downwards, so on the downward shaft
  // it has the larger x.
  const qreal c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
  const Case cases[] = {
      // A thin pen keeps the 12-pixel head; the shaft runs left to right.
      {{0, 0}, {100, 0}, 2, {100 - 12 * c30, -12 * s30}, {100 - 12 * c30, 12 * s30}},
      // The brush's width 5 gives a 20-pixel head; the shaft runs downwards.
      {{50, 0}, {50, 100}, 5, {50 + 20 * s30, 100 - 20 * c30}, {50 - 20 * s30, 100 - 20 * c30}},
  };
  for (const Case& c : cases) {
    const auto [left, right] = arrowHeadPoints(c.from, c.tip, c.width);
    EXPECT_NEAR(left.x(), c.left.x(), 1e-9);
    EXPECT_NEAR(left.y(), c.left.y(), 1e-9);
    EXPECT_NEAR(right.x(), c.right.x(), 1e-9);
    EXPECT_NEAR(right.y(), c.right.y(), 1e-9);
  }
}

TEST(ImageEditorGeometry, DashPatternsOfTheLineModes) {
  EXPECT_EQ(dashPattern(PaintMode::dashLine), QVector<qreal>({4, 3}));
  EXPECT_EQ(dashPattern(PaintMode::dashDotLine), QVector<qreal>({4, 3, 1, 3}));
  EXPECT_TRUE(dashPattern(PaintMode::line).isEmpty());
  EXPECT_TRUE(dashPattern(PaintMode::freeStyle).isEmpty());
}

TEST(ImageEditorGeometry, BrushStartsRedFreeStyleWidthFive) {
  const PaintStroke brush = defaultBrush();
  EXPECT_EQ(brush.mode, PaintMode::freeStyle);
  EXPECT_EQ(brush.color, QColor(Qt::red));
  EXPECT_EQ(brush.width, 5);
}

TEST(ImageEditorDocument, OutputSizeFollowsCropAndTurns) {
  ImageDocument document;
  // The pixels stay uninitialised, which is fine because only the size is read.
  document.picture = makeSharedPicture(QImage(400, 300, QImage::Format_ARGB32));
  EXPECT_EQ(document.outputSize(), QSize(400, 300));
  document.orientation.crop = QRect(100, 0, 200, 100);
  document.orientation.quarterTurnsLeft = 1;
  // The crop is 200 × 100 in the unturned picture; one quarter turn swaps the sides.
  EXPECT_EQ(document.outputSize(), QSize(100, 200));
  // A crop reaching past the picture is cut to it.
  document.orientation.crop = QRect(300, 200, 500, 500);
  document.orientation.quarterTurnsLeft = 0;
  // From (300, 200) only 100 × 100 is left inside 400 × 300.
  EXPECT_EQ(document.sourceRect(), QRect(300, 200, 100, 100));
}

}  // namespace
