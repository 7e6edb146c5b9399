#pragma once
// Which way an arrow a control paints points, read from its pixels: for tests
// of arrows that must follow the reading direction (a wizard's way back and
// way on), whatever draws them (an icon, a pixmap, a painter).

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace test_support {

// Which way an arrow head drawn on a clear ground points: its tip is the ink
// farthest across at the middle row, its arms reach back at the top and
// bottom, so across and height from the middle run against each other for a
// tip at the right.
inline bool pointsRight(const QImage& drawn) {
  const QImage image = drawn.convertToFormat(QImage::Format_ARGB32);
  QList<QPointF> ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 100) ink.append(QPointF(x, y));
  EXPECT_GT(ink.size(), 10);
  double meanX = 0, meanY = 0;
  for (const QPointF& at : ink) meanX += at.x(), meanY += at.y();
  meanX /= double(ink.size());
  meanY /= double(ink.size());
  double meanOff = 0;
  for (const QPointF& at : ink) meanOff += std::abs(at.y() - meanY);
  meanOff /= double(ink.size());
  double together = 0;
  for (const QPointF& at : ink) together += (at.x() - meanX) * (std::abs(at.y() - meanY) - meanOff);
  return together < 0;
}

// The arrow head a button draws at its start side, as painted: the ink (far
// from the button's own ground) of the outermost run of columns there.
inline QImage paintedStartArrow(QWidget* button) {
  const QImage image = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  QHash<QRgb, int> seen;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++seen[image.pixel(x, y)];
  QRgb ground = 0;
  for (auto it = seen.cbegin(); it != seen.cend(); ++it)
    if (it.value() > seen.value(ground)) ground = it.key();
  const auto isInk = [&](int x, int y) {
    const QRgb p = image.pixel(x, y);
    return std::abs(qRed(p) - qRed(ground)) + std::abs(qGreen(p) - qGreen(ground)) + std::abs(qBlue(p) - qBlue(ground)) >
           120;
  };
  // Inside the rounded ends, columns from the start edge inwards.
  const bool rtl = button->layoutDirection() == Qt::RightToLeft;
  const int margin = image.height() / 3;
  QList<int> columns;
  for (int i = margin; i < image.width() - margin; ++i) {
    const int x = rtl ? image.width() - 1 - i : i;
    bool any = false;
    for (int y = 2; y < image.height() - 2 && !any; ++y) any = isInk(x, y);
    if (any) columns.append(x);
    else if (!columns.isEmpty()) break;
  }
  EXPECT_FALSE(columns.isEmpty());
  QImage arrow(image.size(), QImage::Format_ARGB32);
  arrow.fill(Qt::transparent);
  for (const int x : columns)
    for (int y = 2; y < image.height() - 2; ++y)
      if (isInk(x, y)) arrow.setPixel(x, y, qRgba(0, 0, 0, 255));
  return arrow;
}

}  // namespace test_support
