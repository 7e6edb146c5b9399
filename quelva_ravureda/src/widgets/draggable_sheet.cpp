/*
 * Builds a bottom sheet whose height is kept as a share of the layer's height rather than in
 * pixels. Mouse events on the handle arrive through an event filter, become a vertical travel
 * since the press, and reach the card as a clamped share through setExtent and applyExtent.
 * Releasing the handle either settles the sheet at its new share or dismisses it.
 */
#include "quelva_ravureda/src/widgets/draggable_sheet.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

namespace {

// Past the smallest height, a drag this far (logical pixels) closes the sheet.
constexpr double kDraggableSheetCloseDrag = 80;

// The 40 by 4 bar in the outline colour at 40 %.
class DraggableSheetHandle final : public QWidget {
 public:
  DraggableSheetHandle() {
    setObjectName(QStringLiteral("draggableSheetHandle"));
    // Taller than the 4-pixel bar it paints, so there is more to grab than what is seen.
    setFixedHeight(24);
    setCursor(Qt::SizeVerCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor color = currentTheme().colorScheme.outline;
    color.setAlphaF(0.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF((width() - 40) / 2.0, (height() - 4) / 2.0, 40, 4), 2, 2);
  }
};

}  // namespace

DraggableSheetRoute::DraggableSheetRoute(QWidget* context, SheetExtents extents)
    : ModalOverlay(context, true), extents_(extents), extent_(extents.initial), dragFrom_(extents.initial) {
  setObjectName(QStringLiteral("draggableSheetRoute"));
  setPlacement(Placement::bottom);
  setPaintsCardSurface(false);
  auto* outer = new QVBoxLayout(card());
  outer->setContentsMargins(0, 0, 0, 0);
  surface_ = new QWidget(card());
  surface_->setObjectName(QStringLiteral("draggableSheetSurface"));
  surface_->setAttribute(Qt::WA_StyledBackground);
  bindTheme(surface_, [surface = surface_] {
    surface->setStyleSheet(
        QStringLiteral("#draggableSheetSurface{background:%1;border-top-left-radius:16px;border-top-right-radius:16px;}")
            .arg(cssColor(currentTheme().colorScheme.surfaceContainerLow)));
  });
  outer->addWidget(surface_);
  auto* column = new QVBoxLayout(surface_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  handle_ = new DraggableSheetHandle;
  handle_->installEventFilter(this);
  column->addWidget(handle_);
  applyExtent();
}

void DraggableSheetRoute::setBody(QWidget* body) {
  body_ = body;
  static_cast<QVBoxLayout*>(surface_->layout())->addWidget(body, 1);
}

void DraggableSheetRoute::setExtent(double extent) {
  extent_ = std::clamp(extent, extents_.minimum, extents_.maximum);
  applyExtent();
}

// Rounds down and never goes below 1 pixel: a layer 801 high at 0.5 gives 400.
void DraggableSheetRoute::applyExtent() { card()->setFixedHeight(std::max(1, int(height() * extent_))); }

void DraggableSheetRoute::resizeEvent(QResizeEvent* event) {
  ModalOverlay::resizeEvent(event);
  // The share stays and the pixel height is worked out again from the new layer height.
  applyExtent();
}

void DraggableSheetRoute::dragBy(int travel) {
  if (height() <= 0) return;
  // Travel counts from the press, not from the last move, so the base stays dragFrom_ throughout a
  // drag.
  setExtent(dragFrom_ - double(travel) / height());
}

void DraggableSheetRoute::endDrag(int travel) {
  if (height() <= 0) return;
  // How far the pointer went below the smallest height.
  const double wanted = dragFrom_ - double(travel) / height();
  // Uses the unclamped share, since extent_ stops at the minimum and could not show the overshoot.
  // With a layer 800 high, a start of 0.7 and a minimum of 0.5, a travel of 250 gives 0.3875,
  // which is 90 pixels beyond.
  const double beyond = (extents_.minimum - wanted) * height();
  if (beyond >= UiScale::instance().px(kDraggableSheetCloseDrag)) {
    dismiss();
    return;
  }
  setExtent(wanted);
  dragFrom_ = extent_;
}

bool DraggableSheetRoute::eventFilter(QObject* watched, QEvent* event) {
  if (watched == handle_) {
    // Read as a mouse event only in the cases of a mouse event's types.
    const auto y = [event] { return int(static_cast<QMouseEvent*>(event)->globalPosition().y()); };
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        // Global coordinates, because the handle moves with the sheet's top edge during the drag.
        pressY_ = y();
        dragFrom_ = extent_;
        return true;
      case QEvent::MouseMove:
        if (pressY_) dragBy(y() - *pressY_);
        return pressY_.has_value();
      case QEvent::MouseButtonRelease:
        if (pressY_) {
          const int travel = y() - *pressY_;
          // Cleared before endDrag, which may dismiss the sheet.
          pressY_.reset();
          endDrag(travel);
        }
        return true;
      default:
        break;
    }
  }
  return ModalOverlay::eventFilter(watched, event);
}

void dismissEnclosingSheet(QWidget* content) {
  // Starts at the content itself and stops at the nearest sheet, so an outer one stays open.
  for (QWidget* widget = content; widget != nullptr; widget = widget->parentWidget())
    if (auto* sheet = qobject_cast<DraggableSheetRoute*>(widget)) {
      sheet->dismiss();
      return;
    }
}

}  // namespace ravureda

#include "moc_draggable_sheet.cpp"
