/*
 * Turns one seed colour into a complete scheme by spreading its hue over palettes of fixed chroma
 * and picking a tone from them for each role. fromSeed() fills the accent roles first, then the
 * surfaces and outlines, with one tone for the dark appearance and another for the light.
 * relativeLuminance() stands apart from this and measures a finished colour from its sRGB
 * channels.
 */
#include "quelva_ravureda/src/config/theme/color_scheme.h"

#include "quelva_ravureda/src/config/theme/hct.h"

#include <cmath>

namespace ravureda {

QColor TonalPalette::tone(double tone) const { return QColor::fromRgba(Hct::from(hue_, chroma_, tone).toArgb()); }

ColorScheme ColorScheme::fromSeed(const QColor& seed, Brightness brightness) {
  // Only the hue is taken from the seed: a pale and a vivid seed of equal hue give the same
  // scheme.
  const Hct source = Hct::fromArgb(seed.rgba());
  const double hue = source.hue();
  const TonalPalette primary(hue, 36.0);
  const TonalPalette secondary(hue, 16.0);
  // The remainder keeps the hue within the circle: 320 + 60 = 380 becomes 20.
  const TonalPalette tertiary(std::fmod(hue + 60.0, 360.0), 24.0);
  const TonalPalette neutral(hue, 6.0);
  const TonalPalette neutralVariant(hue, 8.0);
  // Independent of the seed, so errors look the same under every brand colour.
  const TonalPalette error(25.0, 84.0);

  const bool dark = brightness == Brightness::dark;
  // Accent roles: tone of the role, of its text, of its container, of the
  // container's text.
  const auto accent = [dark](const TonalPalette& palette, QColor& role, QColor& on, QColor& container,
                             QColor& onContainer) {
    // Role and text stay 60 tones apart in both appearances: 80 against 20, or 40 against 100.
    role = palette.tone(dark ? 80 : 40);
    on = palette.tone(dark ? 20 : 100);
    container = palette.tone(dark ? 30 : 90);
    onContainer = palette.tone(dark ? 90 : 10);
  };

  ColorScheme s;
  s.brightness = brightness;
  accent(primary, s.primary, s.onPrimary, s.primaryContainer, s.onPrimaryContainer);
  accent(secondary, s.secondary, s.onSecondary, s.secondaryContainer, s.onSecondaryContainer);
  accent(tertiary, s.tertiary, s.onTertiary, s.tertiaryContainer, s.onTertiaryContainer);
  accent(error, s.error, s.onError, s.errorContainer, s.onErrorContainer);
  s.inversePrimary = primary.tone(dark ? 40 : 80);

  s.surface = neutral.tone(dark ? 6 : 98);
  s.onSurface = neutral.tone(dark ? 90 : 10);
  s.surfaceDim = neutral.tone(dark ? 6 : 87);
  s.surfaceBright = neutral.tone(dark ? 24 : 98);
  // From lowest to highest the containers move away from the page's extreme: 4 up to 22 in dark,
  // 100 down to 90 in light.
  s.surfaceContainerLowest = neutral.tone(dark ? 4 : 100);
  s.surfaceContainerLow = neutral.tone(dark ? 10 : 96);
  s.surfaceContainer = neutral.tone(dark ? 12 : 94);
  s.surfaceContainerHigh = neutral.tone(dark ? 17 : 92);
  s.surfaceContainerHighest = neutral.tone(dark ? 22 : 90);
  // Copies a role that accent() has filled, so it must come after those calls.
  s.surfaceTint = s.primary;
  s.surfaceVariant = neutralVariant.tone(dark ? 30 : 90);
  s.onSurfaceVariant = neutralVariant.tone(dark ? 80 : 30);
  s.inverseSurface = neutral.tone(dark ? 90 : 20);
  s.onInverseSurface = neutral.tone(dark ? 20 : 95);
  s.outline = neutralVariant.tone(dark ? 60 : 50);
  s.outlineVariant = neutralVariant.tone(dark ? 30 : 80);
  s.shadow = neutral.tone(0);
  s.scrim = neutral.tone(0);
  return s;
}

// Alpha is ignored, so a see-through colour must be blended with its ground beforehand.
double relativeLuminance(const QColor& color) {
  const auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  // The weights add up to 1, giving 0 for black and 1 for white; grey 128 gives about 0.216, not a
  // half.
  return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) + 0.0722 * linear(color.blue());
}

}  // namespace ravureda
