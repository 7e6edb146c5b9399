#pragma once
// A widget that is a painted shape and nothing else (a bar, a pedestal, a
// rule): a fault in its painting leaves no text out of place, only the ground
// showing through. Declared, the layout audit reads the window's pixels in
// its box and reports it when they are (nearly) all the ground around it.

#include <QWidget>

namespace ravureda {

inline constexpr const char* kPaintedShapeProperty = "paintedShape";

inline void declarePaintedShape(QWidget& widget) { widget.setProperty(kPaintedShapeProperty, true); }

}  // namespace ravureda
