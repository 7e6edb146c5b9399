/*
 * Strokes the two legs of the mark, whole or in part. QuelvaLogo::paint fits a box into the space,
 * gets a painter for each leg from legPainters and moves the origin to that leg's corner. The
 * painter turns its fractions into distances, which QuelvaLegPath turns into points and a Qt path.
 */
#include "quelva_ravureda/src/widgets/quelva_logo.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ravureda {
namespace {

// The arc's point at fraction f (0 at (0, r), 1 at (r, 0)).
QPointF arcPoint(double r, double f) {
  // Theta falls from pi to pi / 2. Half way round with r = 10, the point is about (2.93, 2.93).
  const double theta = std::numbers::pi - f * std::numbers::pi / 2;
  return {r + r * std::cos(theta), r - r * std::sin(theta)};
}

}  // namespace

QuelvaLegPath::QuelvaLegPath(QSizeF size, double cornerRadius)
    : size_(size),
      r_(cornerRadius),
      first_(std::abs(size.height() - cornerRadius)),
      arc_(std::numbers::pi * cornerRadius / 2),
      last_(std::abs(size.width() - cornerRadius)) {}

// Takes off the length of each piece in turn to find the one that holds d. A line runs backwards
// when the radius exceeds its side: in a 17 by 12 leg with radius 21, the first goes down from y =
// 12 to 21 and the last goes left from x = 21 to 17.
QPointF QuelvaLegPath::pointAt(double d) const {
  const double h = size_.height();
  d = std::clamp(d, 0.0, length());
  if (d <= first_) {
    const double dir = r_ < h ? -1 : 1;
    return {0, h + dir * d};
  }
  d -= first_;
  // Radius 0 leaves no arc to divide by, so the horizontal line takes over.
  if (d <= arc_ && arc_ > 0) return arcPoint(r_, d / arc_);
  d -= arc_;
  const double dir = size_.width() >= r_ ? 1 : -1;
  return {r_ + dir * std::max(0.0, d), 0};
}

QPainterPath QuelvaLegPath::stretch(double from, double to) const {
  QPainterPath path;
  from = std::clamp(from, 0.0, length());
  to = std::clamp(to, 0.0, length());
  if (to <= from) return path;
  path.moveTo(pointAt(from));
  // Vertical line.
  if (from < first_) path.lineTo(pointAt(std::min(to, first_)));
  // Quarter circle, clockwise on screen: Qt's angles run counterclockwise.
  const double arcFrom = std::clamp(from - first_, 0.0, arc_);
  const double arcTo = std::clamp(to - first_, 0.0, arc_);
  if (arc_ > 0 && arcTo > arcFrom) {
    const double f0 = arcFrom / arc_;
    const double f1 = arcTo / arc_;
    // The second half of the arc, f0 = 0.5 to f1 = 1, starts at 135 degrees and sweeps -45 to the
    // top.
    path.arcTo(QRectF(0, 0, 2 * r_, 2 * r_), 180 - 90 * f0, -90 * (f1 - f0));
  }
  // Horizontal line.
  if (to > first_ + arc_) path.lineTo(pointAt(to));
  return path;
}

void QuelvaLogoLegPainter::paint(QPainter& painter, QSizeF size) const {
  const double penWidth = strokeWidth * widthMultiplier;
  // Written as a negation so that a NaN width is turned away too.
  if (!(penWidth > 0)) return;
  const double r = std::clamp(cornerRadius, 0.0, 1000.0);
  const double s = std::clamp(start, 0.0, 1.0);
  const double e = std::clamp(end, 0.0, 1.0);
  const QuelvaLegPath leg(size, r);
  const double length = leg.length();
  // On a length of 100, start 0 and end 0.25 give 0 to 25, or 75 to 100 when reversed.
  const double from = reversed ? (1 - e) * length : s * length;
  const double to = reversed ? (1 - s) * length : e * length;

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (to > from) {
    painter.setPen(QPen(color, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(leg.stretch(from, to));
  }
  // The head dot marks the growing end while a stretch is partly drawn.
  if (e < 1 && e > s) {
    const double at = reversed ? (1 - e) * length : e * length;
    if (at > 0) {
      QColor dot = color;
      dot.setAlphaF(color.alphaF() * 0.6);
      painter.setPen(Qt::NoPen);
      painter.setBrush(dot);
      const double radius = 0.6 * penWidth;
      painter.drawEllipse(leg.pointAt(at), radius, radius);
    }
  }
  painter.restore();
}

std::pair<QuelvaLogoLegPainter, QuelvaLogoLegPainter> QuelvaLogo::legPainters(const QRectF& space) const {
  const double s = std::min(space.width(), space.height());
  QuelvaLogoLegPainter shortLeg;
  shortLeg.color = color;
  shortLeg.strokeWidth = std::clamp(strokeFactor, 0.0, 1.0) * s;
  shortLeg.cornerRadius = std::clamp(cornerFactor, 0.0, 1.0) * s;
  shortLeg.reversed = false;
  shortLeg.start = start;
  shortLeg.end = end;
  shortLeg.widthMultiplier = widthMultiplier;
  // Copied once the shared values are set, so the legs differ just in colour and direction.
  QuelvaLogoLegPainter tallLeg = shortLeg;
  tallLeg.color = secondColor.value_or(color);
  tallLeg.reversed = reversed;
  return {shortLeg, tallLeg};
}

void QuelvaLogo::paint(QPainter& painter, const QRectF& space) const {
  const double mh = space.height();
  // The 17 : 30 box centred in the space; both legs are as wide as it and
  // rest on its bottom edge.
  const double boxHeight = std::min(mh, space.width() / kLogoAspect);
  const double boxWidth = boxHeight * kLogoAspect;
  const double left = space.center().x() - boxWidth / 2;
  const double bottom = space.center().y() + boxHeight / 2;
  const auto [shortLeg, tallLeg] = legPainters(space);
  painter.save();
  // Moving up by the leg's height rests its lower end on the box: in a 100 by 30 space at the
  // origin, the short leg starts at (41.5, 18) and is 12 high.
  painter.translate(left, bottom - 0.4 * mh);
  shortLeg.paint(painter, QSizeF(boxWidth, 0.4 * mh));
  painter.restore();
  painter.save();
  painter.translate(left, bottom - mh);
  tallLeg.paint(painter, QSizeF(boxWidth, mh));
  painter.restore();
}

}  // namespace ravureda
