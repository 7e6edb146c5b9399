/*
 * Turns an image document into pixels, both for painting on a widget and for the exported PNG.
 * Drawing runs in two layers: the cropped, turned and scaled picture with its colour changes and
 * blur comes first, then strokes and layers on top in the document's output coordinates. The
 * renderer caches the turned picture, the adjusted picture and the overlay under separate keys, so
 * a change redoes just the stages that depend on it. Export runs the same background and overlay
 * steps through a renderer of its own at the export size. The opening functions at the end check a
 * picture's size and convert it before it becomes a document.
 */
#include "quelva_ravureda/src/image_editor/image_renderer.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_image_editor.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/picture_decoder.h"
#include "quelva_ravureda/src/image_editor/emoji_catalogue.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTransform>
#include <QtDebug>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace ravureda {

namespace {

// A colour transform in 0..255 units: out = m * (r, g, b) + offset, row by row.
using ImageEditorColourMatrix = std::array<std::array<double, 4>, 3>;

constexpr ImageEditorColourMatrix kImageEditorIdentity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

// `second` applied after `first`.
ImageEditorColourMatrix imageEditorCompose(const ImageEditorColourMatrix& second,
                                           const ImageEditorColourMatrix& first) {
  // Each matrix stands for a 3 by 4 block with an unwritten fourth row of 0, 0, 0, 1. That is why
  // the offset of `first` passes through the weights of `second` before the offset of `second` is
  // added. Nothing is clamped between composed steps, so a value that leaves 0..255 in one step
  // can still come back in the next.
  ImageEditorColourMatrix out{};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      out[r][c] = second[r][0] * first[0][c] + second[r][1] * first[1][c] + second[r][2] * first[2][c];
    }
    out[r][3] = second[r][0] * first[0][3] + second[r][1] * first[1][3] + second[r][2] * first[2][3] + second[r][3];
  }
  return out;
}

// Blends between luma at 0 and the unchanged colour at 1; above 1 it pushes colours away from
// grey. Each row's weights add up to 1 for any amount, so a pixel with equal channels stays as it
// is.
ImageEditorColourMatrix imageEditorSaturation(double amount) {
  // Rec. 709 luma weights: a fully grey picture keeps its lightness.
  constexpr double lr = 0.2126, lg = 0.7152, lb = 0.0722;
  const double s = amount;
  return {{{lr + (1 - lr) * s, lg - lg * s, lb - lb * s, 0},
           {lr - lr * s, lg + (1 - lg) * s, lb - lb * s, 0},
           {lr - lr * s, lg - lg * s, lb + (1 - lb) * s, 0}}};
}

// Scales around the middle of the range, so mid grey stays put. With 1.15 the offset is 127.5 *
// -0.15 = -19.125, and 127.5 * 1.15 - 19.125 is 127.5 again.
ImageEditorColourMatrix imageEditorContrast(double factor) {
  const double offset = 127.5 * (1 - factor);
  return {{{factor, 0, 0, offset}, {0, factor, 0, offset}, {0, 0, factor, offset}}};
}

// The order matters: brightness goes in before contrast and is scaled by it, while warmth comes
// last and is not scaled by contrast or saturation. For example brightness 0.2 adds 25.5; contrast
// 0.5 then makes the offset 1.5 * 25.5 - 63.75 = -25.5. With all values at 0 the result is the
// identity, up to rounding.
ImageEditorColourMatrix imageEditorTuneMatrix(const TuneValues& tune) {
  ImageEditorColourMatrix m = kImageEditorIdentity;
  const double brightness = 127.5 * tune.brightness;
  for (auto& row : m) row[3] += brightness;
  m = imageEditorCompose(imageEditorContrast(1 + tune.contrast), m);
  m = imageEditorCompose(imageEditorSaturation(1 + tune.saturation), m);
  const double warmth = 25.5 * tune.warmth;
  // Warmth moves red and blue by the same amount in opposite directions and leaves green alone; a
  // negative value cools the picture.
  m[0][3] += warmth;
  m[2][3] -= warmth;
  return m;
}

ImageEditorColourMatrix imageEditorFilterMatrix(ImageFilter filter) {
  switch (filter) {
    case ImageFilter::none: return kImageEditorIdentity;
    case ImageFilter::mono: return imageEditorSaturation(0);
    case ImageFilter::sepia:
      return {{{0.393, 0.769, 0.189, 0}, {0.349, 0.686, 0.168, 0}, {0.272, 0.534, 0.131, 0}}};
    case ImageFilter::cool: return {{{0.9, 0, 0, 0}, {0, 1, 0, 5}, {0, 0, 1.1, 15}}};
    case ImageFilter::warm: return {{{1.1, 0, 0, 15}, {0, 1, 0, 5}, {0, 0, 0.9, 0}}};
    // The second argument runs first: saturation is raised, then contrast is applied to the
    // result.
    case ImageFilter::vivid: return imageEditorCompose(imageEditorContrast(1.15), imageEditorSaturation(1.5));
    case ImageFilter::fade: {
      ImageEditorColourMatrix m = imageEditorCompose(imageEditorContrast(0.8), imageEditorSaturation(0.7));
      // The lift comes on top of the contrast offset of 25.5, so black ends at 45.5 and white at
      // 0.8 * 255 + 45.5 = 249.5.
      for (auto& row : m) row[3] += 20;
      return m;
    }
  }
  // Reached only by a value that matches no case; the picture then keeps its colours.
  return kImageEditorIdentity;
}

// Folds tune and filter into one matrix, so the pixels are passed over once whatever is set. The
// filter works on the tuned colours; swapping the two would change the result.
ImageEditorColourMatrix imageEditorAdjustmentMatrix(const ImageAdjustments& adjustments) {
  const ImageEditorColourMatrix filter = imageEditorFilterMatrix(adjustments.filter);
  ImageEditorColourMatrix blended{};
  const double strength = std::clamp<double>(adjustments.filterStrength, 0, 1);
  for (int r = 0; r < 3; ++r) {
    // Moves each entry from the identity towards the filter by the strength. Mono at 0.5 gives red
    // a weight of 1 + 0.5 * (0.2126 - 1) = 0.6063 in the red row; strength 0 gives exactly the
    // identity.
    for (int c = 0; c < 4; ++c) blended[r][c] = kImageEditorIdentity[r][c] + strength * (filter[r][c] - kImageEditorIdentity[r][c]);
  }
  return imageEditorCompose(blended, imageEditorTuneMatrix(adjustments.tune));
}

bool imageEditorIsIdentity(const ImageEditorColourMatrix& m) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      // The tolerance absorbs floating-point rounding from composing neutral steps, which would
      // otherwise cost a needless copy and pixel pass.
      if (std::abs(m[r][c] - kImageEditorIdentity[r][c]) > 1e-9) return false;
    }
  }
  return true;
}

// One pass over premultiplied pixels in 10-bit fixed point; the offset is
// scaled by alpha so that a transparent pixel stays transparent.
void imageEditorApplyMatrix(QImage& image, const ImageEditorColourMatrix& m) {
  int k[3][4];
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) k[r][c] = int(std::lround(m[r][c] * 1024));
    // The offset is divided by 255 here because the loop multiplies it by alpha, which is 255 for
    // an opaque pixel. An offset of 25.5 becomes 102, adding about 25 at alpha 255 and about 13 at
    // alpha 128.
    k[r][3] = int(std::lround(m[r][3] * 1024 / 255.0));
  }
  const int width = image.width();
  for (int y = 0; y < image.height(); ++y) {
    // Reads each pixel as one 32-bit value, so the image must be in the premultiplied ARGB format
    // that adjustedBackground creates.
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const QRgb p = line[x];
      const int a = qAlpha(p), r = qRed(p), g = qGreen(p), b = qBlue(p);
      int out[3];
      for (int row = 0; row < 3; ++row) {
        // Adding 512, half of 1024, makes the shift round to nearest instead of down.
        const int v = (k[row][0] * r + k[row][1] * g + k[row][2] * b + k[row][3] * a + 512) >> 10;
        // The upper limit is alpha rather than 255: in premultiplied form a channel above its
        // alpha is not a valid colour.
        out[row] = v < 0 ? 0 : (v > a ? a : v);
      }
      line[x] = qRgba(out[0], out[1], out[2], a);
    }
  }
}

// A box blur of `radius` in both directions, twice: close to a Gaussian and
// independent of the radius in cost.
void imageEditorBoxBlur(QImage& image, int radius) {
  if (radius < 1) return;
  const int width = image.width(), height = image.height();
  // Sized for the longer side so that one buffer serves both rows and columns.
  std::vector<QRgb> scratch(size_t(std::max(width, height)));
  auto blurLine = [radius, &scratch](QRgb* start, int count, int step) {
    // The line is copied first because the results overwrite it while later windows still need the
    // original pixels.
    for (int i = 0; i < count; ++i) scratch[size_t(i)] = start[i * step];
    int sums[4] = {0, 0, 0, 0};
    auto add = [&sums](QRgb p, int sign) {
      sums[0] += sign * qAlpha(p);
      sums[1] += sign * qRed(p);
      sums[2] += sign * qGreen(p);
      sums[3] += sign * qBlue(p);
    };
    const int window = 2 * radius + 1;
    // Positions past either end repeat the edge pixel, so the window has the same count everywhere
    // and borders do not darken or turn transparent.
    auto at = [&scratch, count](int i) { return scratch[size_t(std::clamp(i, 0, count - 1))]; };
    for (int i = -radius; i <= radius; ++i) add(at(i), 1);
    // A running sum: each step drops the pixel leaving the window and adds the one entering. With
    // radius 1, the channel values 10, 20, 60 start with 10 + 10 + 20 = 40 and give 13, then 90 /
    // 3 = 30, then 140 / 3 = 46. Dividing the premultiplied sums by the same window keeps each
    // channel at or below alpha.
    for (int i = 0; i < count; ++i) {
      start[i * step] = qRgba(sums[1] / window, sums[2] / window, sums[3] / window, sums[0] / window);
      add(at(i - radius), -1);
      add(at(i + radius + 1), 1);
    }
  };
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  // The step between rows counted in pixels, taken from the bytes per line because blurLine steps
  // through QRgb values.
  const int stride = int(image.bytesPerLine() / 4);
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < height; ++y) blurLine(bits + y * stride, width, 1);
    for (int x = 0; x < width; ++x) blurLine(bits + x, height, stride);
  }
}

// The blur slider's 0 to 5 as a radius that looks the same at any size drawn.
int imageEditorBlurRadius(qreal blur, QSize size) {
  // Scales with the longer side: blur 2 gives radius 4 at 800 pixels and 8 at 1600, so a small
  // preview matches a larger export. A slight blur on a small picture can round to 0, which the
  // callers treat as no blur.
  return int(std::lround(blur * std::max(size.width(), size.height()) / 400.0));
}

// Source pixels (of the crop) to the turned, flipped and scaled picture of `size`.
QTransform imageEditorOrientationTransform(const ImageDocument& document, QSize size) {
  const QRect source = document.sourceRect();
  QTransform transform = QTransform::fromTranslate(-source.x(), -source.y());
  QSizeF current = source.size();
  // The mask keeps the last two bits, so 5 turns act as 1 and -1 as 3.
  for (int i = 0; i < (document.orientation.quarterTurnsLeft & 3); ++i) {
    // One turn to the left maps (x, y) to (y, width - x). In a 300 by 200 picture the top right
    // corner (300, 0) lands on (0, 0), and the size becomes 200 by 300 for the next turn.
    transform *= QTransform(0, -1, 1, 0, 0, current.width());
    current.transpose();
  }
  // The flip follows the turns, so it mirrors left and right as seen in the turned picture.
  if (document.orientation.flipped) transform *= QTransform(-1, 0, 0, 1, current.width(), 0);
  transform *= QTransform::fromScale(size.width() / current.width(), size.height() / current.height());
  return transform;
}

// Shared by painting and by layerContentSize, so the measured size fits the drawn text. Both must
// keep using it. The size is held to at least 1 because Qt does not accept a pixel size of 0 or
// less.
QFont imageEditorTextFont(const TextLayerContent& text, bool emoji) {
  const int pixelSize = std::max(1, int(std::lround(text.fontSize)));
  if (emoji) return emojiFont(pixelSize);
  QFont font;
  if (text.fontStyle == TextFontStyle::serif) {
    font.setStyleHint(QFont::Serif);
    font.setFamily(QStringLiteral("Noto Serif"));
  }
  font.setPixelSize(pixelSize);
  font.setBold(text.fontStyle == TextFontStyle::bold);
  font.setItalic(text.fontStyle == TextFontStyle::italic);
  return font;
}

// Changes the painter's pen and brush without restoring them, so callers save and restore around
// it. Box shapes, lines and arrows use just the first and last points; freehand and polygon
// strokes use them all. `background` must be in the same coordinates as the points and is read
// only by pixelate and blur.
void imageEditorPaintStroke(QPainter& painter, const PaintStroke& stroke, const QImage& background) {
  if (stroke.points.isEmpty()) return;
  const QPointF first = stroke.points.front();
  const QPointF last = stroke.points.back();
  // Normalized so that a drag up or to the left still gives a positive width and height.
  const QRectF box = QRectF(first, last).normalized();
  if (stroke.mode == PaintMode::pixelate || stroke.mode == PaintMode::blur) {
    // Both hide what lies under their box, taken from the adjusted background.
    const QRect area = box.toAlignedRect().intersected(background.rect());
    // Also covers a box wholly outside the picture and a null background, whose rect is empty.
    if (area.isEmpty()) return;
    QImage part = background.copy(area);
    if (stroke.mode == PaintMode::pixelate) {
      // A stroke width of 10 gives blocks of 20: an area of 100 by 60 shrinks smoothly to 5 by 3
      // averaged pixels, which are then enlarged without smoothing into flat squares.
      const int block = std::max(4, int(stroke.width * 2));
      part = part.scaled(std::max(1, area.width() / block), std::max(1, area.height() / block), Qt::IgnoreAspectRatio,
                         Qt::SmoothTransformation)
                 .scaled(area.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    } else {
      imageEditorBoxBlur(part, std::max(2, int(stroke.width * 2)));
    }
    painter.drawImage(area.topLeft(), part);
    return;
  }
  QPen pen(stroke.color, stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  const QVector<qreal> dashes = dashPattern(stroke.mode);
  if (!dashes.isEmpty()) {
    // Round caps would extend each dash by half the pen width at both ends and eat into the gaps.
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern(dashes);
  }
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  switch (stroke.mode) {
    case PaintMode::freeStyle: {
      // A single tap has no line to draw; the round cap turns the point into a dot as wide as the
      // stroke.
      if (stroke.points.size() == 1) {
        painter.drawPoint(first);
      } else {
        painter.drawPolyline(stroke.points.constData(), int(stroke.points.size()));
      }
      break;
    }
    case PaintMode::polygon: painter.drawPolygon(stroke.points.constData(), int(stroke.points.size())); break;
    case PaintMode::line:
    case PaintMode::dashLine:
    case PaintMode::dashDotLine: painter.drawLine(first, last); break;
    case PaintMode::arrow: {
      const auto [left, right] = arrowHeadPoints(first, last, stroke.width);
      painter.drawLine(first, last);
      const QPointF head[] = {left, last, right};
      painter.drawPolyline(head, 3);
      break;
    }
    case PaintMode::rectangle: painter.drawRect(box); break;
    case PaintMode::circle: painter.drawEllipse(box); break;
    case PaintMode::hexagon: painter.drawPolygon(QPolygonF(hexagonPoints(box))); break;
    case PaintMode::pixelate:
    case PaintMode::blur: break;
  }
}

void imageEditorPaintLayer(QPainter& painter, const EditorLayer& layer) {
  painter.save();
  // The layer's position is its centre: the content is drawn around the origin, so it turns and
  // grows about its own middle.
  painter.translate(layer.transform.position);
  painter.rotate(layer.transform.rotation);
  painter.scale(layer.transform.scale, layer.transform.scale);
  if (layer.kind == LayerKind::view) {
    if (layer.view.draw) {
      // Moves the origin to the view's top left corner, since `draw` works from (0, 0) to its
      // size; the clip keeps it from painting outside.
      painter.translate(-layer.view.size.width() / 2, -layer.view.size.height() / 2);
      painter.setClipRect(QRectF(QPointF(0, 0), layer.view.size), Qt::IntersectClip);
      // A view draws from a fresh state, not with the pen the last stroke left.
      painter.setPen(Qt::NoPen);
      painter.setBrush(Qt::NoBrush);
      layer.view.draw(painter, layer.view.size);
    }
  } else {
    const QFont font = imageEditorTextFont(layer.text, layer.kind == LayerKind::emoji);
    painter.setFont(font);
    painter.setPen(layer.text.color);
    const QFontMetricsF metrics(font);
    const QRectF bounds = metrics.boundingRect(QRectF(), Qt::AlignCenter, layer.text.text);
    // Shifts the measured box so that its centre, not its corner or baseline, sits on the origin.
    painter.drawText(bounds.translated(-bounds.center()), Qt::AlignCenter, layer.text.text);
  }
  painter.restore();
}

// Only pixelate and blur strokes show the background under them.
bool imageEditorReadsBackground(const ImageDocument& document) {
  return std::any_of(document.strokes.begin(), document.strokes.end(), [](const PaintStroke& stroke) {
    return stroke.mode == PaintMode::pixelate || stroke.mode == PaintMode::blur;
  });
}

// Strokes and layers over a background already drawn, in the document's
// output coordinates mapped onto `target`.
void imageEditorPaintOverlays(QPainter& painter, const ImageDocument& document, const QRectF& target,
                              const QImage& outputBackground) {
  // Callers rule out an empty output size first, as it divides the scale below. An output 2000
  // wide on a target 500 wide gives 0.25, so a stroke of width 20 shows as 5.
  const QSize output = document.outputSize();
  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / output.width(), target.height() / output.height());
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Pixelate and blur strokes read the background in output coordinates; the
  // one handed in may be at the screen's size.
  const bool needsBackground = imageEditorReadsBackground(document);
  QImage background;
  if (needsBackground) {
    background = outputBackground.size() == output
                     ? outputBackground
                     : outputBackground.scaled(output, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  // All strokes come before all layers, so a layer covers any stroke; within each group, later
  // entries lie on top.
  for (const auto& stroke : document.strokes) imageEditorPaintStroke(painter, stroke, background);
  for (const auto& layer : document.layers) imageEditorPaintLayer(painter, layer);
  painter.restore();
}

}  // namespace

// Works in two cached stages: the turned and scaled picture, then that picture with colours and
// blur. Moving a colour slider repeats just the second. An empty result means there is nothing to
// draw or no memory; the failed stage is left unset, so the next call tries again.
SharedPicture ImageRenderer::adjustedBackground(const ImageDocument& document, QSize size) {
  if (!document.picture || document.picture->isNull() || size.isEmpty() || document.outputSize().isEmpty()) return {};
  const GeometryKey key{document.picture.get(), document.orientation, size};
  if (!geometry_ || !(key == geometryKey_)) {
    // The adjusted picture was made from the old geometry; keeping it would let the check below
    // return it when the adjustments are unchanged.
    adjusted_.reset();
    geometry_.reset();  // the old one goes before the new one is made
    QImage turned(size, QImage::Format_ARGB32_Premultiplied);
    if (turned.isNull()) return {};
    turned.fill(Qt::transparent);
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(imageEditorOrientationTransform(document, size));
    painter.drawImage(QPointF(document.sourceRect().topLeft()), *document.picture, document.sourceRect());
    painter.end();
    geometry_ = makeSharedPicture(std::move(turned));
    geometryKey_ = key;
    ++geometryRenders_;
  }
  if (adjusted_ && adjustmentsKey_ == document.adjustments) return adjusted_;
  const ImageEditorColourMatrix matrix = imageEditorAdjustmentMatrix(document.adjustments);
  const int radius = imageEditorBlurRadius(document.adjustments.blur, size);
  adjusted_.reset();
  if (imageEditorIsIdentity(matrix) && radius == 0) {
    // With nothing to adjust, both handles share one picture and no second copy is held.
    adjusted_ = geometry_;
  } else {
    // A separate copy, because the untouched geometry must remain the starting point for the next
    // adjustment; otherwise changes would pile up.
    QImage adjusted = geometry_->copy();
    if (adjusted.isNull()) return {};
    if (!imageEditorIsIdentity(matrix)) imageEditorApplyMatrix(adjusted, matrix);
    imageEditorBoxBlur(adjusted, radius);
    adjusted_ = makeSharedPicture(std::move(adjusted));
    ++colourRenders_;
  }
  adjustmentsKey_ = document.adjustments;
  return adjusted_;
}

void ImageRenderer::paint(QPainter& painter, const ImageDocument& document, const QRectF& target) {
  const QSize output = document.outputSize();
  if (output.isEmpty() || target.isEmpty()) return;
  // Renders at the device's real pixels: a 400 by 300 target at ratio 2, with no scaling on the
  // painter, gives 800 by 600.
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QRectF device = painter.transform().mapRect(target);
  const QSize pixels(std::max(1, int(std::lround(device.width() * ratio))),
                     std::max(1, int(std::lround(device.height() * ratio))));
  const SharedPicture background = adjustedBackground(document, pixels);
  if (!background) return;
  painter.drawImage(target, *background);
  if (document.strokes.empty() && document.layers.empty()) {
    overlay_.reset();
    return;
  }
  // Without pixelate or blur strokes a tune step redraws the background alone.
  const bool readsBackground = imageEditorReadsBackground(document);
  // Edits to strokes and layers reach this key through the revision and the two counts. The
  // background fields stay empty unless a stroke reads the background, and then a new background
  // or adjustment redraws the overlay too.
  OverlayKey key{nullptr, {}, {}, document.revision, document.strokes.size(), document.layers.size()};
  if (readsBackground) {
    key.background = background.get();
    key.orientation = document.orientation;
    key.adjustments = document.adjustments;
  }
  if (!overlay_ || overlay_->size() != pixels || !(key == overlayKey_)) {
    overlay_.reset();
    QImage overlay(pixels, QImage::Format_ARGB32_Premultiplied);
    if (overlay.isNull()) {
      // Without memory for the overlay, strokes and layers go straight to the painter; nothing is
      // cached, so the next paint tries again.
      imageEditorPaintOverlays(painter, document, target, *background);
      return;
    }
    // A new QImage holds undefined pixels, so it must be cleared before drawing.
    overlay.fill(Qt::transparent);
    QPainter overlayPainter(&overlay);
    imageEditorPaintOverlays(overlayPainter, document, QRectF(QPointF(0, 0), QSizeF(pixels)), *background);
    // The painter has to finish before the image it draws on is moved away.
    overlayPainter.end();
    overlay_ = makeSharedPicture(std::move(overlay));
    overlayKey_ = key;
  }
  painter.drawImage(target, *overlay_);
}

void paintImageStroke(QPainter& painter, const PaintStroke& stroke, const QImage& background) {
  painter.save();
  imageEditorPaintStroke(painter, stroke, background);
  painter.restore();
}

void paintImageLayer(QPainter& painter, const EditorLayer& layer) { imageEditorPaintLayer(painter, layer); }

// The size before the layer's own scale and rotation.
QSizeF layerContentSize(const EditorLayer& layer) {
  if (layer.kind == LayerKind::view) return layer.view.size;
  const QFontMetricsF metrics(imageEditorTextFont(layer.text, layer.kind == LayerKind::emoji));
  return metrics.boundingRect(QRectF(), Qt::AlignCenter, layer.text.text).size();
}

QSize imageExportSize(QSize outputSize) {
  if (outputSize.isEmpty()) return outputSize;
  // The 1.0 means a picture is never enlarged. The tighter side decides for both, so the
  // proportions hold: a width at twice the limit halves the height as well, and each side stays at
  // least 1.
  const double scale = std::min({1.0, double(kImageEditorExportMaxSide) / outputSize.width(),
                                 double(kImageEditorExportMaxSide) / outputSize.height()});
  return {std::max(1, int(std::lround(outputSize.width() * scale))),
          std::max(1, int(std::lround(outputSize.height() * scale)))};
}

QByteArray exportImagePng(const ImageDocument& document, [[maybe_unused]] const Translations& texts) {
  const QSize output = document.outputSize();
  if (!document.picture || document.picture->isNull() || output.isEmpty()) {
    throw LocalizedFailure([](const Translations& tables) { return tables.app().imageEditor().nothingToExport(); });
  }
  const QSize size = imageExportSize(output);
  ImageRenderer renderer;
  const SharedPicture background = renderer.adjustedBackground(document, size);
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  if (!background || picture.isNull()) {
    qWarning() << "Image export: no memory for a picture of" << size;
    throw LocalizedFailure([](const Translations& tables) { return tables.app().imageEditor().exportFailed(); });
  }
  picture.fill(Qt::transparent);
  {
    // The inner block ends the painter before the picture is written.
    QPainter painter(&picture);
    painter.drawImage(QPoint(0, 0), *background);
    imageEditorPaintOverlays(painter, document, QRectF(QPointF(0, 0), size), *background);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(picture) || bytes.isEmpty()) {
    qWarning() << "Image export: the PNG writer failed:" << writer.errorString();
    throw LocalizedFailure([](const Translations& tables) { return tables.app().imageEditor().exportFailed(); });
  }
  return bytes;
}

ImageDocument openImageDocument(const QByteArray& bytes, const Translations& texts) {
  // A null image is told apart by its declared size: one over the byte limit is reported as too
  // large, anything else as unreadable.
  DecodedPicture decoded = decodePicture(bytes);
  const QSize declared = decoded.fullSize;
  if (decoded.image.isNull() && declared.isValid() &&
      qint64(declared.width()) * declared.height() * 4 > kImageEditorMaxPictureBytes) {
    qWarning() << "Image editor: refused a picture declaring" << declared;
    throw LocalizedFailure([](const Translations& tables) {
      return tables.app().imageEditor().failedToOpen(tables.app().imageEditor().pictureTooLarge());
    });
  }
  if (decoded.image.isNull()) throw LocalizedFailure([](const Translations& tables) {
    return tables.app().imageEditor().failedToOpen(tables.app().imageEditor().pictureUnreadable());
  });
  return imageDocumentFromPicture(std::move(decoded.image), texts);
}

ImageDocument imageDocumentFromPicture(QImage picture, [[maybe_unused]] const Translations& texts) {
  if (picture.isNull()) throw LocalizedFailure([](const Translations& tables) {
    return tables.app().imageEditor().failedToOpen(tables.app().imageEditor().pictureNotLoaded());
  });
  // Counts 4 bytes per pixel whatever the incoming format, since that is what the conversion below
  // takes. The 64-bit product matters: 40000 by 40000 needs 6.4 billion bytes, which overflows an
  // int.
  if (qint64(picture.width()) * picture.height() * 4 > kImageEditorMaxPictureBytes)
    throw LocalizedFailure([](const Translations& tables) {
      return tables.app().imageEditor().failedToOpen(tables.app().imageEditor().pictureTooLarge());
    });
  picture.convertTo(QImage::Format_ARGB32_Premultiplied);
  ImageDocument document;
  document.picture = makeSharedPicture(std::move(picture));
  return document;
}

}  // namespace ravureda
