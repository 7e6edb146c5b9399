#include "quelva_ravureda/src/config/theme/app_theme.h"

#include "quelva_ravureda/src/config/theme/hct.h"

#include <gtest/gtest.h>

namespace ravureda {
namespace {

QRgb argb(const QColor& color) { return color.rgba(); }

TEST(HctTest, ReadsTheHueChromaAndToneOfAColour) {
  const Hct blue = Hct::fromArgb(0xFF0000FF);
  EXPECT_NEAR(blue.hue(), 282.788, 0.01);
  EXPECT_NEAR(blue.chroma(), 87.230, 0.01);
  EXPECT_NEAR(blue.tone(), 32.302, 0.01);
  const Hct white = Hct::fromArgb(0xFFFFFFFF);
  EXPECT_NEAR(white.tone(), 100.0, 1e-6);
  EXPECT_NEAR(white.chroma(), 2.869, 0.01);
}

// Published tones of the palette of pure blue: out-of-gamut chroma is
// reduced to what sRGB shows, never the hue or the tone.
TEST(HctTest, TonalPaletteOfBlueMatchesThePublishedTones) {
  const Hct blue = Hct::fromArgb(0xFF0000FF);
  const TonalPalette palette(blue.hue(), blue.chroma());
  const std::vector<std::pair<int, QRgb>> expected{
      {100, 0xFFFFFFFF}, {95, 0xFFF1EFFF}, {90, 0xFFE0E0FF}, {80, 0xFFBEC2FF}, {70, 0xFF9DA3FF}, {60, 0xFF7C84FF},
      {50, 0xFF5A64FF},  {40, 0xFF343DFF}, {30, 0xFF0000EF}, {20, 0xFF0001AC}, {10, 0xFF00006E}, {0, 0xFF000000}};
  for (const auto& [tone, colour] : expected) {
    EXPECT_EQ(argb(palette.tone(tone)), colour) << "tone " << tone;
  }
}

TEST(AppThemeTest, SurfacesComeFromThePaletteAndAccentsFromTheSeed) {
  const QColor seed = QColor::fromRgba(0xFF18AC18);
  const Theme light = getTheme(Brightness::light, seed);
  EXPECT_EQ(argb(light.colorScheme.surface), 0xFFEBEBEBu);
  EXPECT_EQ(argb(light.cardColor), 0xFFFFFFFFu);
  EXPECT_EQ(argb(light.scaffoldBackgroundColor), 0xFFF5F5F5u);
  EXPECT_EQ(argb(light.colorScheme.onSurface), 0xFF1B1B1Bu);
  // The ramp keeps real channels: 241.25, 227.5 and 213.75 of 255.
  EXPECT_NEAR(light.colorScheme.surfaceContainerLow.greenF() * 255, 241.25, 0.01);
  EXPECT_NEAR(light.colorScheme.surfaceContainer.blueF() * 255, 227.5, 0.01);
  EXPECT_NEAR(light.colorScheme.surfaceContainerHigh.redF() * 255, 213.75, 0.01);
  EXPECT_EQ(argb(light.colorScheme.surfaceContainerHighest), 0xFFC8C8C8u);
  EXPECT_EQ(argb(light.colorScheme.outline), 0x96C8C8C8u);
  EXPECT_EQ(argb(light.colorScheme.outlineVariant), 0xC8C8C8C8u);

  const Theme dark = getTheme(Brightness::dark, seed);
  EXPECT_EQ(argb(dark.colorScheme.surface), 0xFF1C1C1Cu);
  EXPECT_EQ(argb(dark.cardColor), 0xFF222222u);
  EXPECT_EQ(argb(dark.scaffoldBackgroundColor), 0xFF181818u);
  EXPECT_EQ(argb(dark.colorScheme.surfaceContainerLow), 0xFF202020u);
  EXPECT_EQ(argb(dark.colorScheme.surfaceContainerHighest), 0xFF323232u);
  EXPECT_EQ(argb(dark.colorScheme.outline), 0x96323232u);

  for (const Theme* theme : {&light, &dark}) {
    EXPECT_EQ(argb(theme->colorScheme.primary), 0xFF18AC18u);
    EXPECT_EQ(argb(theme->colorScheme.secondary), 0xFF18AC18u);
    EXPECT_EQ(argb(theme->colorScheme.onSecondary), 0xFF000000u);
    EXPECT_EQ(argb(theme->colorScheme.secondaryContainer), 0x3318AC18u);
    EXPECT_EQ(theme->palette().color(QPalette::Window), theme->scaffoldBackgroundColor);
  }
  // Generated roles follow the brightness: a light container in light, a
  // dark one in dark, both green.
  EXPECT_GT(light.colorScheme.primaryContainer.lightness(), 180);
  EXPECT_LT(dark.colorScheme.primaryContainer.lightness(), 90);
  EXPECT_GT(light.colorScheme.primaryContainer.green(), light.colorScheme.primaryContainer.red());
}

TEST(AppThemeTest, VeryDarkSeedTurnsTheDarkAccentsWhite) {
  const QColor navy = QColor::fromRgba(0xFF101040);
  const Theme dark = getTheme(Brightness::dark, navy);
  EXPECT_EQ(argb(dark.colorScheme.primary), 0xFFFFFFFFu);
  EXPECT_EQ(argb(dark.colorScheme.onPrimary), 0xFF000000u);
  EXPECT_EQ(argb(dark.colorScheme.tertiaryContainer), 0x26FFFFFFu);
  const Theme light = getTheme(Brightness::light, navy);
  EXPECT_EQ(argb(light.colorScheme.primary), 0xFF101040u);
}

TEST(AppThemeTest, FieldBordersAndShapes) {
  const Theme theme = getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18));
  const InputDecorationTheme& input = theme.inputDecoration;
  EXPECT_EQ(input.focusedBorder.side, (BorderSide{QColor::fromRgba(0xFF18AC18), 2}));
  EXPECT_EQ(input.enabledBorder.side, (BorderSide{withOpacity(theme.colorScheme.outlineVariant, 50), 1}));
  EXPECT_EQ(input.enabledBorder.radii, CornerRadii::circular(14));
  EXPECT_EQ(input.focusedErrorBorder.side.width, 2);
  EXPECT_EQ(input.errorBorder.side.color, theme.colorScheme.error);

  EXPECT_EQ(superellipseShape(), (RoundedShape{CornerRadii::circular(19), std::nullopt}));
  EXPECT_EQ(superEllipseShap(10, BorderSide{Qt::red, 2}), (RoundedShape{CornerRadii::circular(10), BorderSide{Qt::red, 2}}));
  const CornerRadii custom{1, 2, 3, 4};
  EXPECT_EQ(getBorder(Qt::blue, custom).radii, custom);
  EXPECT_EQ(getBorder(Qt::blue).side.width, 1);
  // A radius larger than the box is limited to half its shorter side.
  EXPECT_EQ(superellipseShape(100).path(QRectF(0, 0, 40, 20)).boundingRect(), QRectF(0, 0, 40, 20));
}

TEST(AppThemeTest, TextStylesScaleWithTheZoom) {
  const Theme theme = getTheme(Brightness::light, QColor::fromRgba(0xFF18AC18));
  EXPECT_EQ(theme.textTheme.titleLarge.weight, 600);
  EXPECT_EQ(theme.textTheme.titleLarge.font().pixelSize(), 18);
  EXPECT_EQ(theme.textTheme.bodyMedium.font(1.5).pixelSize(), 21);
  EXPECT_EQ(theme.textTheme.bodySmall.font(0.6).pixelSize(), 7);
  EXPECT_EQ(theme.textTheme.bodyMedium.font().families().value(0), QStringLiteral("Noto Sans Arabic"));
}

}  // namespace
}  // namespace ravureda
