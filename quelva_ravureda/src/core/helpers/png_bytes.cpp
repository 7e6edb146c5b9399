/*
 * Encodes an image as a PNG in memory, using zlib directly. The pixels become unfiltered RGBA
 * rows, these are compressed as one block, and the signature, header, data and end chunks are
 * joined in that order. A null image or a failed compression gives an empty array.
 */
#include "quelva_ravureda/src/core/helpers/png_bytes.h"

#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

namespace ravureda {

namespace {

// Length, type, data and the CRC of type and data.
void appendPngChunk(QByteArray& png, const char (&type)[5], const QByteArray& data) {
  char word[4];
  qToBigEndian<quint32>(static_cast<quint32>(data.size()), word);
  png.append(word, 4);
  // An offset is kept, not a pointer, because the appends below may move the buffer.
  const qsizetype typeAt = png.size();
  png.append(type, 4);
  png.append(data);
  const auto* typed = reinterpret_cast<const Bytef*>(png.constData() + typeAt);
  // The checksum leaves out the length word, so it starts at the type.
  qToBigEndian<quint32>(static_cast<quint32>(crc32(crc32(0, nullptr, 0), typed, static_cast<uInt>(4 + data.size()))),
                        word);
  png.append(word, 4);
}

}  // namespace

QByteArray pngBytes(const QImage& image) {
  if (image.isNull()) return {};
  // This format has 32-bit pixels with alpha not premultiplied, as the QRgb reads below and PNG
  // both expect.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  const int width = argb.width();
  const int height = argb.height();
  QByteArray rows;
  // Each row has one filter byte before its pixels: 10 by 2 pixels take (40 + 1) * 2 = 82 bytes.
  rows.reserve((qsizetype(width) * 4 + 1) * height);
  for (int y = 0; y < height; ++y) {
    rows.append('\0');  // no filter
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      const char pixel[4] = {char(qRed(line[x])), char(qGreen(line[x])), char(qBlue(line[x])), char(qAlpha(line[x]))};
      rows.append(pixel, 4);
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  QByteArray packed(static_cast<qsizetype>(packedSize), Qt::Uninitialized);
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.constData()),
                static_cast<uLong>(rows.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    return {};
  // The buffer was sized for the worst case; compress2 has since set packedSize to the bytes
  // really used.
  packed.truncate(static_cast<qsizetype>(packedSize));

  QByteArray header(13, '\0');
  qToBigEndian<quint32>(static_cast<quint32>(width), header.data());
  qToBigEndian<quint32>(static_cast<quint32>(height), header.data() + 4);
  header[8] = 8;  // bits per sample
  header[9] = 6;  // RGBA
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  appendPngChunk(png, "IHDR", header);
  appendPngChunk(png, "IDAT", packed);
  appendPngChunk(png, "IEND", {});
  return png;
}

}  // namespace ravureda
