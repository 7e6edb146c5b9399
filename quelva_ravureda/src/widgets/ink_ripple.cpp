/*
 * Draws a fading circle over a button from the point where it was pressed. The overlay is a child
 * of the button and watches it through an event filter: a resize refits the overlay, and a left
 * press stores the point and restarts the run. Each value of the run asks for a repaint, and the
 * paint derives both the circle's size and its opacity from that value alone.
 */
#include "quelva_ravureda/src/widgets/ink_ripple.h"

#include "quelva_ravureda/src/widgets/animation_controller.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ravureda {

InkRipple::InkRipple(QWidget* button, int radius)
    : QWidget(button), run_(new AnimationController(std::chrono::milliseconds(kDurationMs), this)), radius_(radius) {
  setObjectName(QStringLiteral("inkRipple"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setGeometry(button->rect());
  button->installEventFilter(this);
  connect(run_, &AnimationController::valueChanged, this, qOverload<>(&QWidget::update));
  // Back at 0 the ripple reads as not started. The overlay stays shown after a run but paints
  // nothing until the next press.
  connect(run_, &AnimationController::finished, this, [this] {
    run_->setValue(0);
    update();
  });
  hide();
}

InkRipple::~InkRipple() = default;

double InkRipple::progress() const { return run_->value(); }
bool InkRipple::running() const { return run_->isAnimating(); }

// Only observes: the result comes from the base class, so the button still handles its own press.
bool InkRipple::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget()) {
    if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    if (event->type() == QEvent::MouseButtonPress && parentWidget()->isEnabled()) {
      const auto* press = static_cast<QMouseEvent*>(event);
      if (press->button() == Qt::LeftButton) {
        origin_ = press->position();
        // A press during a run starts the circle again from nothing at the new point.
        run_->setValue(0);
        show();
        raise();
        run_->forward();
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void InkRipple::paintEvent(QPaintEvent*) {
  const double t = run_->value();
  if (t <= 0 || t >= 1) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area = rect();
  // With a negative radius, a 120 by 40 button gets corners of 20, a pill shape.
  const double corner = radius_ < 0 ? std::min(area.width(), area.height()) / 2.0 : radius_;
  QPainterPath clip;
  clip.addRoundedRect(area, corner, corner);
  painter.setClipPath(clip);
  // Far enough to reach the farthest corner from the press.
  const double reach = std::max({std::hypot(origin_.x(), origin_.y()), std::hypot(area.width() - origin_.x(), origin_.y()),
                                 std::hypot(origin_.x(), area.height() - origin_.y()),
                                 std::hypot(area.width() - origin_.x(), area.height() - origin_.y())});
  const double grown = easeOutCubicCurve().valueForProgress(t);
  painter.setPen(Qt::NoPen);
  // The opacity falls evenly with the run: alpha 64 at the start, 32 halfway, 0 at the end.
  painter.setBrush(QColor(255, 255, 255, int(std::lround(64 * (1 - t)))));
  painter.drawEllipse(origin_, reach * grown, reach * grown);
}

}  // namespace ravureda

#include "moc_ink_ripple.cpp"
