#include "quelva_ravureda/src/core/blur_feature.h"

#include "quelva_ravureda/src/core/ui_scale.h"

#include <QGraphicsBlurEffect>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace ravureda {

namespace {
// A Gaussian of sigma 5; Qt's blur radius spans about two sigmas.
constexpr double kBlurRadius = 10;
}  // namespace

// Covers the whole child: a cover reaching beyond the edges would be clipped
// to this widget anyway.
class BlurFeature::Cover final : public QWidget {
 public:
  explicit Cover(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QColor wash = palette().color(QPalette::Window);
    wash.setAlphaF(0.5);
    painter.fillRect(rect(), wash);
  }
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
  if (enabled_) {
    auto* blur = new QGraphicsBlurEffect(child_);
    blur->setBlurRadius(UiScale::instance().scaled(kBlurRadius));
    child_->setGraphicsEffect(blur);
  } else {
    child_->setGraphicsEffect(nullptr);
  }
  // Keyboard focus must not reach the covered screen either.
  child_->setEnabled(!enabled_);
  cover_->setVisible(enabled_);
  if (enabled_) cover_->raise();
}

}  // namespace ravureda
