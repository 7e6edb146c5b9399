/*
 * Draws a set of small icons as vector strokes in one colour, straight from code with no image
 * files or fonts. One painting routine fits a square grid into the box it is given and picks the
 * strokes by icon. Two callers sit on top of it: one renders the strokes into pixmaps, wraps them
 * in a QIcon and keeps the result in a static store for the next request, the other is a widget
 * that paints them afresh at each paint event. Whatever the routine changes on the painter is
 * undone before it returns, so a caller can go on drawing with its own state.
 */
#include "quelva_ravureda/src/widgets/line_icon.h"

#include "quelva_ravureda/src/core/paint_probe.h"
#include "quelva_ravureda/src/core/ui_scale.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>
#include <utility>

namespace ravureda {

namespace {
// The value of head is both the half width and the height of the arrow head, so its two strokes
// run at 45 degrees. With x 12, bottom 15.6 and head 4.8 they go from (7.2, 10.8) to the tip at
// (12, 15.6) and back up to (16.8, 10.8).
void drawLineIconArrowDown(QPainter& painter, double x, double top, double bottom, double head) {
  painter.drawLine(QPointF(x, top), QPointF(x, bottom));
  painter.drawPolyline(QPolygonF({{x - head, bottom - head}, {x, bottom}, {x + head, bottom - head}}));
}
}  // namespace

// The stroke is in grid units, not pixels, because the pen is scaled along with the shapes: a
// stroke of 2 comes out 4 units wide in a box of 48 by 48. The exception is 0, which Qt treats as
// a cosmetic pen, one pixel wide at any scale.
void paintLineIcon(QPainter& painter, const QRectF& box, LineIcon icon, const QColor& color, double stroke) {
  // Told before the save and the transform, so the painter still has the caller's coordinates, the
  // ones box is given in.
  if (activePaintProbe) activePaintProbe->lineIcon(painter, box, static_cast<int>(icon));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Drawn on a 24-unit grid, as icon sets are.
  const double side = std::min(box.width(), box.height());
  // Centres the square in a box that is not square: a box of 40 by 24 at the origin gives side 24
  // and a shift of 8 to the right and 0 down. The shift has to come before the scale, as it is in
  // the caller's units and would otherwise be multiplied by side / 24.
  painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  painter.scale(side / 24.0, side / 24.0);
  QPen pen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // A filled spot with no pen, so its radius is exact and does not grow with the stroke. The inner
  // save and restore bring the outline pen and the empty brush back, so a case can go on with
  // strokes after a dot.
  const auto dot = [&](QPointF at, double radius = 1.2) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(at, radius, radius);
    painter.restore();
  };
  // Coordinates below are grid units with y growing downwards, and shapes stay a little inside 0
  // to 24 to leave room for the width of the pen. There is no default: a value without a case
  // draws nothing and still reaches the restore at the end.
  switch (icon) {
    case LineIcon::errorOutline:
      painter.drawEllipse(QPointF(12, 12), 9, 9);
      painter.drawLine(QPointF(12, 7.5), QPointF(12, 12.5));
      dot({12, 16.2});
      break;
    case LineIcon::checkCircleOutline:
      painter.drawEllipse(QPointF(12, 12), 9, 9);
      painter.drawPolyline(QPolygonF({{8, 12.2}, {10.8, 15}, {16.2, 9.4}}));
      break;
    case LineIcon::infoOutline:
      painter.drawEllipse(QPointF(12, 12), 9, 9);
      painter.drawLine(QPointF(12, 11), QPointF(12, 16.5));
      dot({12, 7.8});
      break;
    case LineIcon::warning: {
      QPainterPath triangle;
      triangle.moveTo(12, 3.8);
      triangle.lineTo(21, 19.8);
      triangle.lineTo(3, 19.8);
      triangle.closeSubpath();
      painter.drawPath(triangle);
      painter.drawLine(QPointF(12, 9.6), QPointF(12, 13.6));
      dot({12, 16.6}, 1.1);
      break;
    }
    case LineIcon::check:
      painter.drawPolyline(QPolygonF({{5, 12.5}, {9.5, 17}, {19, 7.5}}));
      break;
    case LineIcon::close:
      painter.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
      painter.drawLine(QPointF(17.5, 6.5), QPointF(6.5, 17.5));
      break;
    case LineIcon::edit: {
      QPainterPath pencil;
      pencil.moveTo(4, 20);
      pencil.lineTo(4.8, 16);
      pencil.lineTo(15.5, 5.3);
      pencil.lineTo(18.7, 8.5);
      pencil.lineTo(8, 19.2);
      pencil.closeSubpath();
      painter.drawPath(pencil);
      painter.drawLine(QPointF(13.3, 7.5), QPointF(16.5, 10.7));
      break;
    }
    case LineIcon::trash:
      painter.drawLine(QPointF(4.5, 6.5), QPointF(19.5, 6.5));
      painter.drawPolyline(QPolygonF({{9.5, 6.5}, {9.5, 4}, {14.5, 4}, {14.5, 6.5}}));
      painter.drawPolyline(QPolygonF({{6.5, 6.5}, {7.5, 20}, {16.5, 20}, {17.5, 6.5}}));
      break;
    // One continuous wire, traced from the outer right side inwards. A negative sweep runs
    // clockwise, so the first arc goes under from (15.5, 16) to (8.5, 16). Each arc's rectangle
    // has to begin where the last line stopped, since arcTo joins any gap with a straight line;
    // the one from (8.5, 6) to the top arc's start at (8.5, 5.5) lies on the wire itself and does
    // not show.
    case LineIcon::attachFile: {
      QPainterPath clip;
      clip.moveTo(15.5, 7);
      clip.lineTo(15.5, 16);
      clip.arcTo(QRectF(8.5, 12.5, 7, 7), 0, -180);
      clip.lineTo(8.5, 6);
      clip.arcTo(QRectF(8.5, 3, 5, 5), 180, -180);
      clip.lineTo(13.5, 15.5);
      clip.arcTo(QRectF(10.5, 14, 3, 3), 0, -180);
      clip.lineTo(10.5, 7);
      painter.drawPath(clip);
      break;
    }
    // Both share the sheet and its folded corner; only document gets the three lines of text.
    case LineIcon::file:
    case LineIcon::document: {
      QPainterPath sheet;
      sheet.moveTo(6, 3);
      sheet.lineTo(14, 3);
      sheet.lineTo(19, 8);
      sheet.lineTo(19, 21);
      sheet.lineTo(6, 21);
      sheet.closeSubpath();
      painter.drawPath(sheet);
      painter.drawPolyline(QPolygonF({{14, 3}, {14, 8}, {19, 8}}));
      if (icon == LineIcon::document)
        for (const double y : {12.5, 15.5, 18.5}) painter.drawLine(QPointF(9, y), QPointF(16, y));
      break;
    }
    case LineIcon::brokenImage:
      painter.drawRoundedRect(QRectF(3.5, 4.5, 17, 15), 2, 2);
      painter.drawPolyline(QPolygonF({{3.5, 15}, {8, 11}, {11, 14}, {13, 12.5}, {11.5, 10}, {14, 7.5}}));
      // With just two points, bare braces could also be read as the two corners of a QRectF, which
      // QPolygonF takes as well; naming the list type keeps them two points of a line.
      painter.drawPolyline(QPolygonF(QList<QPointF>{{15.5, 13.5}, {20.5, 17}}));
      break;
    case LineIcon::image:
      painter.drawRoundedRect(QRectF(3.5, 4.5, 17, 15), 2, 2);
      painter.drawPolyline(QPolygonF({{3.5, 16.5}, {9, 11}, {14, 16}, {16, 14}, {20.5, 18}}));
      dot({15.5, 8.8}, 1.4);
      break;
    case LineIcon::calendar:
      painter.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
      painter.drawLine(QPointF(3.5, 10), QPointF(20.5, 10));
      painter.drawLine(QPointF(8, 3), QPointF(8, 7));
      painter.drawLine(QPointF(16, 3), QPointF(16, 7));
      dot({8, 14.5}, 1.1);
      dot({12, 14.5}, 1.1);
      dot({16, 14.5}, 1.1);
      break;
    case LineIcon::store:
      painter.drawPolyline(QPolygonF({{5, 10.5}, {5, 20}, {19, 20}, {19, 10.5}}));
      painter.drawPolygon(QPolygonF({{4.5, 4.5}, {19.5, 4.5}, {21, 9.5}, {3, 9.5}}));
      painter.drawRect(QRectF(10, 14, 4, 6));
      break;
    case LineIcon::feedback: {
      QPainterPath bubble;
      bubble.addRoundedRect(QRectF(3.5, 3.5, 17, 13), 2.5, 2.5);
      painter.drawPath(bubble);
      painter.drawPolyline(QPolygonF({{8, 16.5}, {6, 20.5}, {11.5, 16.5}}));
      painter.drawLine(QPointF(12, 6.8), QPointF(12, 10.6));
      dot({12, 13.3}, 1.1);
      break;
    }
    case LineIcon::download:
      drawLineIconArrowDown(painter, 12, 3.6, 15.6, 4.8);
      painter.drawLine(QPointF(4.8, 20.4), QPointF(19.2, 20.4));
      break;
    case LineIcon::systemUpdate: {
      // A ring open at the top left, its arrow head pointing on around it.
      painter.drawArc(QRectF(2.9, 2.9, 18.2, 18.2), 120 * 16, 300 * 16);
      // The point where the arc starts, worked out by hand to hang the arrow head on it. The 9.1
      // is half the arc's rectangle of 18.2 and the 120 its start angle, so the three have to
      // change together. The sine is subtracted because Qt's angles run counter-clockwise while y
      // grows downwards: the point is about (7.45, 4.12).
      const QPointF end(12 + 9.1 * std::cos(M_PI * 120 / 180), 12 - 9.1 * std::sin(M_PI * 120 / 180));
      painter.drawLine(end, end + QPointF(3.8, 0));
      painter.drawLine(end, end + QPointF(0, -3.8));
      drawLineIconArrowDown(painter, 12, 7.7, 15.8, 3.1);
      break;
    }
    case LineIcon::lock: {
      painter.drawRoundedRect(QRectF(4.5, 10.5, 15, 10), 2.5, 2.5);
      QPainterPath shackle;
      shackle.moveTo(7.5, 10.5);
      shackle.lineTo(7.5, 7.5);
      // The rectangle spans x from 7.5 to 16.5 with its centre at y 7.5, so the arc picks up at
      // the end of the left leg, goes over the top and comes down at (16.5, 7.5), right above the
      // end of the other leg.
      shackle.arcTo(QRectF(7.5, 3, 9, 9), 180, -180);
      shackle.lineTo(16.5, 10.5);
      painter.drawPath(shackle);
      painter.drawLine(QPointF(12, 14.5), QPointF(12, 16.5));
      break;
    }
    case LineIcon::qrCode: {
      // The three finder squares; the fourth corner, at the bottom right, gets only a few loose
      // strokes.
      for (const QPointF corner : {QPointF(3.5, 3.5), QPointF(14.5, 3.5), QPointF(3.5, 14.5)}) {
        painter.drawRect(QRectF(corner, QSizeF(6, 6)));
      }
      painter.drawLine(QPointF(14.5, 14.5), QPointF(14.5, 16));
      painter.drawLine(QPointF(18, 14.5), QPointF(20.5, 14.5));
      painter.drawLine(QPointF(17.5, 18), QPointF(17.5, 20.5));
      painter.drawLine(QPointF(20.5, 18), QPointF(20.5, 20.5));
      break;
    }
    case LineIcon::copy:
      painter.drawRoundedRect(QRectF(8.5, 8.5, 12, 12), 2, 2);
      painter.drawPolyline(QPolygonF{QPointF(15.5, 5.5), QPointF(15.5, 3.5), QPointF(3.5, 3.5), QPointF(3.5, 15.5),
                                     QPointF(5.5, 15.5)});
      break;
    case LineIcon::upload:
      painter.drawLine(QPointF(12, 16), QPointF(12, 4));
      painter.drawPolyline(QPolygonF{QPointF(7, 9), QPointF(12, 4), QPointF(17, 9)});
      painter.drawPolyline(QPolygonF{QPointF(4, 15), QPointF(4, 20), QPointF(20, 20), QPointF(20, 15)});
      break;
    case LineIcon::search:
      painter.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
      painter.drawLine(QPointF(15.3, 15.3), QPointF(20.5, 20.5));
      break;
    case LineIcon::filter:
      painter.drawPolygon(QPolygonF({{3.5, 4.5}, {20.5, 4.5}, {14, 12.5}, {14, 19.5}, {10, 17.5}, {10, 12.5}}));
      break;
    case LineIcon::microphone:
      painter.drawRoundedRect(QRectF(9, 3, 6, 11), 3, 3);
      // Angles are in sixteenths of a degree, counter-clockwise from three o'clock, hence the
      // factor 16. From 180 degrees over another 180 is the lower half, a cradle whose lowest
      // point is at y 17.5, where the stand begins.
      painter.drawArc(QRectF(5.5, 5, 13, 12.5), 180 * 16, 180 * 16);
      painter.drawLine(QPointF(12, 17.5), QPointF(12, 21));
      painter.drawLine(QPointF(8.5, 21), QPointF(15.5, 21));
      break;
    // These three are solid: filled with the colour and without a pen, so the stroke argument has
    // no effect on them.
    case LineIcon::stop:
    case LineIcon::play:
    case LineIcon::pause: {
      painter.save();
      painter.setPen(Qt::NoPen);
      painter.setBrush(color);
      if (icon == LineIcon::stop) {
        painter.drawRoundedRect(QRectF(6, 6, 12, 12), 2, 2);
      } else if (icon == LineIcon::play) {
        painter.drawPolygon(QPolygonF({{8, 5}, {19.5, 12}, {8, 19}}));
      } else {
        painter.drawRoundedRect(QRectF(6.5, 5, 4, 14), 1, 1);
        painter.drawRoundedRect(QRectF(13.5, 5, 4, 14), 1, 1);
      }
      painter.restore();
      break;
    }
    case LineIcon::equalizer:
      painter.drawLine(QPointF(5, 11), QPointF(5, 19));
      painter.drawLine(QPointF(9.7, 5), QPointF(9.7, 19));
      painter.drawLine(QPointF(14.3, 8), QPointF(14.3, 19));
      painter.drawLine(QPointF(19, 13), QPointF(19, 19));
      break;
    case LineIcon::sparkle: {
      QPainterPath star;
      star.moveTo(12, 3);
      // Control points close to the centre pull the sides inwards and leave four sharp tips. The
      // middle of this first side lies at (14.75, 9.25), well inside the straight line between its
      // two tips.
      star.quadTo(13, 11, 21, 12);
      star.quadTo(13, 13, 12, 21);
      star.quadTo(11, 13, 3, 12);
      star.quadTo(11, 11, 12, 3);
      painter.drawPath(star);
      break;
    }
    case LineIcon::openInNew:
      painter.drawPolyline(QPolygonF({{11, 5}, {5, 5}, {5, 19}, {19, 19}, {19, 13}}));
      painter.drawLine(QPointF(12, 12), QPointF(19.5, 4.5));
      painter.drawPolyline(QPolygonF({{14, 4.5}, {19.5, 4.5}, {19.5, 10}}));
      break;
    case LineIcon::plus:
      painter.drawLine(QPointF(12, 5), QPointF(12, 19));
      painter.drawLine(QPointF(5, 12), QPointF(19, 12));
      break;
    // Drawn lying flat around the origin and then turned, which keeps the numbers simple. A
    // negative angle turns counter-clockwise, so the chain rises to the right. The two rings leave
    // a gap of 1 unit between -0.5 and 0.5, and the line from -3.5 to 3.5 bridges it.
    case LineIcon::link: {
      painter.save();
      painter.translate(12, 12);
      painter.rotate(-45);
      painter.drawRoundedRect(QRectF(-9.5, -3.5, 9, 7), 3.5, 3.5);
      painter.drawRoundedRect(QRectF(0.5, -3.5, 9, 7), 3.5, 3.5);
      painter.drawLine(QPointF(-3.5, 0), QPointF(3.5, 0));
      painter.restore();
      break;
    }
    case LineIcon::globe:
      painter.drawEllipse(QPointF(12, 12), 8.5, 8.5);
      // As tall as the outer circle but narrower, so the two touch at the top and the bottom like
      // a meridian.
      painter.drawEllipse(QPointF(12, 12), 3.8, 8.5);
      painter.drawLine(QPointF(3.5, 12), QPointF(20.5, 12));
      break;
    case LineIcon::shoppingBag: {
      painter.drawRoundedRect(QRectF(4.5, 8, 15, 12.5), 1.5, 1.5);
      QPainterPath handle;
      handle.moveTo(8.5, 10.5);
      handle.lineTo(8.5, 7);
      // Half a circle of radius 3.5 around (12, 7), from the top of the left side to the top of
      // the right one. Both ends of the handle reach down to y 10.5, past the bag's edge at y 8.
      handle.arcTo(QRectF(8.5, 3.5, 7, 7), 180, -180);
      handle.lineTo(15.5, 10.5);
      painter.drawPath(handle);
      break;
    }
    case LineIcon::label:
      painter.drawPolygon(QPolygonF({{3.5, 7}, {15, 7}, {20.5, 12}, {15, 17}, {3.5, 17}}));
      dot({14.5, 12}, 1.2);
      break;
    case LineIcon::translate:
      painter.drawPolyline(QPolygonF({{3, 20}, {7, 9}, {11, 20}}));
      painter.drawLine(QPointF(4.5, 16), QPointF(9.5, 16));
      painter.drawLine(QPointF(12, 5), QPointF(21, 5));
      painter.drawLine(QPointF(16.5, 3), QPointF(16.5, 5));
      painter.drawPolyline(QPolygonF({{19, 5}, {17.5, 10}, {14, 13}}));
      painter.drawLine(QPointF(15.5, 8.5), QPointF(20.5, 13));
      break;
    case LineIcon::payments:
      painter.drawRoundedRect(QRectF(3, 6.5, 18, 11), 1.5, 1.5);
      painter.drawEllipse(QPointF(12, 12), 2.5, 2.5);
      break;
    // Tips and notches in turn, clockwise from the top. The points mirror each other around x 12,
    // so each pair adds up to 24, such as 14.6 and 9.4 or 17.3 and 6.7; move one and its partner
    // has to follow. drawPolygon closes the outline.
    case LineIcon::star:
      painter.drawPolygon(QPolygonF({{12, 3.5},
                                     {14.6, 9},
                                     {20.5, 9.6},
                                     {16, 13.6},
                                     {17.3, 19.5},
                                     {12, 16.5},
                                     {6.7, 19.5},
                                     {8, 13.6},
                                     {3.5, 9.6},
                                     {9.4, 9}}));
      break;
    case LineIcon::searchOff:
      painter.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
      painter.drawLine(QPointF(15.3, 15.3), QPointF(20.5, 20.5));
      // Runs on the same diagonal as the handle, through the centre of the lens and out at the
      // other side.
      painter.drawLine(QPointF(3.5, 3.5), QPointF(20.5, 20.5));
      break;
    case LineIcon::moreVertical:
      dot({12, 5.5}, 1.8);
      dot({12, 12}, 1.8);
      dot({12, 18.5}, 1.8);
      break;
    case LineIcon::apps:
      for (const QPointF corner : {QPointF(4, 4), QPointF(13.5, 4), QPointF(4, 13.5), QPointF(13.5, 13.5)})
        painter.drawRoundedRect(QRectF(corner, QSizeF(6.5, 6.5)), 1.5, 1.5);
      break;
    case LineIcon::archive:
      painter.drawRect(QRectF(3.5, 4.5, 17, 4));
      painter.drawPolyline(QPolygonF{QPointF(5, 8.5), QPointF(5, 19.5), QPointF(19, 19.5), QPointF(19, 8.5)});
      painter.drawLine(QPointF(10, 12.5), QPointF(14, 12.5));
      break;
    case LineIcon::eye:
    case LineIcon::eyeOff: {
      QPainterPath eye;
      eye.moveTo(2.5, 12);
      // A curve gets only halfway to its control point: with the ends at y 12 and the control at
      // 2.5 the upper lid peaks at 7.25, and the lower one at 16.75. The iris of radius 3 covers 9
      // to 15 and so fits between them.
      eye.quadTo(12, 2.5, 21.5, 12);
      eye.quadTo(12, 21.5, 2.5, 12);
      painter.drawPath(eye);
      painter.drawEllipse(QPointF(12, 12), 3, 3);
      if (icon == LineIcon::eyeOff) painter.drawLine(QPointF(4, 4), QPointF(20, 20));
      break;
    }
    // A hexagon split by three lines that meet at (12, 12), which turns it into the top and two
    // sides of a cube.
    case LineIcon::box:
      painter.drawPolygon(QPolygonF({{12, 3}, {20.5, 7.5}, {20.5, 16.5}, {12, 21}, {3.5, 16.5}, {3.5, 7.5}}));
      painter.drawPolyline(QPolygonF{QPointF(3.5, 7.5), QPointF(12, 12), QPointF(20.5, 7.5)});
      painter.drawLine(QPointF(12, 12), QPointF(12, 21));
      break;
    case LineIcon::code:
      painter.drawPolyline(QPolygonF{QPointF(8.5, 6.5), QPointF(3, 12), QPointF(8.5, 17.5)});
      painter.drawPolyline(QPolygonF{QPointF(15.5, 6.5), QPointF(21, 12), QPointF(15.5, 17.5)});
      break;
    case LineIcon::briefcase:
      painter.drawRoundedRect(QRectF(3, 7.5, 18, 12.5), 2, 2);
      painter.drawPolyline(QPolygonF{QPointF(9, 7.5), QPointF(9, 4.5), QPointF(15, 4.5), QPointF(15, 7.5)});
      painter.drawLine(QPointF(3, 13), QPointF(21, 13));
      break;
    case LineIcon::category:
      painter.drawPolygon(QPolygonF({{7.5, 3.5}, {11.5, 10.5}, {3.5, 10.5}}));
      painter.drawEllipse(QPointF(17, 7), 3.5, 3.5);
      painter.drawRect(QRectF(3.5, 13.5, 7, 7));
      painter.drawRect(QRectF(13.5, 13.5, 7, 7));
      break;
    case LineIcon::wallet:
      painter.drawRoundedRect(QRectF(3, 6, 18, 14), 2.5, 2.5);
      painter.drawPolyline(QPolygonF{QPointF(5, 6), QPointF(16, 3.5), QPointF(17, 6)});
      painter.drawRoundedRect(QRectF(14, 11, 7, 4.5), 1.5, 1.5);
      break;
    case LineIcon::barChart:
      painter.drawLine(QPointF(3, 20.5), QPointF(21, 20.5));
      // Each bar's top and height add up to 20.5, the base line, so a new height needs a new top
      // as well: 12 + 8.5, 5 + 15.5, 9 + 11.5.
      painter.drawRect(QRectF(5, 12, 3.5, 8.5));
      painter.drawRect(QRectF(10.25, 5, 3.5, 15.5));
      painter.drawRect(QRectF(15.5, 9, 3.5, 11.5));
      break;
    case LineIcon::folder:
      painter.drawPolygon(QPolygonF({{3, 6}, {9.5, 6}, {11.5, 8.5}, {21, 8.5}, {21, 19}, {3, 19}}));
      break;
    case LineIcon::video:
      painter.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
      painter.drawPolygon(QPolygonF({{10, 9}, {15, 12}, {10, 15}}));
      break;
    case LineIcon::audio:
      painter.drawPolyline(QPolygonF({{10, 17}, {10, 4}, {19, 2.5}, {19, 15}}));
      // The heads sit to the left of their stems and just touch them: 7.5 + 2.6 is 10.1 for the
      // stem at 10, and 16.5 + 2.6 is 19.1 for the one at 19.
      dot({7.5, 17.5}, 2.6);
      dot({16.5, 15.5}, 2.6);
      break;
    case LineIcon::chevron:
      painter.drawPolyline(QPolygonF({{9, 5}, {16, 12}, {9, 19}}));
      break;
    // The same two strokes as plus, written out a second time, so a change to one does not reach
    // the other.
    case LineIcon::add:
      painter.drawLine(QPointF(12, 5), QPointF(12, 19));
      painter.drawLine(QPointF(5, 12), QPointF(19, 12));
      break;
    case LineIcon::refresh:
      // From 30 degrees over 300 to 330, which leaves a gap of 60 degrees on the right. The arc
      // starts near (18.1, 8.5), next to the corner of the arrow head at (18.8, 8.4).
      painter.drawArc(QRectF(5, 5, 14, 14), 30 * 16, 300 * 16);
      painter.drawPolyline(QPolygonF({{19.5, 3.5}, {18.8, 8.4}, {14, 7.6}}));
      break;
    case LineIcon::palette: {
      // Closed by its last curve, which ends at the first point (12, 3). The bite at the lower
      // right comes from the curves between (12, 21) and (16, 15.5).
      QPainterPath palette;
      palette.moveTo(12, 3);
      palette.cubicTo(6.5, 3, 3, 7, 3, 12);
      palette.cubicTo(3, 17, 7, 21, 12, 21);
      palette.cubicTo(13.5, 21, 14, 20, 13.6, 18.8);
      palette.cubicTo(13, 17, 14, 15.5, 16, 15.5);
      palette.lineTo(17.5, 15.5);
      palette.cubicTo(19.5, 15.5, 21, 14, 21, 11.5);
      palette.cubicTo(21, 6.8, 17, 3, 12, 3);
      painter.drawPath(palette);
      dot({7.5, 11.5}, 1.4);
      dot({10, 7.3}, 1.4);
      dot({15, 7.5}, 1.4);
      break;
    }
    case LineIcon::textFields:
      painter.drawLine(QPointF(3, 5), QPointF(13, 5));
      painter.drawLine(QPointF(8, 5), QPointF(8, 19));
      painter.drawLine(QPointF(14, 11), QPointF(21, 11));
      painter.drawLine(QPointF(17.5, 11), QPointF(17.5, 19));
      break;
    case LineIcon::dragHandle:
      for (const double y : {6.0, 12.0, 18.0}) {
        dot({9, y}, 1.6);
        dot({15, y}, 1.6);
      }
      break;
    case LineIcon::settings: {
      painter.drawEllipse(QPointF(12, 12), 3, 3);
      QPainterPath cog;
      // Eight teeth, 45 degrees apart, each a short spoke from the ring of radius 6.5 out to
      // radius 9. The moveTo starts a new piece for each tooth, so they are not joined to one
      // another. Tooth 1 runs from about (16.6, 16.6) to (18.4, 18.4).
      for (int tooth = 0; tooth < 8; ++tooth) {
        const double angle = tooth * std::numbers::pi / 4;
        const QPointF inner(12 + 6.5 * std::cos(angle), 12 + 6.5 * std::sin(angle));
        const QPointF outer(12 + 9 * std::cos(angle), 12 + 9 * std::sin(angle));
        cog.moveTo(inner);
        cog.lineTo(outer);
      }
      painter.drawPath(cog);
      painter.drawEllipse(QPointF(12, 12), 6.5, 6.5);
      break;
    }
    case LineIcon::unfold:
      painter.drawPolyline(QPolygonF({{7, 9}, {12, 4}, {17, 9}}));
      painter.drawPolyline(QPolygonF({{7, 15}, {12, 20}, {17, 15}}));
      break;
    case LineIcon::undo:
    case LineIcon::redo: {
      painter.save();
      // redo is undo mirrored: the shift and the negative scale turn x into 24 - x, so the arrow's
      // tip at 5 lands on 19. The shift has to come first, or the scale would flip it too and move
      // the icon off the grid.
      if (icon == LineIcon::redo) {
        painter.translate(24, 0);
        painter.scale(-1, 1);
      }
      QPainterPath curve;
      curve.moveTo(5, 10);
      curve.lineTo(15, 10);
      curve.cubicTo(22, 10, 22, 19, 15, 19);
      curve.lineTo(9, 19);
      painter.drawPath(curve);
      painter.drawPolyline(QPolygonF({{9, 6}, {5, 10}, {9, 14}}));
      painter.restore();
      break;
    }
    case LineIcon::title:
      painter.drawLine(QPointF(5, 5.5), QPointF(19, 5.5));
      painter.drawLine(QPointF(12, 5.5), QPointF(12, 19.5));
      painter.drawLine(QPointF(9, 19.5), QPointF(15, 19.5));
      break;
    case LineIcon::cropRotate:
      painter.drawPolyline(QPolygonF({{7, 2.5}, {7, 17}, {21.5, 17}}));
      painter.drawPolyline(QPolygonF({{2.5, 7}, {17, 7}, {17, 21.5}}));
      // A quarter turn from (21, 6.5) up to (16, 1.5), where the arrow head below has its tip.
      painter.drawArc(QRectF(11, 1.5, 10, 10), 0, 90 * 16);
      painter.drawPolyline(QPolygonF({{14.5, 0.8}, {16, 1.5}, {14.5, 3}}));
      break;
    case LineIcon::tune:
      // Each pair is a row's y and the x of its knob. The track stops 2.2 short of the knob on
      // both sides, the knob's own radius, so no line crosses the ring: with the knob at 15 it
      // runs from 3.5 to 12.8 and from 17.2 to 20.5.
      for (const auto& [y, knob] : {std::pair{6.0, 15.0}, std::pair{12.0, 8.0}, std::pair{18.0, 13.0}}) {
        painter.drawLine(QPointF(3.5, y), QPointF(knob - 2.2, y));
        painter.drawLine(QPointF(knob + 2.2, y), QPointF(20.5, y));
        painter.drawEllipse(QPointF(knob, y), 2.2, 2.2);
      }
      break;
    case LineIcon::blurDrop: {
      QPainterPath drop;
      drop.moveTo(12, 3);
      drop.cubicTo(16, 8, 19, 11, 19, 14.5);
      drop.cubicTo(19, 18.5, 16, 21, 12, 21);
      drop.cubicTo(8, 21, 5, 18.5, 5, 14.5);
      drop.cubicTo(5, 11, 8, 8, 12, 3);
      painter.drawPath(drop);
      dot({9, 14}, 1);
      dot({9, 17.5}, 1);
      dot({12, 12}, 1);
      dot({12, 15.5}, 1);
      dot({12, 19}, 1);
      break;
    }
    case LineIcon::sticker: {
      QPainterPath face;
      face.moveTo(20, 13);
      face.arcTo(QRectF(3, 3, 18, 18), -3.2, -326.8);
      face.lineTo(20, 13);
      painter.drawPath(face);
      painter.drawLine(QPointF(13, 20.5), QPointF(20.5, 13));
      dot({9.5, 10}, 1.2);
      dot({14.5, 10}, 1.2);
      // Negative angles lie below the centre and a negative span goes clockwise, so this is the
      // lower curve from -20 to -160 degrees, a smile.
      painter.drawArc(QRectF(8, 10, 8, 6), -20 * 16, -140 * 16);
      break;
    }
    case LineIcon::send: {
      QPainterPath plane;
      plane.moveTo(3, 4);
      plane.lineTo(21, 12);
      plane.lineTo(3, 20);
      // The notch in the tail; the fold line drawn afterwards starts from this same point.
      plane.lineTo(6, 12);
      plane.closeSubpath();
      painter.drawPath(plane);
      painter.drawLine(QPointF(6, 12), QPointF(13, 12));
      break;
    }
    case LineIcon::arrowUp:
      painter.drawLine(QPointF(12, 19.5), QPointF(12, 4.5));
      painter.drawPolyline(QPolygonF({{6, 10.5}, {12, 4.5}, {18, 10.5}}));
      break;
    case LineIcon::formatBold: {
      QPainterPath letter;
      letter.moveTo(7.5, 4.5);
      letter.lineTo(13, 4.5);
      letter.cubicTo(17.5, 4.5, 17.5, 11.5, 13, 11.5);
      letter.lineTo(7.5, 11.5);
      letter.moveTo(7.5, 11.5);
      letter.lineTo(14, 11.5);
      letter.cubicTo(19, 11.5, 19, 19.5, 14, 19.5);
      letter.lineTo(7.5, 19.5);
      letter.closeSubpath();
      painter.drawPath(letter);
      // The closeSubpath above joins only the lower bowl, back to its own moveTo at (7.5, 11.5).
      // This stroke gives the stem its full height, beside the upper bowl too.
      painter.drawLine(QPointF(7.5, 4.5), QPointF(7.5, 19.5));
      break;
    }
    case LineIcon::formatItalic:
      painter.drawLine(QPointF(10, 4.5), QPointF(18, 4.5));
      painter.drawLine(QPointF(6, 19.5), QPointF(14, 19.5));
      painter.drawLine(QPointF(14.5, 4.5), QPointF(9.5, 19.5));
      break;
    case LineIcon::formatUnderline: {
      QPainterPath letter;
      letter.moveTo(7, 4);
      letter.lineTo(7, 11);
      letter.cubicTo(7, 17.5, 17, 17.5, 17, 11);
      letter.lineTo(17, 4);
      painter.drawPath(letter);
      painter.drawLine(QPointF(5, 20.5), QPointF(19, 20.5));
      break;
    }
    case LineIcon::formatStrikethrough: {
      QPainterPath letter;
      letter.moveTo(16.5, 6.5);
      letter.cubicTo(15, 3.5, 7, 3.5, 7.5, 8);
      letter.cubicTo(8, 10.5, 11, 11, 12, 11.2);
      // Starts a second piece, which leaves the letter open between y 11.2 and 13.5 for the bar at
      // 12.5 to pass through.
      letter.moveTo(13.5, 13.5);
      letter.cubicTo(17.5, 15, 17, 20.5, 12, 20.5);
      letter.cubicTo(9.5, 20.5, 7.5, 19.5, 7, 17.5);
      painter.drawPath(letter);
      painter.drawLine(QPointF(4, 12.5), QPointF(20, 12.5));
      break;
    }
    // The H is common to both; only the digit to its right differs.
    case LineIcon::header1:
    case LineIcon::header2:
      painter.drawLine(QPointF(3.5, 5.5), QPointF(3.5, 18.5));
      painter.drawLine(QPointF(12, 5.5), QPointF(12, 18.5));
      painter.drawLine(QPointF(3.5, 12), QPointF(12, 12));
      if (icon == LineIcon::header1) {
        painter.drawPolyline(QPolygonF({{15.5, 10.5}, {18.5, 8}, {18.5, 18.5}}));
      } else {
        QPainterPath two;
        two.moveTo(15, 10.5);
        two.cubicTo(15.5, 7, 21, 7, 21, 10.5);
        two.cubicTo(21, 13, 17, 15, 15, 18.5);
        two.lineTo(21, 18.5);
        painter.drawPath(two);
      }
      break;
    case LineIcon::paragraph: {
      QPainterPath bowl;
      bowl.moveTo(14, 4.5);
      bowl.lineTo(9.5, 4.5);
      bowl.cubicTo(4, 4.5, 4, 12.5, 9.5, 12.5);
      bowl.lineTo(11, 12.5);
      painter.drawPath(bowl);
      painter.drawLine(QPointF(11, 4.5), QPointF(11, 19.5));
      painter.drawLine(QPointF(15.5, 4.5), QPointF(15.5, 19.5));
      painter.drawLine(QPointF(14, 4.5), QPointF(18, 4.5));
      break;
    }
    case LineIcon::listNumbered:
      for (const double y : {6.0, 12.0, 18.0}) painter.drawLine(QPointF(10, y), QPointF(20.5, y));
      // The digits 1, 2 and 3 are plain strokes, so they look the same whatever fonts are
      // installed.
      painter.drawPolyline(QPolygonF({{3.5, 5}, {5, 4}, {5, 8}}));
      painter.drawPolyline(QPolygonF({{3.5, 11}, {6, 11}, {3.5, 14}, {6.2, 14}}));
      painter.drawPolyline(QPolygonF({{3.5, 16.5}, {6, 16.5}, {4.8, 18}, {6, 19.5}, {3.5, 19.5}}));
      break;
    case LineIcon::listBulleted:
      for (const double y : {6.0, 12.0, 18.0}) {
        painter.drawLine(QPointF(10, y), QPointF(20.5, y));
        dot({5, y}, 1.6);
      }
      break;
    case LineIcon::quote:
      for (const double x : {5.0, 13.5}) {
        // The dot's right edge, x + 2.5 + 2.4, is x + 4.9, exactly where the tail begins, so the
        // two read as one mark.
        dot({x + 2.5, 9}, 2.4);
        QPainterPath tail;
        tail.moveTo(x + 4.9, 9);
        tail.cubicTo(x + 4.9, 13.5, x + 3, 16, x + 0.5, 17);
        painter.drawPath(tail);
      }
      break;
    case LineIcon::horizontalRule: {
      painter.drawLine(QPointF(3.5, 12), QPointF(20.5, 12));
      QColor faint = color;
      // A share of the colour's own alpha rather than a fixed value, so a half transparent colour
      // gives lines of 0.2 and the rule in the middle stays the stronger one.
      faint.setAlphaF(color.alphaF() * 0.4);
      // The pen is replaced without a save of its own here; the restore after the switch puts the
      // caller's back. Strokes added to this case after this line would come out thin and faint.
      painter.setPen(QPen(faint, stroke * 0.75, Qt::SolidLine, Qt::RoundCap));
      painter.drawLine(QPointF(6, 6.5), QPointF(18, 6.5));
      painter.drawLine(QPointF(6, 17.5), QPointF(18, 17.5));
      break;
    }
    case LineIcon::keyboardHide:
      painter.drawRoundedRect(QRectF(3, 3.5, 18, 11.5), 1.5, 1.5);
      for (const double x : {7.0, 10.3, 13.7, 17.0}) dot({x, 7}, 0.9);
      for (const double x : {7.0, 17.0}) dot({x, 10}, 0.9);
      painter.drawLine(QPointF(9.5, 11.5), QPointF(14.5, 11.5));
      painter.drawPolyline(QPolygonF({{9, 18}, {12, 21}, {15, 18}}));
      break;
    case LineIcon::shield: {
      QPainterPath shield;
      shield.moveTo(12, 2.5);
      shield.lineTo(20, 5.5);
      shield.lineTo(20, 11);
      shield.quadTo(20, 18, 12, 21.5);
      shield.quadTo(4, 18, 4, 11);
      shield.lineTo(4, 5.5);
      shield.closeSubpath();
      painter.drawPath(shield);
      painter.drawPolyline(QPolygonF({{8.5, 12}, {11, 14.5}, {15.5, 9.5}}));
      break;
    }
    case LineIcon::truck:
      painter.drawRect(QRectF(2.5, 6, 11.5, 10));
      painter.drawPolyline(QPolygonF({{14, 9}, {18, 9}, {21.5, 12.5}, {21.5, 16}, {14, 16}}));
      painter.drawEllipse(QPointF(7, 17.5), 2, 2);
      painter.drawEllipse(QPointF(17.5, 17.5), 2, 2);
      break;
    case LineIcon::person:
      painter.drawEllipse(QPointF(12, 8), 4, 4);
      // The upper half of an ellipse centred on y 21: shoulders that rise from (19.5, 21) to (12,
      // 14) and fall to (4.5, 21).
      painter.drawArc(QRectF(4.5, 14, 15, 14), 0, 180 * 16);
      break;
    case LineIcon::mail:
      painter.drawRoundedRect(QRectF(3, 5.5, 18, 13), 2, 2);
      painter.drawPolyline(QPolygonF({{3.5, 7}, {12, 13}, {20.5, 7}}));
      break;
    case LineIcon::phone:
      painter.drawRoundedRect(QRectF(6.5, 2.5, 11, 19), 2.5, 2.5);
      painter.drawLine(QPointF(10.5, 18.5), QPointF(13.5, 18.5));
      break;
    case LineIcon::badge:
      painter.drawRoundedRect(QRectF(2.5, 5, 19, 14), 2, 2);
      painter.drawEllipse(QPointF(8, 10.5), 2, 2);
      painter.drawArc(QRectF(4.5, 13.5, 7, 6), 0, 180 * 16);
      painter.drawLine(QPointF(14, 10), QPointF(18.5, 10));
      painter.drawLine(QPointF(14, 14), QPointF(17, 14));
      break;
    case LineIcon::flashlight: {
      const QPolygonF head({{7, 3}, {17, 3}, {17, 7}, {14.5, 11}, {14.5, 21}, {9.5, 21}, {9.5, 11}, {7, 7}});
      // Here the stroke also picks the look: wider than kLineIconStroke fills the body with the
      // colour, while that width or a thinner one leaves an outline.
      if (stroke > kLineIconStroke) {
        painter.save();
        painter.setBrush(color);
        painter.drawPolygon(head);
        painter.restore();
      } else {
        painter.drawPolygon(head);
      }
      painter.drawLine(QPointF(7, 7), QPointF(17, 7));
      painter.drawLine(QPointF(12, 13.5), QPointF(12, 15.5));
      break;
    }
    case LineIcon::camera:
      painter.drawRoundedRect(QRectF(2.5, 7, 19, 13), 2, 2);
      painter.drawPolyline(QPolygonF({{8, 7}, {9.5, 4.5}, {14.5, 4.5}, {16, 7}}));
      painter.drawEllipse(QPointF(12, 13.5), 3.5, 3.5);
      break;
    case LineIcon::minus:
      painter.drawLine(QPointF(5, 12), QPointF(19, 12));
      break;
    case LineIcon::fitScreen:
      painter.drawPolyline(QPolygonF({{4, 9}, {4, 4}, {9, 4}}));
      painter.drawPolyline(QPolygonF({{15, 4}, {20, 4}, {20, 9}}));
      painter.drawPolyline(QPolygonF({{20, 15}, {20, 20}, {15, 20}}));
      painter.drawPolyline(QPolygonF({{9, 20}, {4, 20}, {4, 15}}));
      break;
    case LineIcon::table:
      painter.drawRoundedRect(QRectF(4, 3, 16, 18), 2, 2);
      painter.drawLine(QPointF(4, 9), QPointF(20, 9));
      painter.drawLine(QPointF(4, 15), QPointF(20, 15));
      painter.drawLine(QPointF(10, 9), QPointF(10, 21));
      break;
  }
  // Matches the save at the top and takes away the grid, the pen and the render hint. A case has
  // to leave by break: a return inside the switch would skip this and hand the caller a scaled
  // painter.
  painter.restore();
}

namespace {

// The key of the icon store: whatever changes the picture has to be a field here, or two different
// looks would share one icon. The comparison covers all fields by itself. The stroke is compared
// exactly, so widths that differ by a rounding error count as two looks.
struct LineIconLook {
  int icon;
  QRgb color;
  int size;
  double stroke;
  bool operator==(const LineIconLook&) const = default;
};

// QHash finds this by its argument's type, so it stays in the same namespace as the struct. A
// field left out here would cost only more collisions, as the comparison still tells the looks
// apart.
size_t qHash(const LineIconLook& look, size_t seed = 0) {
  return qHashMulti(seed, look.icon, look.color, look.size, look.stroke);
}

}  // namespace

// Looks in the store first and draws only on a miss. The static store has no lock and QPixmap
// belongs to the GUI thread, so calls have to come from there.
QIcon lineIcon(LineIcon icon, const QColor& color, int size, double stroke) {
  // The same looks are asked for again and again (a row of tabs, each with
  // its menu button; a list rebuilt): each is drawn once and shared. The
  // store is bounded: past a few hundred looks it starts again.
  static QHash<LineIconLook, QIcon> drawnLineIcons;
  // rgba() keeps the alpha, so the same hue at two opacities makes two entries.
  const LineIconLook look{static_cast<int>(icon), color.rgba(), size, stroke};
  if (const auto found = drawnLineIcons.constFind(look); found != drawnLineIcons.cend()) return *found;
  // Emptied as a whole, not entry by entry: with 512 looks stored, the next new one clears them
  // and is then stored alone. Icons already handed out stay valid, since a QIcon shares its data
  // by reference count.
  if (drawnLineIcons.size() >= 512) drawnLineIcons.clear();
  QIcon result;
  // One pixmap for plain screens and one for doubled ones, both in the same QIcon, which picks by
  // the screen's ratio. For size 20 they are 20 and 40 pixels wide.
  for (const double ratio : {1.0, 2.0}) {
    QPixmap pixmap(QSize(size, size) * ratio);
    // Set before the painter opens, so that it works in logical units: the box below is size by
    // size for both pixmaps, and the doubled one gets finer strokes rather than a small icon in
    // its corner.
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, so without this the strokes would lie on whatever was
    // in memory.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintLineIcon(painter, QRectF(0, 0, size, size), icon, color, stroke);
    // Painting has to be over before the pixmap is copied into the icon.
    painter.end();
    result.addPixmap(pixmap);
  }
  drawnLineIcons.insert(look, result);
  return result;
}

LineIconWidget::LineIconWidget(LineIcon icon, const QColor& color, double size, QWidget* parent)
    : QWidget(parent), icon_(icon), color_(color) {
  // The lambda keeps the unscaled size by value, as it is not stored in a member and the parameter
  // ends with the constructor. The widget's fixed size is worked out from it through UiScale when
  // the lambda runs.
  UiScale::instance().bind(this, [this, size] { setFixedSize(UiScale::instance().size(size, size)); });
}

// Paints directly rather than through the icon store, so the strokes are drawn at the screen's own
// resolution, with the default stroke. Filling rect() lets the icon follow the widget's current
// size.
void LineIconWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintLineIcon(painter, QRectF(rect()), icon_, color_);
}

}  // namespace ravureda

#include "moc_line_icon.cpp"
