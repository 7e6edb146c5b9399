#pragma once
// The decorative effects that screens put around their content: the dashed
// superellipse outline of drop areas, the dark-mode recolouring of logos and
// the computations behind them, kept as pure functions so they can be
// checked on fixed inputs.

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QSizeF>
#include <QWidget>

#include <array>

class QImage;

namespace ravureda {

// The outline along the middle of a stroke of `stroke` width inside `size`:
// straight sides joined by quarter superellipses of exponent 2.5, each drawn
// as 12 segments. The radius is `radius` less half the stroke, limited to
// what fits and to at least 0 (square corners).
[[nodiscard]] QPainterPath superellipsePath(const QSizeF& size, double radius, double stroke);

// The dashes of a walk along a contour of `length`: [start, end) pairs that
// begin with a dash of `dash`, alternate with gaps of `gap`, and end at the
// contour's end. Empty for a non-positive dash (which would never advance).
struct DashSpan {
  double start;
  double end;
  friend bool operator==(const DashSpan&, const DashSpan&) = default;
};
[[nodiscard]] QList<DashSpan> dashWalk(double length, double dash, double gap);
// The dashes of `path`'s outline, each a separate piece starting with a move.
[[nodiscard]] QPainterPath dashedPath(const QPainterPath& path, double dash, double gap);

// A 4 by 5 colour matrix: rows give red, green, blue and alpha out; columns
// multiply red, green, blue and alpha in, and the fifth adds an offset on
// the 0 .. 255 scale.
using ColorMatrix = std::array<std::array<double, 5>, 4>;
// Inverts the lightness of pictures for dark mode: white becomes black,
// greys are inverted, pure red, green and blue stay.
[[nodiscard]] const ColorMatrix& darkModeColorMatrix();
// Each channel limited to 0 .. 255; straight (not premultiplied) colours.
[[nodiscard]] QColor applyColorMatrix(const ColorMatrix& matrix, const QColor& color);
[[nodiscard]] QImage applyColorMatrix(const ColorMatrix& matrix, const QImage& image);

// Draws a dashed superellipse outline behind its content, which it lays out
// inside its own bounds.
class DashedBorder final : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kDash = 8;
  static constexpr double kGap = 4;

  // Lengths in logical pixels; takes `child` (may be null).
  DashedBorder(QWidget* child, double radius, const QColor& color, double stroke, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double radius_;
  QColor color_;
  double stroke_;
};

// Shows `view` recoloured by the dark-mode matrix while the theme is dark,
// unchanged while it is light. Returns `view`.
QWidget* withDarkModeFilter(QWidget* view, bool dark);

}  // namespace ravureda
