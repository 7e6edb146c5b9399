#include "quelva_ravureda/src/widgets/line_icon.h"

#include "quelva_ravureda/src/core/ui_scale.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace ravureda {

namespace {
void drawLineIconArrowDown(QPainter& painter, double x, double top, double bottom, double head) {
  painter.drawLine(QPointF(x, top), QPointF(x, bottom));
  painter.drawPolyline(QPolygonF({{x - head, bottom - head}, {x, bottom}, {x + head, bottom - head}}));
}
}  // namespace

void paintLineIcon(QPainter& painter, const QRectF& box, LineIcon icon, const QColor& color, double stroke) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Drawn on a 24-unit grid, as icon sets are.
  const double side = std::min(box.width(), box.height());
  painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
  painter.scale(side / 24.0, side / 24.0);
  QPen pen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const auto dot = [&](QPointF at, double radius = 1.2) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(at, radius, radius);
    painter.restore();
  };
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
    case LineIcon::file: {
      QPainterPath sheet;
      sheet.moveTo(6, 3);
      sheet.lineTo(14, 3);
      sheet.lineTo(19, 8);
      sheet.lineTo(19, 21);
      sheet.lineTo(6, 21);
      sheet.closeSubpath();
      painter.drawPath(sheet);
      painter.drawPolyline(QPolygonF({{14, 3}, {14, 8}, {19, 8}}));
      break;
    }
    case LineIcon::brokenImage:
      painter.drawRoundedRect(QRectF(3.5, 4.5, 17, 15), 2, 2);
      painter.drawPolyline(QPolygonF({{3.5, 15}, {8, 11}, {11, 14}, {13, 12.5}, {11.5, 10}, {14, 7.5}}));
      painter.drawPolyline(QPolygonF({{15.5, 13.5}, {20.5, 17}}));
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
      shackle.arcTo(QRectF(7.5, 3, 9, 9), 180, -180);
      shackle.lineTo(16.5, 10.5);
      painter.drawPath(shackle);
      painter.drawLine(QPointF(12, 14.5), QPointF(12, 16.5));
      break;
    }
    case LineIcon::qrCode: {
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
      painter.drawArc(QRectF(5.5, 5, 13, 12.5), 180 * 16, 180 * 16);
      painter.drawLine(QPointF(12, 17.5), QPointF(12, 21));
      painter.drawLine(QPointF(8.5, 21), QPointF(15.5, 21));
      break;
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
    case LineIcon::globe:
      painter.drawEllipse(QPointF(12, 12), 8.5, 8.5);
      painter.drawEllipse(QPointF(12, 12), 3.8, 8.5);
      painter.drawLine(QPointF(3.5, 12), QPointF(20.5, 12));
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
    case LineIcon::refresh:
      painter.drawArc(QRectF(4.5, 4.5, 15, 15), 60 * 16, 300 * 16);
      painter.drawPolyline(QPolygonF({{15.5, 3}, {16, 6.2}, {12.8, 7}}));
      break;
    case LineIcon::searchOff:
      painter.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
      painter.drawLine(QPointF(15.3, 15.3), QPointF(20.5, 20.5));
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
    case LineIcon::eyeOff: {
      QPainterPath eye;
      eye.moveTo(2.5, 12);
      eye.quadTo(12, 2.5, 21.5, 12);
      eye.quadTo(12, 21.5, 2.5, 12);
      painter.drawPath(eye);
      painter.drawEllipse(QPointF(12, 12), 3, 3);
      painter.drawLine(QPointF(4, 4), QPointF(20, 20));
      break;
    }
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
      dot({7.5, 17.5}, 2.6);
      dot({16.5, 15.5}, 2.6);
      break;
    case LineIcon::chevron:
      painter.drawPolyline(QPolygonF({{9, 5}, {16, 12}, {9, 19}}));
      break;
  }
  painter.restore();
}

QIcon lineIcon(LineIcon icon, const QColor& color, int size) {
  QIcon result;
  for (const double ratio : {1.0, 2.0}) {
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintLineIcon(painter, QRectF(0, 0, size, size), icon, color);
    painter.end();
    result.addPixmap(pixmap);
  }
  return result;
}

LineIconWidget::LineIconWidget(LineIcon icon, const QColor& color, double size, QWidget* parent)
    : QWidget(parent), icon_(icon), color_(color) {
  UiScale::instance().bind(this, [this, size] { setFixedSize(UiScale::instance().size(size, size)); });
}

void LineIconWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintLineIcon(painter, QRectF(rect()), icon_, color_);
}

}  // namespace ravureda
