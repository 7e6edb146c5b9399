/*
 * Chooses black or white text by comparing the background's luminance with 0.5; exactly 0.5 gives
 * white.
 */
#include "quelva_ravureda/src/config/theme/text_color.h"

#include "quelva_ravureda/src/config/theme/color_scheme.h"

namespace ravureda {

QColor textColor(const QColor& background) {
  return relativeLuminance(background) > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace ravureda
