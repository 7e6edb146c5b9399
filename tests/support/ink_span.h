#pragma once
// Where a widget's painting puts ink along its width: the first and last
// columns whose pixels differ from the widget's own background (its most
// common colour), as a person sees which side a text stands at.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QWidget>

#include <optional>
#include <utility>

namespace test_support {

// The leftmost and rightmost inked columns of `picture`; none when it holds
// nothing but its background.
inline std::optional<std::pair<int, int>> inkColumns(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  QRgb background = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > counts.value(background)) background = it.key();
  const auto differs = [background](QRgb pixel) {
    return std::abs(qRed(pixel) - qRed(background)) + std::abs(qGreen(pixel) - qGreen(background)) +
               std::abs(qBlue(pixel) - qBlue(background)) >
           60;
  };
  int left = image.width();
  int right = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (differs(image.pixel(x, y))) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  if (right < 0) return std::nullopt;
  return std::pair{left, right};
}

// The same of `widget` as it paints now.
inline std::optional<std::pair<int, int>> inkColumns(QWidget& widget) { return inkColumns(widget.grab().toImage()); }

// Whether `widget`'s ink stands against its right edge (within `slack`
// pixels) with more room left at its left: a text set at the reading side
// of a right-to-left line.
inline bool inkStandsRight(QWidget& widget, int slack = 6) {
  const auto columns = inkColumns(widget);
  if (!columns) return false;
  const int freeLeft = columns->first;
  const int freeRight = widget.width() - 1 - columns->second;
  return freeRight <= slack && freeLeft > freeRight;
}

}  // namespace test_support
