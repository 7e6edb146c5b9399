#pragma once
// Colours in hue, chroma and tone: the colour space that the tonal palettes
// of both themes are built in. Hue and chroma are those of the CAM16 colour
// appearance model under standard viewing conditions (an average surround,
// a mid-grey background); tone is the CIE L* lightness, 0 (black) to 100
// (white), so two colours of the same tone keep the same contrast whatever
// their hue.

#include <QRgb>

namespace ravureda {

class Hct {
 public:
  // The colour of `argb` (alpha ignored).
  [[nodiscard]] static Hct fromArgb(QRgb argb);
  // The sRGB colour of that hue and tone with the chroma asked for, or the
  // largest chroma that sRGB can show at that hue and tone when it cannot show
  // that much.
  [[nodiscard]] static Hct from(double hue, double chroma, double tone);

  [[nodiscard]] double hue() const { return hue_; }
  [[nodiscard]] double chroma() const { return chroma_; }
  [[nodiscard]] double tone() const { return tone_; }
  // Opaque.
  [[nodiscard]] QRgb toArgb() const { return argb_; }

 private:
  explicit Hct(QRgb argb);
  double hue_ = 0;
  double chroma_ = 0;
  double tone_ = 0;
  QRgb argb_ = 0xFF000000;
};

// CIE L* of a colour (alpha ignored).
[[nodiscard]] double lstarFromArgb(QRgb argb);

}  // namespace ravureda
