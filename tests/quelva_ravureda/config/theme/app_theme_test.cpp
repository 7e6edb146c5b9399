#include "quelva_ravureda/src/config/theme/app_theme.h"

#include "quelva_ravureda/src/config/theme/hct.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// Muted, hint and tinted texts are taken just far enough to read on their
// ground: no lighter than 4.5 to 1 (one step back would not read), the hue
// kept, and what reads already left as drawn.
TEST(AppThemeTest, ReadableTextReachesItsContrastByTheLeastStepAndKeepsItsHue) {
  const struct {
    QColor ink;
    QColor ground;
    double ratio;
  } cases[] = {
      {withOpacity(QColor::fromRgba(0xFF1B1B1B), 55), QColor::fromRgba(0xFFFFFFFF), kTextContrast},  // muted on a card
      {withOpacity(QColor::fromRgba(0xFF1B1B1B), 38), QColor::fromRgba(0xFFF5F5F5), kTextContrast},  // on the page
      {QColor::fromRgba(0xFF2196F3), QColor::fromRgba(0xFFDFEBF5), kTextContrast},                   // blue on its tint
      {QColor::fromRgba(0xFFFF9800), QColor::fromRgba(0xFFFFFFFF), kLargeTextContrast},              // a large figure
      {withOpacity(QColor::fromRgba(0xFFFFFFFF), 30), QColor::fromRgba(0xFF222222), kTextContrast},  // dark card
      {QColor::fromRgba(0xFF673AB7), QColor::fromRgba(0xFF27232F), kTextContrast},                   // purple on dark
  };
  for (const auto& c : cases) {
    const QColor readable = readableOn(c.ink, c.ground, c.ratio);
    SCOPED_TRACE(readable.name().toStdString() + " on " + c.ground.name().toStdString());
    EXPECT_EQ(readable.alpha(), 255);
    EXPECT_GE(contrastRatio(readable, c.ground), c.ratio);
    // The least step: a little less of it would not read.
    const bool lightGround = relativeLuminance(c.ground) > 0.18;
    const int back = lightGround ? 3 : -3;
    const QColor lessOfIt(std::clamp(readable.red() + back, 0, 255), std::clamp(readable.green() + back, 0, 255),
                          std::clamp(readable.blue() + back, 0, 255));
    EXPECT_LT(contrastRatio(lessOfIt, c.ground), c.ratio);
    if (c.ink.saturation() > 0) {
      EXPECT_NEAR(readable.hsvHue(), c.ink.hsvHue(), 2);
    }
  }
  // A text that reads comes back as it is drawn.
  EXPECT_EQ(argb(readableOn(QColor::fromRgba(0xFF1B1B1B), QColor::fromRgba(0xFFFFFFFF))), 0xFF1B1B1Bu);
  EXPECT_EQ(argb(readableOn(withOpacity(QColor::fromRgba(0xFF000000), 60), QColor::fromRgba(0xFFFFFFFF))), 0xFF666666u);
}

// The theme's muted text and hints read on the page and on cards in both
// appearances, and stay a step below the body text.
TEST(AppThemeTest, MutedTextAndHintsReadOnThePageAndOnCards) {
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    const Theme theme = getTheme(brightness, QColor::fromRgba(0xFF18AC18));
    const QColor muted = theme.roles.mutedText;
    SCOPED_TRACE(muted.name().toStdString());
    for (const QColor& ground : {theme.scaffoldBackgroundColor, theme.cardColor}) {
      EXPECT_GE(contrastRatio(muted, ground), kTextContrast);
      EXPECT_LT(contrastRatio(muted, ground), contrastRatio(theme.colorScheme.onSurface, ground) / 2);
      EXPECT_GE(contrastRatio(theme.readable(theme.roles.info), ground), kTextContrast);
    }
    EXPECT_EQ(theme.palette().color(QPalette::PlaceholderText), muted);
  }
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
