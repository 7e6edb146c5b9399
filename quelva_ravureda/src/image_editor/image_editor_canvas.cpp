/*
 * Shows an image document fitted into the widget and turns pointer, wheel and key input into steps
 * on the model. A press picks a gesture from the mode and from what lies under the pointer, moves
 * feed that gesture, and the release finishes it in endGesture. Painting and hit tests share
 * pictureRect and documentToWidget, so handles are caught where they are drawn. Strokes and the
 * crop draft are held here until the release and handed over as one change, while a layer drag
 * reaches the model on its moves, between beginLayerTransform and endLayerTransform.
 */
#include "quelva_ravureda/src/image_editor/image_editor_canvas.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/image_editor/image_editor_model.h"
#include "quelva_ravureda/src/image_editor/image_editor_texts.h"

#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ravureda {

namespace {

// Goes through UiScale before use. The layer handle is drawn at this divided by 1.5, a radius of
// 8, and handles are caught at this times 1.5, within 18, so a near miss still takes hold.
constexpr qreal kImageCanvasHandleRadius = 12;

// Empty for the two tools that add no stroke. The switch has no default, so a compiler that warns
// about unhandled enumerators points out a new tool; the last return serves values outside the
// enum.
std::optional<PaintMode> imageCanvasStrokeMode(PaintTool tool) {
  switch (tool) {
    case PaintTool::moveAndZoom:
    case PaintTool::eraser: return std::nullopt;
    case PaintTool::freeStyle: return PaintMode::freeStyle;
    case PaintTool::arrow: return PaintMode::arrow;
    case PaintTool::line: return PaintMode::line;
    case PaintTool::rectangle: return PaintMode::rectangle;
    case PaintTool::circle: return PaintMode::circle;
    case PaintTool::dashLine: return PaintMode::dashLine;
    case PaintTool::dashDotLine: return PaintMode::dashDotLine;
    case PaintTool::hexagon: return PaintMode::hexagon;
    case PaintTool::polygon: return PaintMode::polygon;
    case PaintTool::pixelate: return PaintMode::pixelate;
    case PaintTool::blur: return PaintMode::blur;
  }
  return std::nullopt;
}

// Free style, polygon and the eraser keep every point; the shapes keep the
// drag's two ends.
bool imageCanvasKeepsEveryPoint(PaintTool tool) {
  return tool == PaintTool::freeStyle || tool == PaintTool::polygon || tool == PaintTool::eraser;
}

}  // namespace

// Built on the first call and handed out by reference, in the order of the enum. A tool added to
// the enum must be added to this list by hand, and needs a case in the switches around it.
const std::vector<PaintTool>& paintTools() {
  static const std::vector<PaintTool> tools{
      PaintTool::moveAndZoom, PaintTool::freeStyle,   PaintTool::arrow,   PaintTool::line,    PaintTool::rectangle,
      PaintTool::circle,      PaintTool::dashLine,    PaintTool::dashDotLine, PaintTool::hexagon, PaintTool::polygon,
      PaintTool::pixelate,    PaintTool::blur,        PaintTool::eraser};
  return tools;
}

// Asks for the texts anew at each call and keeps none. A value outside the enum gives an empty
// string.
QString paintToolLabel(PaintTool tool) {
  const auto& modes = imageEditorTexts().paintModes();
  switch (tool) {
    case PaintTool::moveAndZoom: return modes.moveAndZoom();
    case PaintTool::freeStyle: return modes.freeStyle();
    case PaintTool::arrow: return modes.arrow();
    case PaintTool::line: return modes.line();
    case PaintTool::rectangle: return modes.rectangle();
    case PaintTool::circle: return modes.circle();
    case PaintTool::dashLine: return modes.dashLine();
    case PaintTool::dashDotLine: return modes.dashDotLine();
    case PaintTool::hexagon: return modes.hexagon();
    case PaintTool::polygon: return modes.polygon();
    case PaintTool::pixelate: return modes.pixelate();
    case PaintTool::blur: return modes.blur();
    case PaintTool::eraser: return modes.eraser();
  }
  return {};
}

ImageEditorCanvas::ImageEditorCanvas(ImageEditorModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName(QStringLiteral("imageEditorCanvas"));
  setFocusPolicy(Qt::StrongFocus);
  // Promises Qt that a paint covers the whole widget, so Qt skips clearing it. paintPicture keeps
  // the promise by filling the widget before it does anything else.
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(&model_, &ImageEditorModel::documentChanged, this, [this] {
    // An undo or a removal can take the selected layer away; the selection then goes back to 0,
    // which stands for none, so the id of a vanished layer does not linger.
    if (selected_ && model_.document().layerIndex(selected_) < 0) selectLayer(0);
    update();
  });
}

// A selection belongs to the layers mode, so entering another mode clears it. Zoom and pan carry
// over from mode to mode.
void ImageEditorCanvas::setMode(Mode mode) {
  mode_ = mode;
  if (mode_ != Mode::layers) selectLayer(0);
  update();
}

void ImageEditorCanvas::setBrush(QColor color, qreal width) {
  brush_.color = std::move(color);
  brush_.width = width;
}

void ImageEditorCanvas::selectLayer(int id) {
  // Selecting the same id again is silent, so a listener that answers the signal by selecting that
  // id starts no loop.
  if (id == selected_) return;
  selected_ = id;
  emit selectionChanged(id);
  update();
}

void ImageEditorCanvas::setInsets(int top, int bottom) {
  if (top == insetTop_ && bottom == insetBottom_) return;
  insetTop_ = top;
  insetBottom_ = bottom;
  update();
}

void ImageEditorCanvas::resetView() {
  zoom_ = 1;
  pan_ = {};
  update();
}

// The size pictureRect fits into the widget. In crop mode it is the whole turned picture, because
// the frame has to lie over the parts a crop would cut away as well.
QSize ImageEditorCanvas::shownSize() const {
  const ImageDocument& document = model_.document();
  if (mode_ != Mode::crop || !document.picture) return document.outputSize();
  return orientedSize(document.picture->size(), document.orientation.quarterTurnsLeft);
}

// Starts from an empty document and copies over what the crop page needs. Strokes and layers stay
// out because their coordinates belong to the picture as cropped now.
ImageDocument ImageEditorCanvas::cropView() const {
  const ImageDocument& document = model_.document();
  ImageDocument view;
  view.picture = document.picture;
  view.orientation = document.orientation;
  view.orientation.crop = {};
  view.adjustments = document.adjustments;
  return view;
}

QRectF ImageEditorCanvas::shownCrop() const {
  const ImageDocument& document = model_.document();
  if (!document.picture) return {};
  // During a corner drag the frame follows the draft; the document's crop stays as it was until
  // the release.
  if (gesture_ == Gesture::cropCorner) return cropDraft_;
  const QSizeF whole(document.picture->size());
  const QRectF crop = document.orientation.crop.isEmpty() ? QRectF(QPointF(0, 0), whole) : QRectF(document.orientation.crop);
  const int turns = document.orientation.quarterTurnsLeft;
  const bool flipped = document.orientation.flipped;
  // A turn or a flip can make the crop's top left corner land elsewhere, so the two mapped points
  // are put back in order.
  return QRectF(orientPoint(crop.topLeft(), whole, turns, flipped), orientPoint(crop.bottomRight(), whole, turns, flipped))
      .normalized();
}

std::vector<QPointF> ImageEditorCanvas::cropHandlePositions() const {
  if (mode_ != Mode::crop) return {};
  const QRectF frame = documentToWidget().mapRect(shownCrop());
  return {frame.topLeft(), frame.topRight(), frame.bottomRight(), frame.bottomLeft()};
}

void ImageEditorCanvas::paintCropFrame(QPainter& painter) {
  const QRectF picture = pictureRect();
  const QRectF frame = documentToWidget().mapRect(shownCrop());
  if (picture.isEmpty() || frame.isEmpty()) return;
  const SurfacePalette surfaces = darkSurfacePalette();
  QPainterPath outside;
  outside.addRect(picture);
  QPainterPath inside;
  inside.addRect(frame);
  // The shade is the picture minus the frame, so the part that will be kept stays at full
  // brightness.
  painter.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 140));
  painter.setPen(QPen(surfaces.onSurface, 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(frame);
  // The thirds, faint, to place the subject.
  painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
  // In a frame 300 wide the upright lines stand 100 and 200 from the left edge.
  for (int i = 1; i < 3; ++i) {
    painter.drawLine(QPointF(frame.left() + frame.width() * i / 3, frame.top()),
                     QPointF(frame.left() + frame.width() * i / 3, frame.bottom()));
    painter.drawLine(QPointF(frame.left(), frame.top() + frame.height() * i / 3),
                     QPointF(frame.right(), frame.top() + frame.height() * i / 3));
  }
  // Each corner an L, thick, reaching inward.
  const qreal arm = std::min<qreal>(UiScale::instance().px(18), std::min(frame.width(), frame.height()) / 2);
  painter.setPen(QPen(surfaces.onSurface, UiScale::instance().px(4), Qt::SolidLine, Qt::SquareCap));
  const std::vector<QPointF> corners = cropHandlePositions();
  // The way towards the middle for each corner, in the order cropHandlePositions returns them; the
  // two lists must stay in step.
  const QPointF inward[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  for (size_t i = 0; i < corners.size(); ++i) {
    painter.drawLine(corners[i], corners[i] + QPointF(inward[i].x() * arm, 0));
    painter.drawLine(corners[i], corners[i] + QPointF(0, inward[i].y() * arm));
  }
}

// Reshapes the draft alone; the model hears of it in commitCrop.
void ImageEditorCanvas::dragCropCorner(QPointF widgetPoint) {
  const QSizeF size(shownSize());
  const QPointF at = toDocument(widgetPoint);
  // The opposite corner stays; the dragged one follows the pointer inside the picture.
  const QRectF start = cropDraft_;
  const QPointF corners[] = {start.topLeft(), start.topRight(), start.bottomRight(), start.bottomLeft()};
  // The corners run clockwise, so two further on is the opposite one: dragging 1, top right, holds
  // 3, bottom left.
  const QPointF fixed = corners[(cropCorner_ + 2) % 4];
  // A twentieth of the shorter side, but no less than 16: a picture of 4000 by 3000 gives 150, one
  // of 200 by 100 gives 16.
  const qreal least = std::max<qreal>(16, std::min(size.width(), size.height()) / 20);
  // Which side of the fixed corner the dragged one lies on: right for corners 1 and 2, below for 2
  // and 3.
  const qreal signX = cropCorner_ == 1 || cropCorner_ == 2 ? 1 : -1;
  const qreal signY = cropCorner_ >= 2 ? 1 : -1;
  const qreal roomX = signX > 0 ? size.width() - fixed.x() : fixed.x();
  const qreal roomY = signY > 0 ? size.height() - fixed.y() : fixed.y();
  // The sign makes the distance positive on the dragged corner's own side. A pointer pulled past
  // the fixed corner gives a negative distance, which is raised to the least size, so the frame
  // does not turn over.
  qreal w = std::clamp((at.x() - fixed.x()) * signX, least, roomX);
  qreal h = std::clamp((at.y() - fixed.y()) * signY, least, roomY);
  if (cropAspect_ > 0) {
    // The ratio holds: the height follows the width, both shrunk to fit.
    h = w / cropAspect_;
    // With a ratio of 2 a width of 800 asks for a height of 400; if there is room for 300, the
    // height becomes 300 and the width 600. The width needs no second check, since this step makes
    // it smaller.
    if (h > roomY) {
      h = roomY;
      w = h * cropAspect_;
    }
  }
  const QPointF moved(fixed.x() + signX * w, fixed.y() + signY * h);
  cropDraft_ = QRectF(fixed, moved).normalized();
  update();
}

void ImageEditorCanvas::commitCrop() {
  const ImageDocument& document = model_.document();
  if (!document.picture) return;
  const QSizeF whole(document.picture->size());
  const int turns = document.orientation.quarterTurnsLeft;
  const bool flipped = document.orientation.flipped;
  // Back into the source's pixels, where the crop is kept.
  const QRectF source = QRectF(unorientPoint(cropDraft_.topLeft(), whole, turns, flipped),
                               unorientPoint(cropDraft_.bottomRight(), whole, turns, flipped))
                            .normalized();
  ImageOrientation next = document.orientation;
  // toRect rounds to whole pixels, and the intersection cuts off whatever then lies beyond the
  // picture.
  next.crop = source.toRect().intersected(QRect(QPoint(0, 0), document.picture->size()));
  // A frame over the whole picture is stored as an empty crop, so there is one form for
  // "uncropped" and comparisons work.
  if (next.crop == QRect(QPoint(0, 0), document.picture->size())) next.crop = {};
  if (!(next == document.orientation)) model_.setOrientation(next);
}

QRectF ImageEditorCanvas::pictureRect() const {
  const QSizeF size = shownSize();
  if (size.isEmpty()) return {};
  const qreal margin = UiScale::instance().px(16);
  QRectF area = QRectF(rect()).adjusted(margin, margin + insetTop_, -margin, -margin - insetBottom_);
  // If the bars leave less than a third of the height, they are ignored and lie over the picture.
  // At a height of 600 with a margin of 16 and bars of 450 in all, 118 would be left, under 200,
  // so 568 is used.
  if (area.height() < height() / 3.0) area = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
  // The smaller ratio fits both sides: 1600 by 900 in an area of 768 by 568 gives 0.48 against
  // 0.63, so the picture is shown at 768 by 432. A small picture is enlarged in the same way.
  const qreal fit = std::min(area.width() / size.width(), area.height() / size.height());
  const QSizeF shown = size * fit * zoom_;
  return QRectF(area.center() + pan_ - QPointF(shown.width() / 2, shown.height() / 2), shown);
}

QTransform ImageEditorCanvas::documentToWidget() const {
  const QRectF target = pictureRect();
  const QSizeF size = model_.document().outputSize();
  if (target.isEmpty() || size.isEmpty()) return {};
  const qreal scale = target.width() / size.width();
  return QTransform::fromTranslate(target.left(), target.top()).scale(scale, scale);
}

QPointF ImageEditorCanvas::toDocument(QPointF widgetPoint) const {
  return documentToWidget().inverted().map(widgetPoint);
}

QPolygonF ImageEditorCanvas::layerOutline(const EditorLayer& layer) const {
  const QSizeF size = layerContentSize(layer);
  // Qt applies the call made last first: the box is scaled about its own centre, then turned, then
  // moved to its place.
  QTransform placed;
  placed.translate(layer.transform.position.x(), layer.transform.position.y());
  placed.rotate(layer.transform.rotation);
  placed.scale(layer.transform.scale, layer.transform.scale);
  // Centred on the origin, so the layer's position is its middle. The polygon has five points, the
  // first repeated at the end; index 2 is the bottom right corner, where the handle sits.
  const QPolygonF box(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size));
  return (placed * documentToWidget()).map(box);
}

int ImageEditorCanvas::layerAt(QPointF widgetPoint) const {
  const auto& layers = model_.document().layers;
  // The topmost layer is the last drawn.
  for (auto it = layers.rbegin(); it != layers.rend(); ++it)
    if (layerOutline(*it).containsPoint(widgetPoint, Qt::OddEvenFill)) return it->id;
  return 0;
}

std::optional<QPointF> ImageEditorCanvas::handlePosition() const {
  const int index = model_.document().layerIndex(selected_);
  if (index < 0) return std::nullopt;
  const QPolygonF outline = layerOutline(model_.document().layers[size_t(index)]);
  // The corner is that of the layer's own box, so it travels with the rotation: after half a turn
  // the handle is at the top left on the widget.
  return outline.size() >= 3 ? std::optional<QPointF>(outline[2]) : std::nullopt;
}

void ImageEditorCanvas::paintPicture(QPainter& painter) {
  painter.fillRect(rect(), darkSurfacePalette().scaffoldBackground);
  const QRectF target = pictureRect();
  if (target.isEmpty()) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (mode_ == Mode::crop) {
    cropRenderer_.paint(painter, cropView(), target);
  } else {
    renderer_.paint(painter, model_.document(), target);
  }
}

QImage ImageEditorCanvas::pictureBehind(const QRect& area) {
  const QRect shown = area.intersected(rect());
  // At least one pixel each way, so an empty area still gives an image that can be filled and
  // painted on.
  QImage image(area.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.fill(darkSurfacePalette().scaffoldBackground);
  if (shown.isEmpty()) return image;
  // Moved only, never scaled: the renderer's cached pictures are made for the
  // canvas' own pixel size and are reused as they are.
  QPainter painter(&image);
  // Puts the area's top left corner at the image's origin. The clip and the painting after it go
  // on in widget coordinates.
  painter.translate(-area.topLeft());
  painter.setClipRect(shown);
  paintPicture(painter);
  return image;
}

void ImageEditorCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const SurfacePalette surfaces = darkSurfacePalette();
  paintPicture(painter);
  const QRectF target = pictureRect();
  if (target.isEmpty()) return;
  painter.setRenderHint(QPainter::Antialiasing);
  if (drawing_ && !current_.points.isEmpty()) {
    painter.save();
    // Set before the transform, while the painter still reads the rectangle in widget coordinates.
    painter.setClipRect(target);
    painter.setTransform(documentToWidget(), true);
    if (paintTool_ == PaintTool::eraser) {
      QPen pen(surfaces.onSurface, current_.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
      pen.setColor(QColor(surfaces.onSurface.red(), surfaces.onSurface.green(), surfaces.onSurface.blue(), 90));
      painter.setPen(pen);
      painter.drawPolyline(current_.points.constData(), int(current_.points.size()));
    } else if (current_.mode == PaintMode::pixelate || current_.mode == PaintMode::blur) {
      // The box is shown as it is drawn; its pixels are made once, on release.
      painter.setPen(QPen(surfaces.onSurface, 0, Qt::DashLine));
      // The pen's width of zero draws a line one pixel wide at any zoom, although the painter is
      // scaled to document units here.
      painter.drawRect(QRectF(current_.points.front(), current_.points.back()).normalized());
    } else {
      paintImageStroke(painter, current_, QImage());
    }
    // The crop frame and the selection marks below are measured in widget coordinates again.
    painter.restore();
  }
  if (mode_ == Mode::crop) paintCropFrame(painter);
  const int index = model_.document().layerIndex(selected_);
  if (mode_ == Mode::layers && index >= 0) {
    const QPolygonF outline = layerOutline(model_.document().layers[size_t(index)]);
    painter.setPen(QPen(surfaces.onSurface, 1.5, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(outline);
    const qreal radius = UiScale::instance().px(kImageCanvasHandleRadius) / 1.5;
    painter.setPen(QPen(surfaces.scaffoldBackground, 1.5));
    painter.setBrush(surfaces.onSurface);
    painter.drawEllipse(outline[2], radius, radius);
  }
}

void ImageEditorCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  pressWidget_ = lastWidget_ = event->position();
  if (mode_ == Mode::paint && paintTool_ != PaintTool::moveAndZoom) {
    // A copy, so a brush changed during the drag leaves the stroke under way as it began.
    current_ = brush_;
    // The eraser has no paint mode. Free style merely fills the field, since paintEvent and
    // endGesture test for the eraser before they look at the mode.
    current_.mode = imageCanvasStrokeMode(paintTool_).value_or(PaintMode::freeStyle);
    current_.points = {toDocument(event->position())};
    // A shape starts with both ends at the press, so a move can overwrite the last point and leave
    // the first in place.
    if (!imageCanvasKeepsEveryPoint(paintTool_)) current_.points.push_back(current_.points.front());
    gesture_ = Gesture::stroke;
    drawing_ = true;
    emit drawingChanged(true);
    update();
    return;
  }
  if (mode_ == Mode::crop) {
    const qreal reach = UiScale::instance().px(kImageCanvasHandleRadius) * 1.5;
    const std::vector<QPointF> corners = cropHandlePositions();
    for (size_t i = 0; i < corners.size(); ++i) {
      if (QLineF(corners[i], event->position()).length() > reach) continue;
      // Must be taken before the gesture is set: from then on shownCrop returns the draft itself.
      cropDraft_ = shownCrop();
      cropCorner_ = int(i);
      gesture_ = Gesture::cropCorner;
      return;
    }
  }
  if (mode_ == Mode::layers) {
    const qreal reach = UiScale::instance().px(kImageCanvasHandleRadius) * 1.5;
    const std::optional<QPointF> handle = handlePosition();
    // The handle is tested before the layers, so it can be taken even where another layer covers
    // it or just outside its own layer's outline.
    const int hit = handle && QLineF(*handle, event->position()).length() <= reach ? selected_
                                                                                   : layerAt(event->position());
    selectLayer(hit);
    if (hit) {
      // Moves are reckoned from this transform and the press point, not from the previous move, so
      // rounding does not add up over a long drag.
      startTransform_ = model_.document().layers[size_t(model_.document().layerIndex(hit))].transform;
      gesture_ = handle && hit == selected_ && QLineF(*handle, event->position()).length() <= reach
                     ? Gesture::scaleTurn
                     : Gesture::move;
      model_.beginLayerTransform();
      return;
    }
  }
  // What is left pans: view mode, the move and zoom tool, a press away from the crop handles, and
  // empty ground in layers mode.
  gesture_ = Gesture::pan;
}

void ImageEditorCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  switch (gesture_) {
    case Gesture::none: return;
    case Gesture::cropCorner:
      dragCropCorner(at);
      break;
    case Gesture::pan:
      pan_ += at - lastWidget_;
      update();
      break;
    case Gesture::stroke: {
      const QPointF point = toDocument(at);
      if (imageCanvasKeepsEveryPoint(paintTool_)) {
        current_.points.push_back(point);
      } else {
        current_.points.back() = point;
      }
      update();
      break;
    }
    case Gesture::move: {
      LayerTransform next = startTransform_;
      // Both points are mapped, so the shift is in document units: with the picture shown at half
      // size, 30 pixels on the widget move the layer by 60.
      next.position += toDocument(at) - toDocument(pressWidget_);
      model_.transformLayer(selected_, next);
      break;
    }
    case Gesture::scaleTurn: {
      // The handle's distance from the centre and its angle around it, against
      // where the press took it.
      const QPointF centre = documentToWidget().map(startTransform_.position);
      const QLineF from(centre, pressWidget_);
      const QLineF to(centre, at);
      // A press this close to the centre gives no usable length to divide by and no steady angle.
      if (from.length() < 1) break;
      LayerTransform next = startTransform_;
      next.scale = std::clamp(startTransform_.scale * to.length() / from.length(), 0.1, 40.0);
      // angleTo counts counter-clockwise from 0 to 360, while the layer's rotation runs clockwise,
      // hence the minus. For a layer at 10 degrees and a pointer moved 10 degrees clockwise it
      // gives 350, and 10 - 350 + 360 = 20.
      next.rotation = std::fmod(startTransform_.rotation + from.angleTo(to) * -1 + 360.0, 360.0);
      model_.transformLayer(selected_, next);
      break;
    }
  }
  lastWidget_ = at;
}

void ImageEditorCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  endGesture();
}

void ImageEditorCanvas::endGesture() {
  // Cleared before the model is called, so listeners find no gesture under way and shownCrop reads
  // the document's crop again.
  const Gesture ended = std::exchange(gesture_, Gesture::none);
  if (ended == Gesture::move || ended == Gesture::scaleTurn) model_.endLayerTransform();
  if (ended == Gesture::cropCorner) {
    commitCrop();
    cropCorner_ = -1;
    update();
    return;
  }
  if (ended != Gesture::stroke) return;
  drawing_ = false;
  const PaintStroke stroke = std::exchange(current_, {});
  if (paintTool_ == PaintTool::eraser) {
    model_.erase(stroke.points, stroke.width);
  } else if (stroke.points.size() >= 2 || stroke.mode == PaintMode::freeStyle) {
    // Shapes hold two points from the press on, so the test above drops a polygon that was tapped
    // without a drag. A free style tap passes with its single point.
    model_.addStroke(stroke);
  }
  // Sent even when no stroke was added or erased, to pair with the true sent at the press.
  emit drawingChanged(false);
  update();
}

void ImageEditorCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  if (mode_ != Mode::layers) return;
  const int hit = layerAt(event->position());
  if (hit) emit layerActivated(hit);
}

void ImageEditorCanvas::wheelEvent(QWheelEvent* event) {
  // Zoom about the pointer: the document point under it stays under it.
  const QPointF at = event->position();
  // Taken at the old zoom. Mapped again at the new one, it shows how far the point has slipped,
  // and the pan makes up for that.
  const QPointF anchor = toDocument(at);
  // A power, so steps multiply: a wheel notch of 120 zooms by about 1.2, and a notch back divides
  // by the same amount.
  const qreal factor = std::pow(1.0015, event->angleDelta().y());
  zoom_ = std::clamp(zoom_ * factor, 1.0, kMaxZoom);
  if (zoom_ == 1) pan_ = {};
  pan_ += at - documentToWidget().map(anchor);
  update();
  event->accept();
}

void ImageEditorCanvas::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && selected_ && mode_ == Mode::layers) {
    model_.removeLayer(selected_);
    // The documentChanged handler may have cleared the selection already; this then does nothing.
    selectLayer(0);
    return;
  }
  // Other keys, and Delete without a selection, go to the base class, which leaves them for the
  // parent widget.
  QWidget::keyPressEvent(event);
}

}  // namespace ravureda

#include "moc_image_editor_canvas.cpp"
