#pragma once
// The colour roles of a theme, generated from one seed colour: five tonal
// palettes (primary, secondary, tertiary, neutral, neutral variant, plus the
// fixed error palette) taken at the standard tones of each role for the light
// or the dark appearance.

#include <QColor>

namespace ravureda {

enum class Brightness { light, dark };

// The brand colour: the seed of both appearances.
inline constexpr QRgb kBrandSeedColor = 0xFF18AC18;

// The colours of one hue and chroma at any tone (0 black .. 100 white).
class TonalPalette {
 public:
  TonalPalette(double hue, double chroma) : hue_(hue), chroma_(chroma) {}
  [[nodiscard]] QColor tone(double tone) const;
  [[nodiscard]] double hue() const { return hue_; }
  [[nodiscard]] double chroma() const { return chroma_; }

 private:
  double hue_;
  double chroma_;
};

struct ColorScheme {
  Brightness brightness = Brightness::light;
  QColor primary, onPrimary, primaryContainer, onPrimaryContainer, inversePrimary;
  QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
  QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
  QColor error, onError, errorContainer, onErrorContainer;
  QColor surface, onSurface, surfaceVariant, onSurfaceVariant;
  QColor surfaceBright, surfaceDim, surfaceTint;
  QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
      surfaceContainerHighest;
  QColor inverseSurface, onInverseSurface;
  QColor outline, outlineVariant, shadow, scrim;

  // The generated scheme for `brightness` with `seed` as the only key colour
  // (the tonal-spot palettes: the seed's hue at chroma 36 for primary, 16 for
  // secondary, the hue turned by 60 degrees at 24 for tertiary, 6 and 8 for
  // the neutrals).
  [[nodiscard]] static ColorScheme fromSeed(const QColor& seed, Brightness brightness);
};

// W3C relative luminance, 0 (black) .. 1 (white).
[[nodiscard]] double relativeLuminance(const QColor& color);

}  // namespace ravureda
