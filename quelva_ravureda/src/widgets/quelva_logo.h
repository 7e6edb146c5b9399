#pragma once
// The brand mark: two rounded strokes ("legs"), each a line up the left edge
// that turns through a quarter circle into a line along the top. The short
// leg ends at 40 % of the height, the tall one spans it all. Either can be
// drawn in part, which is how the animated logo traces and erases it.

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include <optional>

class QPainter;
class QPainterPath;
class QRectF;

namespace ravureda {

// The path of one leg in a box of `size` (origin top left, y downwards):
// from (0, h) up to (0, r), a quarter circle centred at (r, r) turning
// clockwise to (r, 0), then right to (w, 0).
class QuelvaLegPath {
 public:
  QuelvaLegPath(QSizeF size, double cornerRadius);

  [[nodiscard]] double length() const { return first_ + arc_ + last_; }
  [[nodiscard]] QPointF pointAt(double distance) const;
  // The stretch between two distances along the path (from < to).
  [[nodiscard]] QPainterPath stretch(double from, double to) const;

 private:
  QSizeF size_;
  double r_;
  double first_;  // the vertical line
  double arc_;
  double last_;  // the horizontal line
};

// Paints one leg and the visible stretch of it.
struct QuelvaLogoLegPainter {
  QColor color;
  double strokeWidth = 0;
  double cornerRadius = 0;  // clamped to 0 .. 1000 when painting
  bool reversed = false;    // the stretch is measured from the far end
  double start = 0;         // fractions of the length, clamped to 0 .. 1
  double end = 1;
  double widthMultiplier = 1;

  void paint(QPainter& painter, QSizeF size) const;
  // A painter with other values draws something else.
  [[nodiscard]] bool shouldRepaint(const QuelvaLogoLegPainter& old) const { return !(*this == old); }
  friend bool operator==(const QuelvaLogoLegPainter&, const QuelvaLogoLegPainter&) = default;
};

// Width over height of the mark's box.
inline constexpr double kLogoAspect = 17.0 / 30.0;

// The static mark laid out in the space it is given.
struct QuelvaLogo {
  double strokeFactor = 0.4;  // of the smaller side, clamped to 0 .. 1
  double cornerFactor = 0.7;  // of the smaller side, clamped to 0 .. 1
  bool reversed = false;      // of the tall leg; the short one never is
  double start = 0;
  double end = 1;
  double widthMultiplier = 1;
  QColor color;                       // the short leg, and the tall one without a second colour
  std::optional<QColor> secondColor;  // the tall leg

  // Into `space`; strokes may reach past it (nothing is clipped).
  void paint(QPainter& painter, const QRectF& space) const;
  // The two painters `paint` uses, short leg first.
  [[nodiscard]] std::pair<QuelvaLogoLegPainter, QuelvaLogoLegPainter> legPainters(const QRectF& space) const;
};

}  // namespace ravureda
