#pragma once
// Picture files as phones, cameras and mistakes make them, built in the test:
// an asymmetric picture (four coloured quarters) as JPEG with an EXIF
// orientation, as WebP and as GIF; a 16000 x 16000 JPEG written block by
// block without ever holding its pixels; a PNG declaring 16000 x 16000 pixels
// that stays small; a truncated PNG; a text file. The quarters tell which way
// a decoded picture stands.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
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

// A baseline JPEG of `side` x `side` pixels (a multiple of 16) showing the
// four quarters, written straight to bytes so that no picture of that size
// is ever held: three components (Y, Cb, Cr, not subsampled), a quantization
// table of all 1s and the standard Huffman tables for luminance (Annex K of
// the JPEG standard) for all three. Every block lies inside one quarter, so
// it holds only a DC coefficient: 8 * (value - 128) of its uniform colour.
inline QByteArray quarteredJpeg(int side) {
  static constexpr std::array<quint8, 16> dcCounts{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  static constexpr std::array<quint8, 12> dcValues{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  static constexpr std::array<quint8, 16> acCounts{0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
  static constexpr std::array<quint8, 162> acValues{
      0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
      0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
      0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
      0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
      0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
      0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
      0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
      0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
      0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
  struct Code {
    quint32 bits = 0;
    int length = 0;
  };
  // Canonical codes from the counts of each length.
  const auto codesOf = [](const auto& counts, const auto& values) {
    std::array<Code, 256> codes{};
    quint32 code = 0;
    std::size_t next = 0;
    for (int length = 1; length <= 16; ++length) {
      for (int k = 0; k < counts[std::size_t(length - 1)]; ++k) codes[values[next++]] = {code++, length};
      code <<= 1;
    }
    return codes;
  };
  const std::array<Code, 256> dcCodes = codesOf(dcCounts, dcValues);
  const Code endOfBlock = codesOf(acCounts, acValues)[0x00];

  const auto word = [](QByteArray& out, int value) {
    out += char((value >> 8) & 0xff);
    out += char(value & 0xff);
  };
  QByteArray jpeg("\xff\xd8", 2);
  jpeg += QByteArray("\xff\xdb", 2);  // one quantization table, all 1s
  word(jpeg, 67);
  jpeg += char(0);
  jpeg += QByteArray(64, char(1));
  jpeg += QByteArray("\xff\xc0", 2);  // baseline frame
  word(jpeg, 17);
  jpeg += char(8);
  word(jpeg, side);
  word(jpeg, side);
  jpeg += char(3);
  for (int component = 1; component <= 3; ++component) {
    jpeg += char(component);
    jpeg += char(0x11);  // no subsampling
    jpeg += char(0);
  }
  jpeg += QByteArray("\xff\xc4", 2);  // Huffman tables: DC 0 and AC 0
  word(jpeg, 2 + 2 * 17 + int(dcValues.size() + acValues.size()));
  jpeg += char(0x00);
  for (const quint8 c : dcCounts) jpeg += char(c);
  for (const quint8 v : dcValues) jpeg += char(v);
  jpeg += char(0x10);
  for (const quint8 c : acCounts) jpeg += char(c);
  for (const quint8 v : acValues) jpeg += char(v);
  jpeg += QByteArray("\xff\xda", 2);  // the scan: three components, tables 0
  word(jpeg, 12);
  jpeg += char(3);
  for (int component = 1; component <= 3; ++component) {
    jpeg += char(component);
    jpeg += char(0x00);
  }
  jpeg += QByteArray("\0\x3f\0", 3);

  // The DC coefficient of each quarter's Y, Cb and Cr (JFIF conversion).
  std::array<std::array<int, 3>, 4> dc{};
  for (std::size_t i = 0; i < 4; ++i) {
    const double r = pictureQuarters()[i].red();
    const double g = pictureQuarters()[i].green();
    const double b = pictureQuarters()[i].blue();
    const std::array<double, 3> ycc{0.299 * r + 0.587 * g + 0.114 * b,
                                    128 - 0.168736 * r - 0.331264 * g + 0.5 * b,
                                    128 + 0.5 * r - 0.418688 * g - 0.081312 * b};
    for (std::size_t c = 0; c < 3; ++c) dc[i][c] = 8 * (std::clamp(int(std::lround(ycc[c])), 0, 255) - 128);
  }

  jpeg.reserve(jpeg.size() + qsizetype(side / 8) * (side / 8) * 3);
  quint64 pending = 0;
  int pendingBits = 0;
  const auto put = [&](quint32 bits, int length) {
    pending = (pending << length) | (bits & ((1u << length) - 1));
    pendingBits += length;
    while (pendingBits >= 8) {
      pendingBits -= 8;
      const char byte = char((pending >> pendingBits) & 0xff);
      jpeg += byte;
      if (byte == char(0xff)) jpeg += char(0);  // byte stuffing
    }
  };
  std::array<int, 3> previous{0, 0, 0};
  const int blocks = side / 8;
  for (int row = 0; row < blocks; ++row) {
    for (int column = 0; column < blocks; ++column) {
      const std::size_t quarter = (row < blocks / 2 ? 0 : 2) + (column < blocks / 2 ? 0 : 1);
      for (std::size_t c = 0; c < 3; ++c) {
        const int difference = dc[quarter][c] - previous[c];
        previous[c] = dc[quarter][c];
        int category = 0;
        while ((std::abs(difference) >> category) != 0) ++category;
        put(dcCodes[std::size_t(category)].bits, dcCodes[std::size_t(category)].length);
        if (category > 0) put(quint32(difference > 0 ? difference : difference + (1 << category) - 1), category);
        put(endOfBlock.bits, endOfBlock.length);
      }
    }
  }
  if (pendingBits > 0) put(0x7f, 8 - pendingBits);  // the last byte filled with 1 bits
  jpeg += QByteArray("\xff\xd9", 2);
  return jpeg;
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

// A 16000 x 16000 photo, stored turned (orientation 6), of about 9 MB: its
// 1 GB of pixels can only be shown decoded at 2000 on a side. Made once.
inline const QByteArray& posterPhotoBytes() {
  static const QByteArray bytes = withExifOrientation(quarteredJpeg(16000), 6);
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
      {"poster.jpg", posterPhotoBytes(), {2000, 2000}, {2, 0, 3, 1}},
      {"shop.webp", pictureBytes(quarteredPicture(QSize(40, 20)), "WEBP", 100), {40, 20}, {0, 1, 2, 3}},
      {"spin.gif", quarteredGif(), {2, 2}, {0, 1, 2, 3}},
      {"fake.png", QByteArray("This is a note, not a picture.\n"), {}, {}},
      {"cut.png", png.left(png.size() / 2), {}, {}},
      {"huge.png", hugeBlankPng(16000), {}, {}},
  };
}

}  // namespace test_support
