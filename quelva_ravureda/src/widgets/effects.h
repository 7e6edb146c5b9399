#pragma once
// The decorative effects that screens put around their content: the dashed
// superellipse outline of drop areas, the dark-mode recolouring of logos and
// the computations behind them, kept as pure functions so they can be
// checked on fixed inputs.

#include "quelva_ravureda/src/config/theme/app_theme.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QRegion>
#include <QList>
#include <QPainterPath>
#include <QSizeF>
#include <QWidget>

#include "quelva_ravureda/src/widgets/frame_clock.h"
#include "timing/clock.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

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

// The colours of the rotating gradients, in drawing order: blue, purple,
// teal and blue again for the card frame; the mask changes every 3 s
// between this and three other palettes.
using GradientPalette = std::array<QColor, 4>;
[[nodiscard]] const std::array<GradientPalette, 4>& niceMaskPalettes();
// A palette other than `current` when there is one; `pick` returns an index
// below the count it is given (a fresh random one in the views).
[[nodiscard]] int nextPaletteIndex(const GradientPalette& current, const std::function<int(int count)>& pick);
// Colour i between `from` and `to` at `t` (0 .. 1), channel by channel.
[[nodiscard]] GradientPalette lerpPalette(const GradientPalette& from, const GradientPalette& to, double t);
// The palette of a mask over text on `ground`: each colour moved towards
// `ink`, the text colour of that surface, half way or as far as it takes to
// stand kLegibleContrast to 1 against it (the contrast body text needs), so
// the yellow and lime accents read on a light surface and the dark ones on
// a dark surface. Opaque: a faded stop would let the ground through.
inline constexpr double kLegibleContrast = kTextContrast;
[[nodiscard]] GradientPalette legiblePalette(const GradientPalette& colors, const QColor& ink, const QColor& ground);

// A card framed by a slowly turning colour gradient (one turn in 4 s) with a
// soft glow below it; `rim` units of the gradient show around the card.
//
// Each frame of the turn (from the frame clock, only while it shows)
// repaints only what turns (turningRegion(): the glow and the rim, not the
// card's inside nor what the card holds). What a frame draws comes from
// pictures made once for a size: the coverage of glow and frame, the angle of
// each pixel around the centre and the card; a frame looks each pixel's
// colour up by its angle turned, instead of filling a conical gradient and
// five antialiased shapes.
class NiceContainer final : public QWidget {
  Q_OBJECT

 public:
  // Takes `child`.
  explicit NiceContainer(QWidget* child, double rim = 1, QWidget* parent = nullptr);
  [[nodiscard]] double angle() const { return angle_; }
  // What a frame of the turn repaints: the widget less the card's inside.
  [[nodiscard]] QRegion turningRegion() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  [[nodiscard]] QRectF frameArea() const;

  // The pictures of a size (see above).
  void prepare(const QSize& pixels, double ratio);

  double rim_;
  double angle_ = 0;
  QImage coverage_;
  // Each pixel's angle around the frame's centre, in 1 / 65,536 of a turn.
  std::vector<quint16> angles_;
  QImage card_;
  QColor cardColour_;
  QImage turned_;
  FrameSubscription frames_;
  timing::SteadyTime start_{};
};

// Paints its child (an icon, a short text, a button) with a turning gradient
// whose palette changes every 3 s, fading over 800 ms and never to the same
// one. The child stays shown and takes its own clicks; only its drawing goes
// through the gradient (a graphics effect on the child).
class NiceMask final : public QWidget {
  Q_OBJECT

 public:
  // Takes `child`.
  explicit NiceMask(QWidget* child, QWidget* parent = nullptr);
  [[nodiscard]] const GradientPalette& currentColors() const { return current_; }
  // The child is text (a label, a button's caption): drawn with the
  // legible palette.
  void setOverText(bool overText) { overText_ = overText; }
  [[nodiscard]] bool overText() const { return overText_; }
  // The gradient of this moment over `area`, in the child's coordinates.
  [[nodiscard]] QBrush brushFor(const QRectF& area) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void changePalette();

  QWidget* child_;
  GradientPalette current_;
  GradientPalette next_;
  timing::SteadyTime start_{};
  std::optional<timing::SteadyTime> transitionStart_;
  FrameSubscription frames_;
  timing::Timer change_;
  bool overText_ = false;
};

// Shows `view` recoloured by the dark-mode matrix while the theme is dark,
// unchanged while it is light. Returns `view`.
QWidget* withDarkModeFilter(QWidget* view, bool dark);

}  // namespace ravureda
