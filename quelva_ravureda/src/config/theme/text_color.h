#pragma once
// The readable text colour on a coloured background (status tabs, product
// tabs, attribute cards coloured by data).

#include <QColor>

namespace ravureda {

// Black when the background's relative luminance is above 0.5, else white.
[[nodiscard]] QColor textColor(const QColor& background);

}  // namespace ravureda
