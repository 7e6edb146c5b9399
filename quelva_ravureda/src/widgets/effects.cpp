#include "quelva_ravureda/src/widgets/effects.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"

#include <QGraphicsEffect>
#include <QImage>
#include <QPaintEvent>
#include <QConicalGradient>
#include <QLinearGradient>
#include <QEasingCurve>
#include <QPainter>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ravureda {
namespace {

constexpr int kSuperellipseSegments = 12;
// 2 / 2.5: the power that turns a circle's quarter into a superellipse's.
constexpr double kSuperellipsePower = 0.8;

double superellipsePow(double value) { return std::pow(std::clamp(value, 0.0, 1.0), kSuperellipsePower); }

// Paints the source through the dark-mode matrix.
class DarkModeColorEffect final : public QGraphicsEffect {
 public:
  using QGraphicsEffect::QGraphicsEffect;

 protected:
  void draw(QPainter* painter) override {
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull()) return;
    const QImage recoloured =
        applyColorMatrix(darkModeColorMatrix(), source.toImage().convertToFormat(QImage::Format_ARGB32));
    const QTransform saved = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawImage(offset, recoloured);
    painter->setWorldTransform(saved);
  }
};

constexpr std::chrono::milliseconds kTurn{4000};
constexpr std::chrono::milliseconds kPaletteChange{3000};
constexpr std::chrono::milliseconds kPaletteFade{800};

// The accent palette of the interface.
const QColor kBlueAccent(0x44, 0x8A, 0xFF), kPurpleAccent(0xE0, 0x40, 0xFB), kTealAccent(0x64, 0xFF, 0xDA),
    kRedAccent(0xFF, 0x52, 0x52), kOrangeAccent(0xFF, 0xAB, 0x40), kYellowAccent(0xFF, 0xFF, 0x00),
    kGreenAccent(0x69, 0xF0, 0xAE), kCyanAccent(0x18, 0xFF, 0xFF), kIndigoAccent(0x53, 0x6D, 0xFE),
    kPinkAccent(0xFF, 0x40, 0x81), kLimeAccent(0xEE, 0xFF, 0x41), kAmberAccent(0xFF, 0xD7, 0x40);

double turnAngle(timing::SteadyTime start) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().steadyNow() - start);
  return double(elapsed.count() % kTurn.count()) / double(kTurn.count()) * 2 * std::numbers::pi;
}

QConicalGradient turningGradient(const QPointF& centre, double angle, const GradientPalette& colors) {
  // Qt's conical gradient runs counter-clockwise in degrees; ours turns clockwise.
  QConicalGradient gradient(centre, -angle * 180 / std::numbers::pi);
  for (size_t i = 0; i < colors.size(); ++i) gradient.setColorAt(1.0 - double(i) / (colors.size() - 1), colors[i]);
  return gradient;
}

}  // namespace

const std::array<GradientPalette, 4>& niceMaskPalettes() {
  static const std::array<GradientPalette, 4> palettes{{
      {kBlueAccent, kPurpleAccent, kTealAccent, kBlueAccent},
      {kRedAccent, kOrangeAccent, kYellowAccent, kRedAccent},
      {kGreenAccent, kCyanAccent, kIndigoAccent, kGreenAccent},
      {kPinkAccent, kLimeAccent, kAmberAccent, kPinkAccent},
  }};
  return palettes;
}

int nextPaletteIndex(const GradientPalette& current, const std::function<int(int count)>& pick) {
  const auto& palettes = niceMaskPalettes();
  int index = pick(int(palettes.size()));
  while (palettes[size_t(index)] == current && palettes.size() > 1) index = pick(int(palettes.size()));
  return index;
}

GradientPalette lerpPalette(const GradientPalette& from, const GradientPalette& to, double t) {
  GradientPalette result;
  const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
  for (size_t i = 0; i < from.size(); ++i)
    result[i] = QColor(mix(from[i].red(), to[i].red()), mix(from[i].green(), to[i].green()),
                       mix(from[i].blue(), to[i].blue()), mix(from[i].alpha(), to[i].alpha()));
  return result;
}

GradientPalette legiblePalette(const GradientPalette& colors, const QColor& ink, const QColor& ground) {
  const auto ratio = [&ground](const QColor& colour) { return contrastRatio(colour, ground); };
  const QColor opaqueInk(ink.red(), ink.green(), ink.blue());
  GradientPalette result;
  for (size_t i = 0; i < colors.size(); ++i) {
    const GradientPalette one{colors[i], colors[i], colors[i], colors[i]};
    const GradientPalette towards{opaqueInk, opaqueInk, opaqueInk, opaqueInk};
    // The least step towards the ink that reads 4.5 to 1 on the ground, at
    // least half way so the accents look alike on every surface. Between two
    // stops the gradient mixes channels, which on a light ground is never
    // lighter than its lighter stop (on a dark ground a mix of two distant
    // hues may read a little weaker than either).
    QColor colour = lerpPalette(one, towards, 0.5)[0];
    for (int step = 11; step <= 20 && ratio(colour) < kLegibleContrast; ++step)
      colour = lerpPalette(one, towards, step / 20.0)[0];
    colour.setAlpha(255);
    result[i] = colour;
  }
  return result;
}

namespace {
// How far the glow of a framed card reaches around the frame, and how much
// lower than the frame it sits.
constexpr double kNiceGlowSpread = 12;
constexpr double kNiceGlowDrop = 8;
}  // namespace

NiceContainer::NiceContainer(QWidget* child, double rim, QWidget* parent) : QWidget(parent), rim_(rim) {
  setObjectName(QStringLiteral("niceContainer"));
  auto* layout = new QVBoxLayout(this);
  const UiScale& scale = UiScale::instance();
  const int inset = scale.px(rim);
  // The glow spreads beyond the frame and below it: the widget keeps room
  // for it, or its own edges would cut it into a square.
  const int side = scale.px(kNiceGlowSpread);
  layout->setContentsMargins(side + inset, side + inset, side + inset, side + scale.px(kNiceGlowDrop) + inset);
  if (child != nullptr) layout->addWidget(child);
}

void NiceContainer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (start_ == timing::SteadyTime{}) start_ = timing::clock().steadyNow();
  frames_ = FrameClock::instance().subscribe(this, [this] {
    angle_ = turnAngle(start_);
    update(turningRegion());
  });
}

void NiceContainer::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  frames_.reset();
}

QRectF NiceContainer::frameArea() const {
  const UiScale& scale = UiScale::instance();
  const double side = scale.scaled(kNiceGlowSpread);
  return QRectF(rect()).adjusted(side, side, -side, -side - scale.scaled(kNiceGlowDrop));
}

QRegion NiceContainer::turningRegion() const {
  const UiScale& scale = UiScale::instance();
  const double rim = scale.scaled(rim_);
  const QRectF card = frameArea().adjusted(rim, rim, -rim, -rim);
  // The pixels wholly inside the card's rounded shape stay as they are: the
  // shape taken 1.5 inside its edge, where no pixel is cut by it (the
  // corners kept as round, which leaves them a little more room). What the
  // card holds away from its corners (a badge's mark and text) is never
  // drawn again by a frame of the turn.
  const QRectF inside = card.adjusted(1.5, 1.5, -1.5, -1.5);
  if (inside.width() <= 0 || inside.height() <= 0) return QRegion(rect());
  const double corner = scale.scaled(19 + rim_);
  QPainterPath shape;
  shape.addRoundedRect(inside, corner, corner);
  return QRegion(rect()) - QRegion(shape.toFillPolygon().toPolygon());
}

namespace {
// The colours of a turn of the frame's gradient, kTurnSteps of them: the
// colour at each angle, as the conical gradient gives it.
constexpr int kTurnSteps = 1024;
const std::vector<QRgb>& turnColours() {
  static const std::vector<QRgb> colours = [] {
    const GradientPalette& palette = niceMaskPalettes()[0];
    QLinearGradient line(0, 0, kTurnSteps, 0);
    for (size_t i = 0; i < palette.size(); ++i) line.setColorAt(1.0 - double(i) / (palette.size() - 1), palette[i]);
    QImage strip(kTurnSteps, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&strip);
    painter.fillRect(strip.rect(), line);
    painter.end();
    const auto* pixels = reinterpret_cast<const QRgb*>(strip.constScanLine(0));
    return std::vector<QRgb>(pixels, pixels + kTurnSteps);
  }();
  return colours;
}

// `colour` (premultiplied) scaled by `alpha` (0 .. 255).
inline QRgb scaledBy(QRgb colour, uint alpha) {
  const auto part = [alpha](uint channel) { return (channel * alpha + 127) / 255; };
  return qRgba(int(part(uint(qRed(colour)))), int(part(uint(qGreen(colour)))), int(part(uint(qBlue(colour)))),
               int(part(uint(qAlpha(colour)))));
}
}  // namespace

void NiceContainer::prepare(const QSize& pixels, double ratio) {
  const UiScale& scale = UiScale::instance();
  const QRectF area = frameArea();
  const double radius = scale.scaled(30);
  // The coverage of the glow (the frame 8 lower, softened by four widening
  // faint copies) and of the frame over it. They all take the same colour
  // at a pixel, so their layers make one alpha.
  coverage_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  coverage_.setDevicePixelRatio(ratio);
  coverage_.fill(Qt::transparent);
  {
    QPainter shape(&coverage_);
    shape.setRenderHint(QPainter::Antialiasing);
    for (int step = 4; step >= 1; --step) {
      shape.setOpacity(0.6 / 4);
      const double grow = scale.scaled(kNiceGlowSpread / 4) * step;
      QPainterPath glow;
      glow.addRoundedRect(area.translated(0, scale.scaled(kNiceGlowDrop)).adjusted(-grow, -grow, grow, grow),
                          radius + grow, radius + grow);
      shape.fillPath(glow, Qt::black);
    }
    shape.setOpacity(1);
    QPainterPath frame;
    frame.addRoundedRect(area, radius, radius);
    shape.fillPath(frame, Qt::black);
  }
  // Each pixel's place on the gradient at angle 0, as the toolkit's conical
  // gradient reckons it: from the pixel's centre, counter-clockwise, one
  // turn from 1 down to 0.
  angles_.resize(size_t(pixels.width()) * size_t(pixels.height()));
  const QPointF centre = area.center() * ratio;
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x) {
      const double turn = 1 - std::atan2(y + 0.5 - centre.y(), x + 0.5 - centre.x()) / (2 * std::numbers::pi);
      angles_[size_t(y) * size_t(pixels.width()) + size_t(x)] = quint16(std::lround((turn - std::floor(turn)) * 65536) & 0xffff);
    }
  turned_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  turned_.setDevicePixelRatio(ratio);
  card_ = QImage();
}

void NiceContainer::paintEvent(QPaintEvent* event) {
  const UiScale& scale = UiScale::instance();
  const double ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  if (pixels.isEmpty()) return;
  if (coverage_.size() != pixels || coverage_.devicePixelRatio() != ratio) prepare(pixels, ratio);
  // The card inside the rim, in the lowest surface container colour: drawn
  // again only when the theme changes it.
  const QColor cardColour = currentTheme().colorScheme.surfaceContainerLowest;
  if (card_.isNull() || cardColour_ != cardColour) {
    card_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    card_.setDevicePixelRatio(ratio);
    card_.fill(Qt::transparent);
    QPainter painter(&card_);
    painter.setRenderHint(QPainter::Antialiasing);
    const double rim = scale.scaled(rim_);
    QPainterPath card;
    const double cardRadius = scale.scaled(19 + rim_);
    card.addRoundedRect(frameArea().adjusted(rim, rim, -rim, -rim), cardRadius, cardRadius);
    painter.fillPath(card, cardColour);
    cardColour_ = cardColour;
  }
  // This frame's pixels where they are wanted: the gradient turned by the
  // angle, through the coverage, under the card.
  const std::vector<QRgb>& colours = turnColours();
  const uint offset = uint(std::lround(angle_ / (2 * std::numbers::pi) * 65536)) & 0xffffu;
  const QRect bounds(QPoint(0, 0), pixels);
  for (const QRect& logical : event->region()) {
    const QRect part =
        QRect(QPoint(int(std::floor(logical.left() * ratio)), int(std::floor(logical.top() * ratio))),
              QPoint(int(std::ceil((logical.right() + 1) * ratio)) - 1, int(std::ceil((logical.bottom() + 1) * ratio)) - 1))
            .intersected(bounds);
    for (int y = part.top(); y <= part.bottom(); ++y) {
      const auto* cover = reinterpret_cast<const QRgb*>(coverage_.constScanLine(y));
      const auto* card = reinterpret_cast<const QRgb*>(card_.constScanLine(y));
      auto* out = reinterpret_cast<QRgb*>(turned_.scanLine(y));
      const quint16* angle = angles_.data() + size_t(y) * size_t(pixels.width());
      for (int x = part.left(); x <= part.right(); ++x) {
        const uint cardAlpha = uint(qAlpha(card[x]));
        if (cardAlpha == 255) {
          out[x] = card[x];
          continue;
        }
        // The ring's colour through the coverage and under the card's edge,
        // in one rounding.
        // The table's entry as the toolkit picks it: the nearest of its steps.
        const uint turn = (uint(angle[x]) + offset) & 0xffffu;
        const QRgb under = scaledBy(colours[((turn * (kTurnSteps - 1) + 32768) >> 16) & (kTurnSteps - 1)],
                                    (uint(qAlpha(cover[x])) * (255 - cardAlpha) + 127) / 255);
        out[x] = qRgba(qRed(under) + qRed(card[x]), qGreen(under) + qGreen(card[x]), qBlue(under) + qBlue(card[x]),
                       qAlpha(under) + int(cardAlpha));
      }
    }
  }
  QPainter painter(this);
  painter.drawImage(0, 0, turned_);
}

namespace {
// Draws the mask's child (and what it holds) through the mask's gradient in
// place of the child's own colours. The child stays a live widget under the
// pointer: it is pressed, hovered and focused as itself, only its pixels go
// through here.
class NiceMaskEffect final : public QGraphicsEffect {
 public:
  NiceMaskEffect(const NiceMask& mask, QObject* parent) : QGraphicsEffect(parent), mask_(mask) {}

 protected:
  void draw(QPainter* painter) override {
    // Inside another widget's effect (a page fading in) the toolkit cannot
    // hand over the child's pixels: the child is drawn as itself until that
    // effect ends.
    for (const QWidget* up = mask_.parentWidget(); up != nullptr; up = up->parentWidget()) {
      if (up->graphicsEffect() != nullptr && up->graphicsEffect()->isEnabled()) {
        drawSource(painter);
        return;
      }
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (source.isNull()) return;
    QImage shape = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(source.devicePixelRatio());
    {
      QPainter tint(&shape);
      tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
      const QRectF area(QPointF(), shape.deviceIndependentSize());
      tint.fillRect(area, mask_.brushFor(area));
    }
    painter->drawImage(offset, shape);
  }

 private:
  const NiceMask& mask_;
};
}  // namespace

NiceMask::NiceMask(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child), current_(niceMaskPalettes()[0]), next_(niceMaskPalettes()[0]) {
  setObjectName(QStringLiteral("niceMask"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  child_->setParent(this);
  child_->setGraphicsEffect(new NiceMaskEffect(*this, child_));
  layout->addWidget(child_);
}

void NiceMask::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  setMinimumSize(child_->sizeHint());
  if (start_ == timing::SteadyTime{}) start_ = timing::clock().steadyNow();
  frames_ = FrameClock::instance().subscribe(this, [this] {
    if (transitionStart_ && timing::clock().steadyNow() - *transitionStart_ >= kPaletteFade) {
      current_ = next_;
      transitionStart_.reset();
    }
    child_->update();
  });
  change_ = timing::clock().repeating(kPaletteChange, this, [this] { changePalette(); });
}

void NiceMask::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  frames_.reset();
  change_.cancel();
}

void NiceMask::changePalette() {
  const int index = nextPaletteIndex(current_, [](int count) { return int(QRandomGenerator::global()->bounded(count)); });
  next_ = niceMaskPalettes()[size_t(index)];
  transitionStart_ = timing::clock().steadyNow();
}

QBrush NiceMask::brushFor(const QRectF& area) const {
  GradientPalette drawn = current_;
  if (transitionStart_) {
    const auto elapsed = timing::clock().steadyNow() - *transitionStart_;
    const double t = std::clamp(double(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()) /
                                    double(kPaletteFade.count()),
                                0.0, 1.0);
    drawn = lerpPalette(current_, next_, QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t));
  }
  if (overText_) {
    const ColorScheme& scheme = currentTheme().colorScheme;
    drawn = legiblePalette(drawn, scheme.onSurface, scheme.surface);
  }
  const QPointF centre = area.center() + QPointF(area.width() / 10.0, area.height() / 10.0);
  return turningGradient(centre, turnAngle(start_), drawn);
}

QPainterPath superellipsePath(const QSizeF& size, double radius, double stroke) {
  const double w = size.width();
  const double h = size.height();
  const double e = stroke / 2;
  const double largest = std::min((w - stroke) / 2, (h - stroke) / 2);
  const double r = std::max(0.0, std::min(radius - e, largest));
  const double quarter = std::numbers::pi / 2;

  QPainterPath path;
  path.moveTo(e + r, e);
  path.lineTo(w - e - r, e);
  for (int i = 1; i <= kSuperellipseSegments; ++i) {
    const double t = (1.0 - double(i) / kSuperellipseSegments) * quarter;
    path.lineTo(w - e - r + superellipsePow(std::cos(t)) * r, e + r - superellipsePow(std::sin(t)) * r);
  }
  path.lineTo(w - e, h - e - r);
  for (int i = 1; i <= kSuperellipseSegments; ++i) {
    const double t = (double(i) / kSuperellipseSegments) * quarter;
    path.lineTo(w - e - r + superellipsePow(std::cos(t)) * r, h - e - r + superellipsePow(std::sin(t)) * r);
  }
  path.lineTo(e + r, h - e);
  for (int i = 1; i <= kSuperellipseSegments; ++i) {
    const double t = (1.0 - double(i) / kSuperellipseSegments) * quarter;
    path.lineTo(e + r - superellipsePow(std::cos(t)) * r, h - e - r + superellipsePow(std::sin(t)) * r);
  }
  path.lineTo(e, e + r);
  for (int i = 1; i <= kSuperellipseSegments; ++i) {
    const double t = (double(i) / kSuperellipseSegments) * quarter;
    path.lineTo(e + r - superellipsePow(std::cos(t)) * r, e + r - superellipsePow(std::sin(t)) * r);
  }
  path.closeSubpath();
  return path;
}

QList<DashSpan> dashWalk(double length, double dash, double gap) {
  QList<DashSpan> spans;
  if (dash <= 0 || length <= 0) return spans;
  for (double start = 0; start < length; start += dash + std::max(0.0, gap))
    spans.append({start, std::min(start + dash, length)});
  return spans;
}

QPainterPath dashedPath(const QPainterPath& path, double dash, double gap) {
  QPainterPath dashes;
  const double length = path.length();
  if (length <= 0) return dashes;
  // Points every half unit along a dash are close enough for a stroke of 1.5
  // or more; Qt offers no sub-path cut of its own.
  constexpr double kStep = 0.5;
  for (const DashSpan& span : dashWalk(length, dash, gap)) {
    dashes.moveTo(path.pointAtPercent(path.percentAtLength(span.start)));
    for (double at = span.start + kStep; at < span.end; at += kStep)
      dashes.lineTo(path.pointAtPercent(path.percentAtLength(at)));
    dashes.lineTo(path.pointAtPercent(path.percentAtLength(span.end)));
  }
  return dashes;
}

const ColorMatrix& darkModeColorMatrix() {
  static const ColorMatrix matrix{{
      {1, -1, -1, 0, 255},
      {-1, 1, -1, 0, 255},
      {-1, -1, 1, 0, 255},
      {0, 0, 0, 1, 0},
  }};
  return matrix;
}

QColor applyColorMatrix(const ColorMatrix& m, const QColor& color) {
  const std::array<double, 4> in{double(color.red()), double(color.green()), double(color.blue()),
                                 double(color.alpha())};
  std::array<int, 4> out{};
  for (size_t row = 0; row < 4; ++row) {
    double value = m[row][4];
    for (size_t column = 0; column < 4; ++column) value += m[row][column] * in[column];
    out[row] = int(std::lround(std::clamp(value, 0.0, 255.0)));
  }
  return QColor(out[0], out[1], out[2], out[3]);
}

QImage applyColorMatrix(const ColorMatrix& matrix, const QImage& image) {
  QImage result = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < result.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
    for (int x = 0; x < result.width(); ++x)
      line[x] = applyColorMatrix(matrix, QColor::fromRgba(line[x])).rgba();
  }
  return result;
}

DashedBorder::DashedBorder(QWidget* child, double radius, const QColor& color, double stroke, QWidget* parent)
    : QWidget(parent), radius_(radius), color_(color), stroke_(stroke) {
  setObjectName(QStringLiteral("dashedBorder"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child != nullptr) layout->addWidget(child);
}

void DashedBorder::paintEvent(QPaintEvent*) {
  const UiScale& scale = UiScale::instance();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(color_, scale.scaled(stroke_));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const QPainterPath outline = superellipsePath(QSizeF(size()), scale.scaled(radius_), scale.scaled(stroke_));
  painter.drawPath(dashedPath(outline, scale.scaled(kDash), scale.scaled(kGap)));
}

QWidget* withDarkModeFilter(QWidget* view, bool dark) {
  if (view == nullptr) return view;
  if (dark)
    view->setGraphicsEffect(new DarkModeColorEffect(view));
  else
    view->setGraphicsEffect(nullptr);
  return view;
}

}  // namespace ravureda

#include "moc_effects.cpp"
