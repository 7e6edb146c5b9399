#include "quelva_ravureda/src/widgets/blur_feature.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace ravureda {

namespace {
// A Gaussian of sigma 5; Qt's blur radius spans about two sigmas.
constexpr double kBlurRadius = 10;
// The blurred layer reaches this far beyond each edge, so the blur's fade at
// the border falls outside the visible area.
constexpr double kBleed = 10;

// `picture` blurred on a `margin`-wide border of `background`.
QImage blurred(const QPixmap& picture, int margin, const QColor& background, double radius) {
  const qreal ratio = picture.devicePixelRatio();
  QImage out(picture.size() + QSize(2 * margin, 2 * margin) * ratio, QImage::Format_ARGB32_Premultiplied);
  out.setDevicePixelRatio(ratio);
  out.fill(background);
  QGraphicsScene scene;
  auto* item = scene.addPixmap(picture);
  auto* blur = new QGraphicsBlurEffect;
  blur->setBlurRadius(radius * ratio);
  blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
  item->setGraphicsEffect(blur);
  QPainter painter(&out);
  const QRectF source = item->boundingRect();
  scene.render(&painter, QRectF(QPointF(margin, margin), source.size() / ratio), source);
  return out;
}
}  // namespace

// Opaque while shown: a still picture of the child, blurred and washed with
// the surface colour. A graphics effect on the live child would leave stripes
// wherever a part of it repaints.
class BlurFeature::Cover final : public QWidget {
 public:
  explicit Cover(QWidget* parent) : QWidget(parent) {}

  void setPicture(QImage picture, int margin) {
    picture_ = std::move(picture);
    margin_ = margin;
    update();
  }
  [[nodiscard]] bool hasPicture() const { return !picture_.isNull(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QColor surface = currentTheme().scaffoldBackgroundColor;
    if (picture_.isNull()) painter.fillRect(rect(), surface);
    else painter.drawImage(QPointF(-margin_, -margin_), picture_);
    QColor wash = surface;
    wash.setAlphaF(0.5);
    painter.fillRect(rect(), wash);
  }

 private:
  QImage picture_;
  int margin_ = 0;
};

BlurFeature::BlurFeature(QWidget* child, QWidget* overlay, QWidget* parent)
    : QWidget(parent), child_(child), cover_(new Cover(this)) {
  auto* coverLayout = new QVBoxLayout(cover_);
  coverLayout->setContentsMargins(0, 0, 0, 0);
  coverLayout->addWidget(overlay, 0, Qt::AlignCenter);
  auto* stack = new QStackedLayout(this);
  stack->setStackingMode(QStackedLayout::StackAll);
  stack->addWidget(child_);
  stack->addWidget(cover_);
  stack->setCurrentWidget(child_);
  cover_->hide();
}

void BlurFeature::setBlurEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Keyboard focus must not reach the covered screen either.
  child_->setEnabled(!enabled_);
  if (enabled_) takePicture();
  else static_cast<Cover*>(cover_)->setPicture({}, 0);
  cover_->setVisible(enabled_);
  if (enabled_) cover_->raise();
}

bool BlurFeature::hasBlurredPicture() const { return static_cast<Cover*>(cover_)->hasPicture(); }

void BlurFeature::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (enabled_) takePicture();
}

void BlurFeature::takePicture() {
  if (child_->size().isEmpty() || takingPicture_) return;
  takingPicture_ = true;
  const QPixmap picture = child_->grab();
  takingPicture_ = false;
  const int margin = UiScale::instance().px(kBleed);
  static_cast<Cover*>(cover_)->setPicture(
      blurred(picture, margin, currentTheme().scaffoldBackgroundColor, UiScale::instance().scaled(kBlurRadius)), margin);
}

}  // namespace ravureda

#include "moc_blur_feature.cpp"
