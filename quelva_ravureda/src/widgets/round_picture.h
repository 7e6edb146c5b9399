#pragma once
// A record's picture as a round avatar: the picture cropped to fill the
// circle, or, without one, an icon on a quiet disc in the theme's colours.

#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QImage>
#include <QPixmap>

namespace ravureda {

// `side` in device pixels; a null `picture` shows `fallback` at half the side.
[[nodiscard]] QPixmap roundPicture(const QImage& picture, int side, LineIcon fallback = LineIcon::image);

}  // namespace ravureda
