/*
 * Holds the geometry and bookkeeping behind an edited picture, with no drawing of its own.
 * Pictures are counted as they are made and released. Stroke shapes come from the drag's points
 * and end in strokeOutline, which turns a stroke into the area it covers. The crop and turn
 * helpers carry sizes and points between the cropped source and the adjusted background, and
 * sourceRect and outputSize apply them to a document.
 */
#include "quelva_ravureda/src/image_editor/image_document.h"

#include <QLineF>
#include <QPainterPathStroker>

#include <atomic>
#include <cmath>

namespace ravureda {

namespace {

// Atomic, because the last owner of a picture may let go of it on another thread.
std::atomic<int> imageEditorLivePictures{0};

}  // namespace

// The deleter runs once, when the last owner lets go, so copies of the pointer don't change the
// count. A null QImage still gives a non-null pointer and is counted.
SharedPicture makeSharedPicture(QImage image) {
  imageEditorLivePictures.fetch_add(1);
  return SharedPicture(new QImage(std::move(image)), [](const QImage* picture) {
    imageEditorLivePictures.fetch_sub(1);
    delete picture;
  });
}

int livePictureCount() { return imageEditorLivePictures.load(); }

QVector<QPointF> hexagonPoints(const QRectF& box) {
  // A drag up or to the left gives negative sides, which normalized() puts right. A box 80 by 40
  // at the origin gives (0,20), (20,0), (60,0), (80,20), (60,40), (20,40).
  const QRectF r = box.normalized();
  const qreal quarter = r.width() / 4;
  const qreal middle = r.center().y();
  return {{r.left(), middle},
          {r.left() + quarter, r.top()},
          {r.right() - quarter, r.top()},
          {r.right(), middle},
          {r.right() - quarter, r.bottom()},
          {r.left() + quarter, r.bottom()}};
}

std::pair<QPointF, QPointF> arrowHeadPoints(QPointF from, QPointF tip, qreal width) {
  // The head grows with the pen so that a thick arrow still reads as one.
  const qreal length = std::max<qreal>(12, 4 * width);
  // Runs backwards from the tip, so both ends lie behind it, 30 degrees to either side of the
  // shaft. From (0,0) to (100,0) at width 5 the length is 20 and the ends are near (83,-10) and
  // (83,10).
  const QLineF shaft(tip, from);
  const qreal angle = std::atan2(shaft.dy(), shaft.dx());
  const qreal spread = M_PI / 6;
  return {tip + QPointF(std::cos(angle + spread), std::sin(angle + spread)) * length,
          tip + QPointF(std::cos(angle - spread), std::sin(angle - spread)) * length};
}

QVector<qreal> dashPattern(PaintMode mode) {
  switch (mode) {
    case PaintMode::dashLine: return {4, 3};
    case PaintMode::dashDotLine: return {4, 3, 1, 3};
    default: return {};
  }
}

QPainterPath strokeOutline(const PaintStroke& stroke) {
  QPainterPath path;
  if (stroke.points.isEmpty()) return path;
  const QPointF first = stroke.points.front();
  const QPointF last = stroke.points.back();
  const QRectF box = QRectF(first, last).normalized();
  switch (stroke.mode) {
    case PaintMode::freeStyle:
    case PaintMode::polygon:
      path.moveTo(first);
      for (int i = 1; i < stroke.points.size(); ++i) path.lineTo(stroke.points[i]);
      // Two points make a plain line; closing needs at least three.
      if (stroke.mode == PaintMode::polygon && stroke.points.size() > 2) path.closeSubpath();
      break;
    // Dashes are outlined as a solid line, so a gap counts as covered too.
    case PaintMode::line:
    case PaintMode::dashLine:
    case PaintMode::dashDotLine:
      path.moveTo(first);
      path.lineTo(last);
      break;
    case PaintMode::arrow: {
      const auto [left, right] = arrowHeadPoints(first, last, stroke.width);
      path.moveTo(first);
      path.lineTo(last);
      path.moveTo(left);
      path.lineTo(last);
      path.lineTo(right);
      break;
    }
    case PaintMode::rectangle: path.addRect(box); break;
    case PaintMode::circle: path.addEllipse(box); break;
    case PaintMode::hexagon: path.addPolygon(QPolygonF(hexagonPoints(box))); path.closeSubpath(); break;
    // Pixelate and blur cover their whole box.
    case PaintMode::pixelate:
    case PaintMode::blur: {
      QPainterPath area;
      area.addRect(box);
      return area;
    }
  }
  // Turns the path into a band around the line, so the inside of a rectangle or circle is not
  // covered. The width is at least 1, which keeps a very thin stroke from vanishing.
  QPainterPathStroker stroker;
  stroker.setWidth(std::max<qreal>(1, stroke.width));
  stroker.setCapStyle(Qt::RoundCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  return stroker.createStroke(path);
}

QString cropRatioLabel(CropRatio ratio) {
  switch (ratio) {
    case CropRatio::free: return QStringLiteral("Free");
    case CropRatio::original: return QStringLiteral("Original");
    case CropRatio::square: return QStringLiteral("1*1");
    case CropRatio::fourThree: return QStringLiteral("4*3");
    case CropRatio::threeFour: return QStringLiteral("3*4");
    case CropRatio::sixteenNine: return QStringLiteral("16*9");
    case CropRatio::nineSixteen: return QStringLiteral("9*16");
  }
  return {};
}

const std::vector<CropRatio>& cropRatios() {
  static const std::vector<CropRatio> all{CropRatio::free,      CropRatio::original,    CropRatio::square,
                                          CropRatio::fourThree, CropRatio::threeFour,   CropRatio::sixteenNine,
                                          CropRatio::nineSixteen};
  return all;
}

QRect cropRectForRatio(QSize size, CropRatio ratio) {
  const QRect whole(QPoint(0, 0), size);
  qreal wanted = 0;
  switch (ratio) {
    case CropRatio::free:
    case CropRatio::original: return whole;
    case CropRatio::square: wanted = 1; break;
    case CropRatio::fourThree: wanted = 4.0 / 3; break;
    case CropRatio::threeFour: wanted = 3.0 / 4; break;
    case CropRatio::sixteenNine: wanted = 16.0 / 9; break;
    case CropRatio::nineSixteen: wanted = 9.0 / 16; break;
  }
  // Must come before the division by height below.
  if (size.isEmpty()) return whole;
  int width = size.width();
  int height = size.height();
  // Too wide for the ratio means the height stays and the width shrinks, otherwise the reverse.
  // For a square, 1000 by 600 gives 600 by 600 at x 200; for 4*3, 600 by 1000 gives 600 by 450 at
  // y 275.
  if (qreal(width) / height > wanted) {
    width = std::max(1, int(std::lround(height * wanted)));
  } else {
    height = std::max(1, int(std::lround(width / wanted)));
  }
  return QRect((size.width() - width) / 2, (size.height() - height) / 2, width, height);
}

QSize orientedSize(QSize size, int quarterTurnsLeft) {
  // Only an odd number of turns swaps the sides.
  return (quarterTurnsLeft & 1) ? size.transposed() : size;
}

// The size is transposed after each turn because the next turn and the flip need the current
// width. With size 100 by 60, (10,20) turned once becomes (20,90), and flipped (40,90). The mask
// folds other counts into 0 to 3, so 5 acts as 1.
QPointF orientPoint(QPointF p, QSizeF size, int quarterTurnsLeft, bool flipped) {
  for (int i = 0; i < (quarterTurnsLeft & 3); ++i) {
    // A left turn sends the top right corner to the top left.
    p = QPointF(p.y(), size.width() - p.x());
    size.transpose();
  }
  if (flipped) p.setX(size.width() - p.x());
  return p;
}

// Undoes the steps in reverse order, the flip first, starting from the turned size. In the example
// above (40,90) goes back to (20,90), then (10,20).
QPointF unorientPoint(QPointF p, QSizeF size, int quarterTurnsLeft, bool flipped) {
  QSizeF current = (quarterTurnsLeft & 1) ? size.transposed() : size;
  if (flipped) p.setX(current.width() - p.x());
  for (int i = 0; i < (quarterTurnsLeft & 3); ++i) {
    p = QPointF(current.height() - p.y(), p.x());
    current.transpose();
  }
  return p;
}

QRect ImageDocument::sourceRect() const {
  if (!picture) return {};
  const QRect whole = picture->rect();
  // Intersecting keeps the crop within the picture; a crop wholly outside gives an empty
  // rectangle.
  return orientation.crop.isEmpty() ? whole : orientation.crop.intersected(whole);
}

QSize ImageDocument::outputSize() const { return orientedSize(sourceRect().size(), orientation.quarterTurnsLeft); }

// The index holds only until the layers are reordered, added to or removed from; the id is what to
// keep.
int ImageDocument::layerIndex(int id) const {
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].id == id) return int(i);
  }
  return -1;
}

}  // namespace ravureda
