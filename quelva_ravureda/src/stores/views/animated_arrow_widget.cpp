#include "quelva_ravureda/src/stores/views/animated_arrow_widget.h"

#include "quelva_ravureda/src/widgets/overlay_layer.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ravureda {

constexpr double kArrowPi = std::numbers::pi;
constexpr auto kArrowPeriod = std::chrono::milliseconds(5000);

// Covers the overlay layer and draws the trail and the arrow where the
// wrapped element lies.
class AnimatedArrowLayer final : public QWidget {
 public:
  AnimatedArrowLayer(AnimatedArrowWidget& owner, QWidget* layer) : QWidget(layer), owner_(owner) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(layer->rect());
    layer->installEventFilter(this);
    show();
    raise();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    if (!owner_.isVisible()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The centre of the wrapped element's box (the wrapper's centre once it
    // is laid out), else its top-left corner.
    const QSizeF size = owner_.childSize_;
    const QPointF centre =
        size.isEmpty() ? owner_.mapTo(parentWidget(), QPointF(0, 0)) : owner_.mapTo(parentWidget(), QRectF(owner_.rect()).center());
    const auto& points = owner_.positions_;
    const std::size_t n = points.size();
    for (std::size_t i = 0; n > 1 && i + 1 < n; ++i) {
      QColor blue = QColor::fromRgba(0xFF2196F3);
      blue.setAlpha(static_cast<int>(std::lround(double(i) / double(n) * 0.5 * 255)));
      painter.setPen(QPen(blue, 2, Qt::SolidLine, Qt::FlatCap));
      painter.drawLine(centre + points[i], centre + points[i + 1]);
    }
    const QPointF d = owner_.current_;
    const double s = size.width() > 0 && size.height() > 0 ? std::min(size.width(), size.height()) : 100;
    const double inner = std::max(1.0, 1.5 * s - 0.18 * s);
    const double outer = 1.5 * s + 0.18 * s;
    const double p = std::clamp((std::hypot(d.x(), d.y()) - inner) / (outer - inner), 0.0, 1.0);
    painter.save();
    painter.translate(centre + d);
    painter.rotate((std::atan2(-d.y(), -d.x()) + kArrowPi / 2) * 180 / kArrowPi);
    painter.scale(0.9 + 0.3 * p, 0.9 + 0.3 * p);
    // The arrow picture: a blue head pointing up, its shaft below.
    QPainterPath arrow;
    arrow.moveTo(0, -24);
    arrow.lineTo(14, -4);
    arrow.lineTo(5, -4);
    arrow.lineTo(5, 22);
    arrow.lineTo(-5, 22);
    arrow.lineTo(-5, -4);
    arrow.lineTo(-14, -4);
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(QColor::fromRgba(0xFF2196F3));
    painter.drawPath(arrow);
    painter.restore();
  }

 private:
  AnimatedArrowWidget& owner_;
};

AnimatedArrowWidget::AnimatedArrowWidget(QWidget* child, QWidget* parent) : QWidget(parent), child_(child) {
  setObjectName(QStringLiteral("animatedArrow"));
  child_->setParent(this);
  baseSize_ = child_->sizeHint().expandedTo(child_->minimumSize());
  // The pulse resizes the element itself, so it must not hold a fixed size.
  child_->setMinimumSize(0, 0);
  child_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  child_->resize(baseSize_);
  const QSize room(static_cast<int>(std::ceil(baseSize_.width() * 0.1)) + 4,
                   static_cast<int>(std::ceil(baseSize_.height() * 0.1)) + 4);
  setMinimumSize(baseSize_ + room);
}

// The layer reads this widget while it paints, so it goes at once.
AnimatedArrowWidget::~AnimatedArrowWidget() { delete layer_.data(); }

QPointF AnimatedArrowWidget::arrowPosition(double t, QSizeF size) {
  const double b = size.width() > 0 && size.height() > 0 ? std::min(size.width(), size.height()) : 100;
  const double theta = 2 * kArrowPi * t;
  return {1.5 * b * std::cos(theta), 1.5 * b * std::sin(theta) + 0.18 * b * std::sin(3 * theta + kArrowPi / 4)};
}

double AnimatedArrowWidget::pulseScale(double t) { return 1 + 0.1 * std::sin(4 * kArrowPi * t); }

void AnimatedArrowWidget::updatePosition(double t) {
  // The element's box is known once it is laid out; the pulse does not change it.
  if (isVisible() && childSize_ != QSizeF(baseSize_)) childSize_ = baseSize_;
  current_ = arrowPosition(t, childSize_);
  positions_.push_back(current_);
  if (positions_.size() > kTrailLength) positions_.pop_front();
  // Scaled about its centre, then moved along a 2-pixel circle once a second.
  const double scale = pulseScale(t);
  const QSizeF scaled(baseSize_.width() * scale, baseSize_.height() * scale);
  const QPointF centre = QRectF(rect()).center() + QPointF(2 * std::sin(10 * kArrowPi * t), 2 * std::cos(10 * kArrowPi * t));
  child_->setGeometry(QRectF(centre.x() - scaled.width() / 2, centre.y() - scaled.height() / 2, scaled.width(),
                             scaled.height())
                          .toRect());
  if (layer_) layer_->update();
}

void AnimatedArrowWidget::tick() {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().steadyNow() - started_);
  updatePosition(double(elapsed.count() % kArrowPeriod.count()) / double(kArrowPeriod.count()));
}

void AnimatedArrowWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!layer_) layer_ = new AnimatedArrowLayer(*this, overlayLayerOf(this));
  started_ = timing::clock().steadyNow();
  // Its frames move the element itself (its size and place), so they come
  // whether or not the window shows.
  ticker_ = FrameClock::instance().subscribe(nullptr, [this] { tick(); });
}

void AnimatedArrowWidget::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  ticker_.reset();
  if (layer_) layer_->update();
}

}  // namespace ravureda

#include "moc_animated_arrow_widget.cpp"
