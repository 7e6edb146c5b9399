#pragma once
// Antialiased shapes drawn in bands of lines, so that the toolkit's raster
// engine paints them on the painting thread.

#include <QRectF>

#include <functional>

class QPainter;

namespace ravureda {

// Calls `draw`, which paints a shape inside `bounds` with the painter's pen
// and brush, once per band of 16 lines with the painter clipped to that
// band. The raster engine hands the spans of a shape taller than some 18
// lines to its thread pool and waits for it, and the wake-ups cost several
// times the drawing of a card's outline or chip. Each band keeps its own
// lines of the whole shape, so the bands are the pixels of one drawing;
// under a scaled or fractionally moved painter the bands' edges would not
// fall on pixels, and the shape is drawn at once there, as it is on any
// other device than the raster and when it is short.
void paintInLineBands(QPainter& painter, const QRectF& bounds, const std::function<void()>& draw);

}  // namespace ravureda
