#pragma once
// The picture being edited and everything laid on it, as plain values: the
// background (decoded once and shared, never copied by an edit), its crop,
// quarter turns and flip, the colour adjustments, the paint strokes and the
// ordered layers. Strokes and layers live in the coordinates of the adjusted
// background (after crop, turns and flip), the space the merchant draws in.

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace ravureda {

// The one way the editor holds a picture: counted, so that a test can tell how
// many full pictures an editing session keeps alive.
using SharedPicture = std::shared_ptr<const QImage>;
[[nodiscard]] SharedPicture makeSharedPicture(QImage image);
[[nodiscard]] int livePictureCount();

enum class PaintMode {
  freeStyle, arrow, line, rectangle, circle, dashLine, dashDotLine, hexagon, polygon, pixelate, blur,
};

struct PaintStroke {
  PaintMode mode = PaintMode::freeStyle;
  QColor color = Qt::red;
  qreal width = 5;
  // Free style and polygon: every point; the shapes: the drag's start and end.
  QVector<QPointF> points;
  bool operator==(const PaintStroke&) const = default;
};

// The brush a paint page starts with.
[[nodiscard]] inline PaintStroke defaultBrush() { return {}; }

// Shape geometry, shared by the renderer and the eraser's hit test.
// A flat-topped hexagon filling the drag's box, first vertex at the left middle.
[[nodiscard]] QVector<QPointF> hexagonPoints(const QRectF& box);
// The two ends of an arrow's head at `tip`, for a shaft coming from `from`.
[[nodiscard]] std::pair<QPointF, QPointF> arrowHeadPoints(QPointF from, QPointF tip, qreal width);
// Dash and gap lengths in units of the pen width (QPen::setDashPattern); empty for a solid line.
[[nodiscard]] QVector<qreal> dashPattern(PaintMode mode);
// The outline a stroke covers, used to decide what an eraser crosses.
[[nodiscard]] QPainterPath strokeOutline(const PaintStroke& stroke);

enum class TextFontStyle { regular, bold, italic, serif };

struct LayerTransform {
  QPointF position;  // the layer's centre, in background pixels
  qreal scale = 1;
  qreal rotation = 0;  // degrees, clockwise
  bool operator==(const LayerTransform&) const = default;
};

struct TextLayerContent {
  QString text;
  QColor color = Qt::white;
  qreal fontSize = 32;
  TextFontStyle fontStyle = TextFontStyle::regular;
  bool operator==(const TextLayerContent&) const = default;
};

// A layer that shows an arbitrary view (a sticker, a library picture): it draws
// itself into the box (0, 0, size); the renderer centres that box on the
// layer's position, on screen and in the export alike.
struct ViewLayerContent {
  std::function<void(QPainter&, const QSizeF&)> draw;
  QSizeF size;
};

enum class LayerKind { text, emoji, view };

struct EditorLayer {
  int id = 0;
  LayerKind kind = LayerKind::text;
  LayerTransform transform;
  TextLayerContent text;  // text layers; an emoji layer keeps its emoji in text.text
  ViewLayerContent view;
};

// Our small set of colour adjustments, each from -1 to 1, 0 leaving the picture as it is.
struct TuneValues {
  qreal brightness = 0;
  qreal contrast = 0;
  qreal saturation = 0;
  qreal warmth = 0;
  bool operator==(const TuneValues&) const = default;
};

enum class ImageFilter { none, mono, sepia, cool, warm, vivid, fade };
inline constexpr qreal kImageEditorMaxBlur = 5;

// Crop, turns and flip together: one crop/rotate step changes them as one.
struct ImageOrientation {
  QRect crop;           // in the source picture's pixels; empty means the whole picture
  int quarterTurnsLeft = 0;  // 0 to 3
  bool flipped = false;      // mirrored left to right after the turns
  bool operator==(const ImageOrientation&) const = default;
};

struct ImageAdjustments {
  TuneValues tune;
  ImageFilter filter = ImageFilter::none;
  qreal filterStrength = 1;  // 0 to 1
  qreal blur = 0;            // 0 to kImageEditorMaxBlur
  bool operator==(const ImageAdjustments&) const = default;
};

enum class CropRatio { free, original, square, fourThree, threeFour, sixteenNine, nineSixteen };
// "Free", "Original", "1*1", ...: the ratios' fixed names (the page shows the
// ratios as they are and puts "Free" and "Original" in the interface's language).
[[nodiscard]] QString cropRatioLabel(CropRatio ratio);
[[nodiscard]] const std::vector<CropRatio>& cropRatios();
// The largest centred rectangle of the ratio inside `size`; free and original give the whole of it.
[[nodiscard]] QRect cropRectForRatio(QSize size, CropRatio ratio);

// A point of the cropped source (size `size`) as it lands after the turns and flip, and back.
[[nodiscard]] QPointF orientPoint(QPointF p, QSizeF size, int quarterTurnsLeft, bool flipped);
[[nodiscard]] QPointF unorientPoint(QPointF p, QSizeF size, int quarterTurnsLeft, bool flipped);
[[nodiscard]] QSize orientedSize(QSize size, int quarterTurnsLeft);

struct ImageDocument {
  SharedPicture picture;
  ImageOrientation orientation;
  ImageAdjustments adjustments;
  std::vector<PaintStroke> strokes;
  std::vector<EditorLayer> layers;
  // Counts the changes made through the editor's steps; the renderer keeps its
  // drawing of the strokes and layers until it moves (or their number changes).
  int revision = 0;

  // The part of the source picture that is shown, before the turns.
  [[nodiscard]] QRect sourceRect() const;
  // The size of the adjusted background: the crop after the turns.
  [[nodiscard]] QSize outputSize() const;
  [[nodiscard]] int layerIndex(int id) const;  // -1 when there is none
};

}  // namespace ravureda
