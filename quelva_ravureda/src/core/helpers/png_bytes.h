#pragma once
// A picture as a PNG file's bytes, without Qt's image writer: that writer
// loads every image format plugin installed (and their libraries) to ask
// each whether it would write PNG instead, which at a first start, where the
// theme's pictures are drawn, cost more than drawing them. The bytes read
// back through Qt's reader give the image converted to Format_ARGB32, as
// Qt's own writer would.

class QByteArray;
class QImage;

namespace ravureda {

// Eight-bit RGBA, unfiltered rows; an empty array for a null image.
[[nodiscard]] QByteArray pngBytes(const QImage& image);

}  // namespace ravureda
