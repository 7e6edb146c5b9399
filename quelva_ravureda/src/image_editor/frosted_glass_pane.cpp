/*
 * Paints a rounded pane of frosted glass over the editor's canvas. The setters only store a value
 * and ask for a repaint. Each paint asks the canvas source for the current canvas, maps the pane's
 * rectangle into it, fetches the picture behind and passes it through frostedGlassBlur. The small
 * result is stretched back over the pane, then covered by the fill and border. No blurred picture
 * is kept between paints.
 */
#include "quelva_ravureda/src/image_editor/frosted_glass_pane.h"

#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/image_editor/image_editor_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

namespace ravureda {

namespace {

// One box pass of radius 1 along x then y, on premultiplied pixels: at the
// shrunk size each pass softens about `factor` pixels of the full picture.
void frostedGlassBoxPass(QImage& image) {
  const int w = image.width();
  const int h = image.height();
  // The average needs the old neighbours while the row is being overwritten, so each row or column
  // is copied here first. At the ends the edge pixel counts twice: values 0, 90, 0 become 30, 30,
  // 30.
  std::vector<QRgb> line(size_t(std::max(w, h)));
  const auto average = [](QRgb a, QRgb b, QRgb c) {
    return qRgba((qRed(a) + qRed(b) + qRed(c)) / 3, (qGreen(a) + qGreen(b) + qGreen(c)) / 3,
                 (qBlue(a) + qBlue(b) + qBlue(c)) / 3, (qAlpha(a) + qAlpha(b) + qAlpha(c)) / 3);
  };
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    std::copy(row, row + w, line.begin());
    for (int x = 0; x < w; ++x) row[x] = average(line[size_t(std::max(0, x - 1))], line[size_t(x)],
                                                line[size_t(std::min(w - 1, x + 1))]);
  }
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) line[size_t(y)] = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
    for (int y = 0; y < h; ++y)
      reinterpret_cast<QRgb*>(image.scanLine(y))[x] =
          average(line[size_t(std::max(0, y - 1))], line[size_t(y)], line[size_t(std::min(h - 1, y + 1))]);
  }
}

}  // namespace

QImage frostedGlassBlur(const QImage& image, int factor) {
  if (image.isNull()) return image;
  // Both sides stay at least 1, so a thin strip never scales to nothing: 800 by 4 at factor 8
  // gives 100 by 1.
  const QSize small(std::max(1, image.width() / std::max(1, factor)), std::max(1, image.height() / std::max(1, factor)));
  // The box pass reads pixels as QRgb, so the format must be 32-bit; premultiplied colour keeps
  // transparent pixels from tinting their neighbours.
  QImage shrunk = image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  frostedGlassBoxPass(shrunk);
  frostedGlassBoxPass(shrunk);
  return shrunk;
}

// The QPointer turns null when the canvas is destroyed, so a later paint finds no canvas instead
// of a dangling pointer.
FrostedGlassPane::FrostedGlassPane(ImageEditorCanvas* canvas, QWidget* parent)
    : FrostedGlassPane(CanvasSource([guard = QPointer<ImageEditorCanvas>(canvas)] { return guard.data(); }), parent) {}

FrostedGlassPane::FrostedGlassPane(CanvasSource canvas, QWidget* parent) : QWidget(parent), canvas_(std::move(canvas)) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void FrostedGlassPane::setLook(Look look) {
  look_ = look;
  update();
}

void FrostedGlassPane::setRadius(qreal radius) {
  radius_ = radius;
  update();
}

void FrostedGlassPane::setBorderColor(const QColor& color) {
  border_ = color;
  update();
}

void FrostedGlassPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const UiScale& scale = UiScale::instance();
  // Half the short side is already in widget pixels, so only a set radius goes through UiScale; a
  // 200 by 40 pane gets 20.
  const qreal radius = radius_ < 0 ? std::min(width(), height()) / 2.0 : scale.scaled(radius_);
  // The half-pixel inset keeps the one-pixel border, which is centred on the path, inside the
  // widget.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath shape;
  shape.addRoundedRect(box, radius, radius);
  if (look_ == Look::bar) {
    // The soft shadow under the bar, a few widening rings of faint black.
    for (int ring = 1; ring <= 3; ++ring) {
      QPainterPath halo;
      halo.addRoundedRect(box.adjusted(-ring, -ring + 1, ring, ring + 1), radius + ring, radius + ring);
      painter.fillPath(halo.subtracted(shape), QColor(0, 0, 0, 28 - ring * 7));
    }
  }
  // Cleared first, so the flag speaks for the latest paint alone.
  drewBackdrop_ = false;
  ImageEditorCanvas* canvas = canvas_ ? canvas_() : nullptr;
  // Mapping through the window needs it to be an ancestor of both widgets.
  if (canvas && window() == canvas->window()) {
    const QPoint origin = canvas->mapFrom(window(), mapTo(window(), QPoint(0, 0)));
    const QImage behind = canvas->pictureBehind(QRect(origin, size()));
    const QImage blurred = frostedGlassBlur(behind);
    painter.save();
    // The clip ends with restore; left on, it would cut away the outer half of the border.
    painter.setClipPath(shape);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), blurred);
    painter.restore();
    drewBackdrop_ = true;
  }
  QColor fill(0, 0, 0, 110);
  QColor border(255, 255, 255, 38);
  if (look_ == Look::plain) fill = QColor(20, 20, 22, 170);
  if (look_ == Look::emphasised) {
    fill = QColor(255, 255, 255, 60);
    border = QColor(255, 255, 255, 70);
  }
  if (border_.isValid()) border = border_;
  painter.fillPath(shape, fill);
  painter.setPen(QPen(border, 1));
  painter.drawPath(shape);
}

// Taken here so that they never travel on to the page under the bar.
void FrostedGlassPane::mousePressEvent(QMouseEvent* event) { event->accept(); }
// QWidget's own handler ignores a mouse move, which would pass it to the parent.
void FrostedGlassPane::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void FrostedGlassPane::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void FrostedGlassPane::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void FrostedGlassPane::wheelEvent(QWheelEvent* event) { event->accept(); }

}  // namespace ravureda

#include "moc_frosted_glass_pane.cpp"
