#pragma once
// The picture being edited, fitted into the widget, drawn from the renderer's
// cache. It turns the pointer into the model's steps: a click selects a
// layer, a drag moves it, its corner handle scales and turns it (one step per
// gesture, the model's merged transform), Delete removes it; in paint mode a
// drag draws a stroke or erases, and "move and zoom" pans and zooms.

#include "quelva_ravureda/src/image_editor/image_document.h"
#include "quelva_ravureda/src/image_editor/image_renderer.h"

#include <QPointF>
#include <QTransform>
#include <QWidget>

#include <optional>
#include <vector>

namespace ravureda {

class ImageEditorModel;

// The paint page's thirteen modes: the strokes of the model and the two that
// make none.
enum class PaintTool {
  moveAndZoom, freeStyle, arrow, line, rectangle, circle, dashLine, dashDotLine, hexagon, polygon, pixelate,
  blur, eraser,
};
[[nodiscard]] const std::vector<PaintTool>& paintTools();
[[nodiscard]] QString paintToolLabel(PaintTool tool);

class ImageEditorCanvas final : public QWidget {
  Q_OBJECT

 public:
  static constexpr qreal kMaxZoom = 8;

  explicit ImageEditorCanvas(ImageEditorModel& model, QWidget* parent = nullptr);

  // Layers: select, move, scale, turn. Paint: strokes with the brush. View:
  // nothing but pan and zoom. Crop: the whole picture as it is turned, without
  // strokes or layers, under a frame whose corner handles drag the crop (one
  // change per drag), and pan and zoom elsewhere.
  enum class Mode { layers, paint, view, crop };
  void setMode(Mode mode);
  [[nodiscard]] Mode mode() const { return mode_; }
  void setPaintTool(PaintTool tool) { paintTool_ = tool; }
  [[nodiscard]] PaintTool paintTool() const { return paintTool_; }
  void setBrush(QColor color, qreal width);
  [[nodiscard]] const PaintStroke& brush() const { return brush_; }
  [[nodiscard]] bool drawing() const { return drawing_; }

  [[nodiscard]] int selectedLayer() const { return selected_; }
  void selectLayer(int id);
  [[nodiscard]] qreal zoom() const { return zoom_; }
  // The heights the bars take at the top and the bottom: the picture is
  // fitted between them.
  void setInsets(int top, int bottom);
  void resetView();

  // The picture's rectangle on the widget, and the mapping from document
  // coordinates onto the widget.
  [[nodiscard]] QRectF pictureRect() const;
  [[nodiscard]] QTransform documentToWidget() const;
  // The selected layer's corner handle on the widget; none without a selection.
  [[nodiscard]] std::optional<QPointF> handlePosition() const;
  // The crop frame's corners on the widget (top left, top right, bottom
  // right, bottom left); none outside the crop mode.
  [[nodiscard]] std::vector<QPointF> cropHandlePositions() const;
  // Width over height that a corner drag keeps; 0 leaves the crop free.
  void setCropAspect(qreal aspect) { cropAspect_ = aspect; }
  [[nodiscard]] qreal cropAspect() const { return cropAspect_; }
  [[nodiscard]] ImageRenderer& renderer() { return renderer_; }
  // What the canvas shows over `area` of the widget (the surface, the picture,
  // its strokes and layers; no selection marks), drawn from the same caches as
  // its own frames: the frosted bars over it blur this.
  [[nodiscard]] QImage pictureBehind(const QRect& area);

 signals:
  void selectionChanged(int layerId);
  void drawingChanged(bool drawing);
  // A layer was double-clicked: the text page edits text layers.
  void layerActivated(int layerId);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  enum class Gesture { none, pan, move, scaleTurn, stroke, cropCorner };
  [[nodiscard]] QPointF toDocument(QPointF widgetPoint) const;
  [[nodiscard]] int layerAt(QPointF widgetPoint) const;
  [[nodiscard]] QPolygonF layerOutline(const EditorLayer& layer) const;
  void endGesture();
  void paintPicture(QPainter& painter);
  // The crop mode's picture: the source turned and flipped, uncropped, unadjusted by strokes or layers.
  [[nodiscard]] ImageDocument cropView() const;
  [[nodiscard]] QSize shownSize() const;
  // The crop in the coordinates of the turned whole picture.
  [[nodiscard]] QRectF shownCrop() const;
  void paintCropFrame(QPainter& painter);
  void dragCropCorner(QPointF widgetPoint);
  void commitCrop();

  ImageEditorModel& model_;
  ImageRenderer renderer_;
  // Its own cache: the crop page's uncropped picture never evicts the editing view's.
  ImageRenderer cropRenderer_;
  qreal cropAspect_ = 0;
  int cropCorner_ = -1;
  QRectF cropDraft_;
  Mode mode_ = Mode::layers;
  PaintTool paintTool_ = PaintTool::freeStyle;
  PaintStroke brush_ = defaultBrush();
  qreal zoom_ = 1;
  int insetTop_ = 0;
  int insetBottom_ = 0;
  QPointF pan_;
  int selected_ = 0;
  Gesture gesture_ = Gesture::none;
  bool drawing_ = false;
  QPointF pressWidget_;
  QPointF lastWidget_;
  LayerTransform startTransform_;
  PaintStroke current_;
};

}  // namespace ravureda
