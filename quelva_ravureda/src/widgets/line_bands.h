#pragma once
// Antialiased shapes drawn in bands of lines, so that the toolkit's raster
// engine paints them on the painting thread.

#include <QRect>
#include <QRectF>

#include <functional>

class QBrush;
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
// other device than the raster and when it is short. With `exposed` (a
// widget's paint event's rectangle, in the painter's coordinates) only the
// bands of the lines it holds are drawn: a card as tall as a list of
// hundreds of rows paints the screenful in sight, not a band per 16 lines
// of the whole list.
void paintInLineBands(QPainter& painter, const QRectF& bounds, const std::function<void()>& draw,
                      const QRect& exposed = QRect());
// QPainter::drawRoundedRect with the painter's pen and brush, in bands.
void drawRoundedRectInLineBands(QPainter& painter, const QRectF& rect, qreal rx, qreal ry);

// `area` filled with `brush` in bands of 64 lines: the raster engine blends
// a taller fill on its thread pool and waits for it, which costs more than
// filling a card. Each line of a fill is worked out on its own, so the bands
// are the pixels of one fill; under a scaled painter the bands' shared edges
// could blend twice, and it is filled at once.
void fillRectInLineBands(QPainter& painter, const QRect& area, const QBrush& brush);

}  // namespace ravureda
