#include "quelva_ravureda/src/widgets/pull_to_refresh.h"

#include "quelva_ravureda/src/core/ui_scale.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace ravureda {

namespace {
// One notch of a wheel (120 eighths of a degree) pulls this many logical
// pixels, as far as it scrolls a list elsewhere.
constexpr double kPullPerNotch = 40;
}  // namespace

PullToRefresh::PullToRefresh(QAbstractScrollArea& list, QObject* parent) : QObject(parent), list_(list) {}

PullToRefresh::~PullToRefresh() = default;

double PullToRefresh::pulled() const {
  return std::clamp(pull_ / UiScale::instance().scaled(kPullDistance), 0.0, 1.0);
}

bool PullToRefresh::atTop() const {
  const QScrollBar* bar = list_.verticalScrollBar();
  return bar->value() <= bar->minimum();
}

void PullToRefresh::addPull(double pixels) {
  pull_ = std::max(0.0, pull_ + pixels);
  if (pull_ < UiScale::instance().scaled(kPullDistance)) return;
  endPull();
  emit refreshRequested();
}

void PullToRefresh::endPull() {
  pull_ = 0;
  dragFromY_.reset();
  wheelPause_.cancel();
}

bool PullToRefresh::handleViewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::Wheel: {
      const auto* wheel = static_cast<QWheelEvent*>(event);
      const double up = !wheel->pixelDelta().isNull() ? wheel->pixelDelta().y()
                                                      : wheel->angleDelta().y() / 120.0 * UiScale::instance().scaled(kPullPerNotch);
      // Only a list at its top pulls; any turn down ends the pull.
      if (up <= 0 || !atTop()) {
        endPull();
        return false;
      }
      wheelPause_ = timing::clock().singleShot(kWheelPause, this, [this] { endPull(); });
      addPull(up);
      return false;
    }
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton && atTop()) dragFromY_ = mouse->position().toPoint().y();
      return false;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (!dragFromY_ || !(mouse->buttons() & Qt::LeftButton)) return false;
      // A drag that asked for the refresh ends there (endPull forgets it).
      const int from = *dragFromY_;
      pull_ = 0;
      addPull(mouse->position().toPoint().y() - from);
      if (!dragFromY_) dragFired_ = true;
      return false;
    }
    case QEvent::MouseButtonRelease: {
      const bool fired = std::exchange(dragFired_, false);
      endPull();
      return fired;
    }
    default: return false;
  }
}

}  // namespace ravureda

#include "moc_pull_to_refresh.cpp"
