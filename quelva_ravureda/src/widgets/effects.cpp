#include "quelva_ravureda/src/widgets/effects.h"

#include "quelva_ravureda/src/core/ui_scale.h"

#include <QGraphicsEffect>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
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

}  // namespace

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
