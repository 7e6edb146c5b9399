/*
 * Icons are stroked at fractions of the requested size, so their shapes keep their proportions;
 * shellIcon wraps shellPixmap with the application's pixel ratio.
 */
#include "quelva_ravureda/src/remote_config/shell_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace ravureda {
namespace {

// `head` is both the width and the height of each barb, so the barbs meet the shaft at 45 degrees.
void drawArrowDown(QPainter& p, double cx, double top, double bottom, double head) {
  p.drawLine(QPointF(cx, top), QPointF(cx, bottom));
  p.drawLine(QPointF(cx - head, bottom - head), QPointF(cx, bottom));
  p.drawLine(QPointF(cx + head, bottom - head), QPointF(cx, bottom));
}

}  // namespace

QPixmap shellPixmap(ShellIcon icon, int size, const QColor& color, double pixelRatio) {
  // The buffer is sized in device pixels, while the ratio set next lets the painter work in
  // logical ones: size 24 at ratio 2 gives 48 by 48 pixels with coordinates still running to 24.
  QPixmap pixmap(QSize(size, size) * pixelRatio);
  pixmap.setDevicePixelRatio(pixelRatio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size;
  // The stroke is a twelfth of the size but at least 1.5: size 24 gives 2, size 12 gives 1.5
  // instead of 1.
  QPen pen(color, std::max(1.5, s / 12.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  switch (icon) {
    case ShellIcon::download:
      drawArrowDown(p, s / 2, s * 0.15, s * 0.65, s * 0.2);
      p.drawLine(QPointF(s * 0.2, s * 0.85), QPointF(s * 0.8, s * 0.85));
      break;
    case ShellIcon::systemUpdate: {
      const QRectF ring(s * 0.12, s * 0.12, s * 0.76, s * 0.76);
      // Angles are in sixteenths of a degree, anticlockwise from three o'clock. Starting at 120
      // and sweeping 300 leaves a gap at the top, from 60 to 120 degrees.
      p.drawArc(ring, 120 * 16, 300 * 16);
      // The ring's arrow head at its open end, pointing on around the circle.
      const QPointF end(s / 2 + s * 0.38 * std::cos(M_PI * 120 / 180), s / 2 - s * 0.38 * std::sin(M_PI * 120 / 180));
      p.drawLine(end, end + QPointF(s * 0.16, 0));
      p.drawLine(end, end + QPointF(0, -s * 0.16));
      drawArrowDown(p, s / 2, s * 0.32, s * 0.66, s * 0.13);
      break;
    }
    case ShellIcon::close:
      p.drawLine(QPointF(s * 0.25, s * 0.25), QPointF(s * 0.75, s * 0.75));
      p.drawLine(QPointF(s * 0.75, s * 0.25), QPointF(s * 0.25, s * 0.75));
      break;
    case ShellIcon::brokenImage: {
      QPainterPath upper;
      upper.moveTo(s * 0.15, s * 0.55);
      upper.lineTo(s * 0.15, s * 0.15);
      upper.lineTo(s * 0.85, s * 0.15);
      upper.lineTo(s * 0.85, s * 0.45);
      upper.lineTo(s * 0.65, s * 0.35);
      upper.lineTo(s * 0.45, s * 0.55);
      upper.lineTo(s * 0.3, s * 0.45);
      upper.closeSubpath();
      p.drawPath(upper);
      // This torn edge repeats the upper piece's zigzag 0.15 of the size further down, so the gap
      // keeps an even height.
      QPainterPath lower;
      lower.moveTo(s * 0.15, s * 0.7);
      lower.lineTo(s * 0.3, s * 0.6);
      lower.lineTo(s * 0.45, s * 0.7);
      lower.lineTo(s * 0.65, s * 0.5);
      lower.lineTo(s * 0.85, s * 0.6);
      lower.lineTo(s * 0.85, s * 0.85);
      lower.lineTo(s * 0.15, s * 0.85);
      lower.closeSubpath();
      p.drawPath(lower);
      break;
    }
  }
  return pixmap;
}

QIcon shellIcon(ShellIcon icon, int size, const QColor& color) {
  // Without an application object the ratio falls back to 1.
  const double ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  return QIcon(shellPixmap(icon, size, color, ratio));
}

}  // namespace ravureda
