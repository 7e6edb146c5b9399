#pragma once
// The one drawing of a document, for the screen and for the export alike:
// the adjusted background (crop, turns, flip, tune, filter by its strength,
// blur), then the strokes in order, then the layers in order.
//
// The adjusted background is the costly part, so the renderer keeps it: the
// turned and scaled crop until the picture, the crop, the turns or the size
// change, and the colour-adjusted copy of it until the adjustments change
// too. A repaint with nothing changed draws from the cache; a tune change
// redoes only the colour pass, at the size drawn. The strokes and layers drawn
// at the screen's size are kept too, until the document's revision (or
// anything they are drawn over) changes.

#include "quelva_ravureda/src/core/picture_decoder.h"
#include "quelva_ravureda/src/image_editor/image_document.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

namespace ravureda {

class Translations;

class ImageRenderer {
 public:
  // Draws the document into `target` (in the painter's coordinates), the
  // background at the device pixels it covers.
  void paint(QPainter& painter, const ImageDocument& document, const QRectF& target);
  // The adjusted background at `size` (device pixels), from the cache when it holds it.
  [[nodiscard]] SharedPicture adjustedBackground(const ImageDocument& document, QSize size);
  // How many times each cached picture was made: the measure of the cache for tests.
  [[nodiscard]] int geometryRenders() const { return geometryRenders_; }
  [[nodiscard]] int colourRenders() const { return colourRenders_; }

 private:
  struct GeometryKey {
    const QImage* picture = nullptr;
    ImageOrientation orientation;
    QSize size;
    bool operator==(const GeometryKey&) const = default;
  };
  struct OverlayKey {
    const QImage* background = nullptr;
    ImageOrientation orientation;
    ImageAdjustments adjustments;
    int revision = 0;
    size_t strokes = 0;
    size_t layers = 0;
    bool operator==(const OverlayKey&) const = default;
  };
  GeometryKey geometryKey_;
  OverlayKey overlayKey_;
  SharedPicture overlay_;
  SharedPicture geometry_;
  ImageAdjustments adjustmentsKey_;
  SharedPicture adjusted_;
  int geometryRenders_ = 0;
  int colourRenders_ = 0;
};

// One stroke as the renderer draws it, in document coordinates: the canvas
// shows the stroke being drawn with it. Pixelate and blur read `background`
// (a null picture draws nothing for them).
void paintImageStroke(QPainter& painter, const PaintStroke& stroke, const QImage& background);

// One layer as the renderer draws it, in document coordinates: the text page
// shows its draft with it.
void paintImageLayer(QPainter& painter, const EditorLayer& layer);

// The box a layer draws into before its transform, centred on its position:
// what a click must hit and what the selection frame outlines.
[[nodiscard]] QSizeF layerContentSize(const EditorLayer& layer);

inline constexpr int kImageEditorExportMaxSide = 2000;

// The export's size: the adjusted background scaled down to fit 2000 × 2000, never up.
[[nodiscard]] QSize imageExportSize(QSize outputSize);

// The finished picture as PNG bytes. Throws LocalizedFailure (worded when
// shown, in the language of that moment, whatever `texts` are) when there is
// nothing to draw or the picture cannot be made or encoded: a failed export
// never hands over empty bytes.
[[nodiscard]] QByteArray exportImagePng(const ImageDocument& document, const Translations& texts);

// The largest picture the editor works on, in bytes of decoded pixels: the
// picture decoder's limit, beyond which it decodes at the export's size.
inline constexpr qint64 kImageEditorMaxPictureBytes = kPictureMaxDecodedBytes;

// Decodes a picture from outside (storage, AI host, a drop) once, through the
// picture decoder: upright, and beyond the limit above at 2000 px at most.
// Throws LocalizedFailure with "Failed to open image editor: {error}", the
// error telling that the file is not a picture we can read.
[[nodiscard]] ImageDocument openImageDocument(const QByteArray& bytes, const Translations& texts);
// The same for a picture decoded elsewhere (the shared image cache): a null
// picture is one that did not arrive, "Failed to open image editor: the
// picture could not be downloaded".
[[nodiscard]] ImageDocument imageDocumentFromPicture(QImage picture, const Translations& texts);

}  // namespace ravureda
