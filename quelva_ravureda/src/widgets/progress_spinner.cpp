/*
 * Turns one controller value, moving from 0 to 1 in 1100 ms, into the start and length of an arc.
 * A show event starts the turn, the finished handler starts the next while the widget is visible,
 * and a hide event stops it. paintEvent reads the angles and colour afresh, so nothing else is
 * kept between frames.
 */
#include "quelva_ravureda/src/widgets/progress_spinner.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace ravureda {
namespace {
constexpr std::chrono::milliseconds kSpinnerTurn{1100};
// The arc grows from a short stroke to three quarters and back within a turn,
// so the motion reads as busy even at 16 pixels.
constexpr double kSpinnerMinSpan = 40;
constexpr double kSpinnerMaxSpan = 270;
}  // namespace

ProgressSpinner::ProgressSpinner(int side, QWidget* parent)
    : QWidget(parent), turn_(new AnimationController(kSpinnerTurn, this)) {
  setObjectName(QStringLiteral("progressSpinner"));
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFixedSize(side, side);
  turn_->setPacedBy(this);
  connect(turn_, &AnimationController::valueChanged, this, qOverload<>(&QWidget::update));
  connect(turn_, &AnimationController::finished, this, [this](AnimationController::Status status) {
    // Only a turn that ran to its end leads to the next; the value returns to 0 first so that
    // forward() has a whole turn to run.
    if (status != AnimationController::Status::completed || !isVisible()) return;
    turn_->setValue(0);
    turn_->forward();
  });
}

ProgressSpinner::~ProgressSpinner() = default;

void ProgressSpinner::setColor(std::optional<QColor> color) {
  color_ = std::move(color);
  update();
}

QColor ProgressSpinner::color() const { return color_.value_or(currentTheme().colorScheme.primary); }

// The sine is 0 at both ends of a turn and 1 in its middle: 40 degrees at value 0, 270 at 0.5, 40
// again at 1. paintEvent negates the result, since drawArc takes a negative span as clockwise.
double ProgressSpinner::spanAngle() const {
  const double breath = std::sin(std::numbers::pi * turn_->value());
  return kSpinnerMinSpan + (kSpinnerMaxSpan - kSpinnerMinSpan) * breath;
}

double ProgressSpinner::startAngle() const {
  // Clockwise, as busy marks turn; the head runs ahead while the arc grows.
  const double v = turn_->value();
  // The 720 keeps the sum positive for values from 0 to 1, so fmod stays within 0 to 360. At 0.5:
  // 720 - 180 - 90 = 450, which gives 90.
  return std::fmod(720.0 - 360.0 * v - 90.0 * (1 - std::cos(std::numbers::pi * v)), 360.0);
}

bool ProgressSpinner::isSpinning() const { return turn_->isAnimating(); }

void ProgressSpinner::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (turn_->isAnimating()) return;
  turn_->setValue(0);
  turn_->forward();
}

void ProgressSpinner::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  turn_->stop();
}

void ProgressSpinner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double stroke = std::max(1.5, width() / 8.0);
  QPen pen(color(), stroke);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  // The pen is centred on the arc's path, so without this inset half the stroke would be cut off
  // at the edges. A side of 16 gives a stroke of 2 and an inset of 1.
  const double inset = stroke / 2;
  const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  // drawArc counts in sixteenths of a degree.
  painter.drawArc(box, static_cast<int>(std::lround(startAngle() * 16)), static_cast<int>(std::lround(-spanAngle() * 16)));
}

}  // namespace ravureda

#include "moc_progress_spinner.cpp"
