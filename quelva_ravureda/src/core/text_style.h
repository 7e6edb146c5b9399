#pragma once
// A font as the theme names it (families, CSS weight, logical size), apart
// from the theme so that the interface scale can size it.

#include <QFont>
#include <QStringList>

namespace ravureda {

// One text style; sizes are logical pixels at zoom 1.
struct TextStyle {
  QStringList families;
  int weight = 400;  // CSS weight, 100 .. 900
  double size = 14;
  // The font at `zoom` (sizes scale, the system's text size does not apply).
  [[nodiscard]] QFont font(double zoom = 1.0) const;
};

}  // namespace ravureda
