#pragma once
// Picture files as phones, cameras and mistakes make them, built in the test:
// an asymmetric picture (four coloured quarters) as JPEG with an EXIF
// orientation, as WebP and as GIF; a PNG declaring 16000 x 16000 pixels that
// stays small; a truncated PNG; a text file. The quarters tell which way a
// decoded picture stands.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QtEndian>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace test_support {

// The stored picture's quarters: top-left, top-right, bottom-left, bottom-right.
inline const std::array<QColor, 4>& pictureQuarters() {
  static const std::array<QColor, 4> quarters{QColor(230, 20, 20), QColor(20, 200, 20), QColor(20, 20, 230),
                                              QColor(240, 230, 20)};
  return quarters;
}

inline QImage quarteredPicture(QSize size, QImage::Format format = QImage::Format_RGB32) {
  QImage image(size, format);
  const int w = size.width() / 2;
  const int h = size.height() / 2;
  const auto& q = pictureQuarters();
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) image.setPixelColor(x, y, q[(y < h ? 0 : 2) + (x < w ? 0 : 1)]);
  }
  return image;
}

// What differs between `image` and the quarters it should show, seen at the
// centre of each quarter: `expected[i]` is the stored quarter (an index into
// pictureQuarters()) wanted at top-left, top-right, bottom-left, bottom-right,
// within what JPEG and WebP change. Empty when all four match.
inline QString quartersMismatch(const QImage& image, const std::array<int, 4>& expected) {
  if (image.isNull()) return QStringLiteral("no picture");
  const int w = image.width();
  const int h = image.height();
  const std::array<QPoint, 4> centres{QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4), QPoint(w / 4, 3 * h / 4),
                                      QPoint(3 * w / 4, 3 * h / 4)};
  QString mismatch;
  for (int i = 0; i < 4; ++i) {
    const QColor seen = image.pixelColor(centres[i]);
    const QColor wanted = pictureQuarters()[expected[i]];
    const int distance = std::abs(seen.red() - wanted.red()) + std::abs(seen.green() - wanted.green()) +
                         std::abs(seen.blue() - wanted.blue());
    if (distance >= 60) mismatch += QStringLiteral("quarter %1 is %2, wanted %3; ").arg(i).arg(seen.name(), wanted.name());
  }
  return mismatch;
}

// Bytes of `image` in `format` written by the toolkit.
inline QByteArray pictureBytes(const QImage& image, const char* format, int quality = 95) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, quality);
  return bytes;
}

// A JPEG with an EXIF APP1 segment right after its start marker, holding the
// one tag Orientation (0x0112) = `orientation` in a big-endian TIFF header.
inline QByteArray withExifOrientation(const QByteArray& jpeg, int orientation) {
  QByteArray app1("\xff\xe1", 2);
  QByteArray body("Exif\0\0", 6);
  body += QByteArray("MM\0\x2a\0\0\0\x08", 8);   // TIFF header, first IFD at 8
  body += QByteArray("\0\x01", 2);               // one entry
  body += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);  // Orientation, SHORT, count 1
  body += char(0);
  body += char(orientation);
  body += QByteArray(2, '\0');                   // value padding
  body += QByteArray(4, '\0');                   // no next IFD
  const quint16 length = quint16(body.size() + 2);
  app1 += char(length >> 8);
  app1 += char(length & 0xff);
  app1 += body;
  return jpeg.left(2) + app1 + jpeg.mid(2);
}

inline quint32 pngCrc(const QByteArray& data) {
  quint32 crc = 0xffffffffu;
  for (const char c : data) {
    crc ^= quint8(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xffffffffu;
}

inline QByteArray pngChunk(const char* type, const QByteArray& data) {
  QByteArray chunk(4, '\0');
  qToBigEndian(quint32(data.size()), chunk.data());
  const QByteArray typed = QByteArray(type, 4) + data;
  chunk += typed;
  QByteArray crc(4, '\0');
  qToBigEndian(pngCrc(typed), crc.data());
  return chunk + crc;
}

// A valid PNG of `side` x `side` black pixels, one bit each: a small file
// (about 30 KB for 16000) that declares far more pixels than may be decoded.
inline QByteArray hugeBlankPng(int side) {
  QByteArray header(13, '\0');
  qToBigEndian(quint32(side), header.data());
  qToBigEndian(quint32(side), header.data() + 4);
  header[8] = 1;  // bit depth
  header[9] = 0;  // greyscale
  const qsizetype row = 1 + (side + 7) / 8;
  const QByteArray raw(row * side, '\0');
  // qCompress gives a zlib stream after four bytes of length.
  const QByteArray idat = qCompress(raw, 9).mid(4);
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", idat) +
         pngChunk("IEND", {});
}

// A 2 x 2 GIF of the four quarters' colours, each pixel after a clear code
// so that every LZW code stays three bits long.
inline QByteArray quarteredGif() {
  QByteArray gif("GIF89a", 6);
  gif += QByteArray("\x02\0\x02\0\xf1\0\0", 7);  // 2 x 2, a global table of 4 colours
  for (const QColor& c : pictureQuarters()) {
    gif += char(c.red());
    gif += char(c.green());
    gif += char(c.blue());
  }
  gif += QByteArray("\x2c\0\0\0\0\x02\0\x02\0\0", 10);  // the image, no local table
  gif += char(2);                                      // LZW minimum code size
  const std::array<int, 9> codes{4, 0, 4, 1, 4, 2, 4, 3, 5};
  QByteArray data;
  quint32 bits = 0;
  int count = 0;
  for (const int code : codes) {
    bits |= quint32(code) << count;
    count += 3;
    while (count >= 8) {
      data += char(bits & 0xff);
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0) data += char(bits & 0xff);
  gif += char(data.size());
  gif += data;
  gif += char(0);
  gif += char(0x3b);
  return gif;
}

// The files a merchant may choose, each with how it must be shown from its
// stored address (its upright size and quarters), or refused (no size).
struct PictureFileCase {
  const char* name;
  QByteArray bytes;
  QSize shown;  // invalid: refused
  std::array<int, 4> quarters;
};

// An 8000 x 6000 camera photo, stored turned (orientation 6): beyond what
// may be decoded whole, so it shows at 2000 on its longer side. Made once.
inline const QByteArray& cameraPhotoBytes() {
  static const QByteArray bytes =
      withExifOrientation(pictureBytes(quarteredPicture(QSize(8000, 6000), QImage::Format_RGB888), "JPEG", 60), 6);
  return bytes;
}

inline std::vector<PictureFileCase> pictureFileCases() {
  const QByteArray stored = pictureBytes(quarteredPicture(QSize(60, 30)), "JPEG");
  const QByteArray png = pictureBytes(quarteredPicture(QSize(64, 64)), "PNG");
  // Orientations 1 to 8 as the EXIF standard defines them.
  return {
      {"upright.jpg", withExifOrientation(stored, 1), {60, 30}, {0, 1, 2, 3}},
      {"mirrored.jpg", withExifOrientation(stored, 2), {60, 30}, {1, 0, 3, 2}},
      {"turned.jpg", withExifOrientation(stored, 3), {60, 30}, {3, 2, 1, 0}},
      {"flipped.jpg", withExifOrientation(stored, 4), {60, 30}, {2, 3, 0, 1}},
      {"transposed.jpg", withExifOrientation(stored, 5), {30, 60}, {0, 2, 1, 3}},
      {"phone.jpg", withExifOrientation(stored, 6), {30, 60}, {2, 0, 3, 1}},
      {"transversed.jpg", withExifOrientation(stored, 7), {30, 60}, {3, 1, 2, 0}},
      {"left.jpg", withExifOrientation(stored, 8), {30, 60}, {1, 3, 0, 2}},
      {"camera.jpg", cameraPhotoBytes(), {1500, 2000}, {2, 0, 3, 1}},
      {"shop.webp", pictureBytes(quarteredPicture(QSize(40, 20)), "WEBP", 100), {40, 20}, {0, 1, 2, 3}},
      {"spin.gif", quarteredGif(), {2, 2}, {0, 1, 2, 3}},
      {"fake.png", QByteArray("This is a note, not a picture.\n"), {}, {}},
      {"cut.png", png.left(png.size() / 2), {}, {}},
      {"huge.png", hugeBlankPng(16000), {}, {}},
  };
}

}  // namespace test_support
