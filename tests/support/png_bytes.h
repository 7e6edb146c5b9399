#pragma once
// A small picture in one colour, as the bytes of a PNG file: what tests
// upload, serve or hand to a view as an image.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

namespace test_support {

inline QByteArray pngBytes(QColor color, QSize size = {4, 4}) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

}  // namespace test_support
