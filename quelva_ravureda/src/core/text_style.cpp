/*
 * Builds the QFont of a theme style at a given zoom.
 */
#include "quelva_ravureda/src/core/text_style.h"

#include <algorithm>
#include <cmath>

namespace ravureda {

QFont TextStyle::font(double zoom) const {
  QFont result;
  result.setFamilies(families);
  result.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
  // QFont refuses pixel sizes below 1; size 14 at zoom 0.6 is 8.4 and gives 8.
  result.setPixelSize(std::max(1, static_cast<int>(std::lround(size * zoom))));
  return result;
}

}  // namespace ravureda
