/*
 * Cuts a tall drawing into strips of lines and paints them from top to bottom, each under its own
 * clip or as its own rectangle. The general routine works out the strips and calls the draw
 * function once per strip; the rounded rectangle goes through it, while plain fills cut their area
 * themselves. Both first look at the painter's transform and fall back to one whole drawing.
 */
#include "quelva_ravureda/src/widgets/line_bands.h"

#include <QBrush>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace ravureda {

void paintInLineBands(QPainter& painter, const QRectF& bounds, const std::function<void()>& draw,
                      const QRect& exposed) {
  constexpr int kBandLines = 16;
  // Up to this many lines a shape stays under the pool's share.
  constexpr int kWholeLines = 18;
  const QTransform& device = painter.deviceTransform();
  const qreal pen = painter.pen().style() == Qt::NoPen ? 0 : std::max<qreal>(1, painter.pen().widthF());
  // Grown by the pen and rounded outwards: bounds from 0 to 40 with a pen of 1 give -1 to 41, so
  // the bands start at -1, 15 and 31, the last one 10 lines high.
  int top = static_cast<int>(std::floor(bounds.top() - pen));
  int bottom = static_cast<int>(std::ceil(bounds.bottom() + pen));
  if (exposed.isValid()) {
    top = std::max(top, exposed.top());
    // QRect::bottom() is the last line inside, while bottom here is one past it.
    bottom = std::min(bottom, exposed.bottom() + 1);
    if (bottom <= top) return;
  }
  const bool raster = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
  if (bottom - top <= kWholeLines || !raster || device.type() > QTransform::TxTranslate ||
      device.dx() != std::floor(device.dx()) || device.dy() != std::floor(device.dy())) {
    draw();
    return;
  }
  const int left = static_cast<int>(std::floor(bounds.left() - pen));
  const int right = static_cast<int>(std::ceil(bounds.right() + pen));
  for (int band = top; band < bottom; band += kBandLines) {
    painter.save();
    painter.setClipRect(QRect(left, band, right - left, std::min(kBandLines, bottom - band)), Qt::IntersectClip);
    draw();
    painter.restore();
  }
}

void drawRoundedRectInLineBands(QPainter& painter, const QRectF& rect, qreal rx, qreal ry) {
  paintInLineBands(painter, rect, [&] { painter.drawRoundedRect(rect, rx, ry); });
}

void fillRectInLineBands(QPainter& painter, const QRect& area, const QBrush& brush) {
  constexpr int kBandLines = 64;
  if (painter.deviceTransform().type() > QTransform::TxTranslate) {
    painter.fillRect(area, brush);
    return;
  }
  for (int top = area.top(); top <= area.bottom(); top += kBandLines)
    painter.fillRect(QRect(area.left(), top, area.width(), std::min(kBandLines, area.bottom() + 1 - top)), brush);
}

}  // namespace ravureda
