/*
 * Keeps one number, the sheet's share of the height, and passes every change of it through
 * applySize, which also sets the caret and emits sizeChanged. The buttons and the grip only emit
 * signals and leave the size to whoever listens. The wheel over the held content changes the size
 * here: childEvent finds the scroll area and watches its viewport, and eventFilter hands the wheel
 * to moveWithContent. A jump or a wheel step stops a running motion first, so that one source at a
 * time drives the size.
 */
#include "quelva_ravureda/src/orders/list/views/orders_form_sheet.h"

#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>

namespace ravureda {

namespace {

constexpr std::chrono::milliseconds kOrdersSheetDuration{300};

}  // namespace

OrdersFormSheet::OrdersFormSheet(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ordersFormSheet"));
  setAutoFillBackground(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const UiScale& scale = UiScale::instance();

  // The grip: the primary colour's bar over the header, which drags too.
  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("ordersSheetHeader"));
  header->setCursor(Qt::SizeVerCursor);
  auto* headerColumn = new QVBoxLayout(header);
  headerColumn->setContentsMargins(0, 0, 0, 0);
  headerColumn->setSpacing(0);
  grip_ = new QWidget(header);
  grip_->setObjectName(QStringLiteral("ordersSheetGrip"));
  grip_->setFixedHeight(2);
  grip_->setAutoFillBackground(true);
  grip_->setBackgroundRole(QPalette::Highlight);
  headerColumn->addWidget(grip_);
  auto* controls = new QHBoxLayout;
  controls->setContentsMargins(scale.px(8), scale.px(4), scale.px(8), scale.px(4));
  toggle_ = new QToolButton(header);
  toggle_->setObjectName(QStringLiteral("ordersSheetToggle"));
  toggle_->setAutoRaise(true);
  close_ = new QToolButton(header);
  close_->setObjectName(QStringLiteral("ordersSheetClose"));
  close_->setAutoRaise(true);
  close_->setIcon(lineIcon(LineIcon::close, palette().color(QPalette::WindowText), scale.px(20)));
  controls->addWidget(toggle_);
  controls->addStretch(1);
  controls->addWidget(close_);
  headerColumn->addLayout(controls);
  column->addWidget(header);
  // Both are watched because the grip covers the header's top edge and gets the mouse events there
  // itself. The two buttons are not watched and keep their clicks.
  header->installEventFilter(this);
  grip_->installEventFilter(this);

  connect(toggle_, &QToolButton::clicked, this, &OrdersFormSheet::toggleRequested);
  connect(close_, &QToolButton::clicked, this, &OrdersFormSheet::closeRequested);
  motion_ = new AnimationController(kOrdersSheetDuration, this);
  // The controller runs from 0 to 1 and the size is worked out from it: from 0.4 to 1, an eased
  // value of 0.5 gives 0.4 + 0.6 * 0.5 = 0.7.
  connect(motion_, &AnimationController::valueChanged, this, [this](double value) {
    static const QEasingCurve ease = easeInOutCurve();
    applySize(from_ + (to_ - from_) * ease.valueForProgress(value));
  });
  // Comes after toggle_ is made, since applySize writes the button's text.
  applySize(0);
}

OrdersFormSheet::~OrdersFormSheet() = default;

void OrdersFormSheet::setSize(double size) {
  // Without the stop, the next step of a running motion would overwrite the size set here.
  motion_->stop();
  applySize(size);
}

void OrdersFormSheet::animateTo(double size) {
  // Both ends are set before the controller is touched, because its valueChanged handler reads
  // them. Starting from the present size lets a new motion take over from an unfinished one
  // without a jump.
  from_ = size_;
  to_ = std::clamp(size, 0.0, 1.0);
  motion_->setValue(0);
  motion_->animateTo(1, kOrdersSheetDuration);
}

// Sizes out of range are clamped, so 1.3 becomes 1. The signal goes out even when the size stays
// the same.
void OrdersFormSheet::applySize(double size) {
  size_ = std::clamp(size, 0.0, 1.0);
  // A caret down collapses a sheet open in full; a caret up opens it.
  toggle_->setText(size_ >= kExpandedFrom ? QStringLiteral("⌄") : QStringLiteral("⌃"));
  emit sizeChanged(size_);
}

void OrdersFormSheet::childEvent(QChildEvent* event) {
  QFrame::childEvent(event);
  // The scroll area has to be inside the child by the time the child is added here; one put into
  // it later is not noticed.
  if (!event->added() || !event->child()->isWidgetType()) return;
  auto* child = static_cast<QWidget*>(event->child());
  auto* area = qobject_cast<QAbstractScrollArea*>(child);
  if (!area) area = child->findChild<QAbstractScrollArea*>();
  if (!area || area == content_) return;
  if (content_) content_->viewport()->removeEventFilter(this);
  content_ = area;
  contentViewport_ = area->viewport();
  area->viewport()->installEventFilter(this);
}

bool OrdersFormSheet::moveWithContent(const QWheelEvent& wheel) {
  const QWidget* area = parentWidget();
  // With no parent height there is nothing to measure the step against, and content that has left
  // the sheet must not move it.
  if (!area || area->height() <= 0 || !content_ || !isAncestorOf(content_)) return false;
  // Pixels when the device gives them, else a notch (120) as 60 pixels.
  const int dy = !wheel.pixelDelta().isNull() ? wheel.pixelDelta().y() : wheel.angleDelta().y() / 2;
  if (dy == 0) return false;
  const QScrollBar* bar = content_->verticalScrollBar();
  const bool growing = dy < 0;
  // False leaves the wheel to the content: on the way down once the sheet is full, on the way up
  // while the content is not at its top or the sheet is already at 0.
  if (growing ? size_ >= 1 : (size_ <= 0 || bar->value() > bar->minimum())) return false;
  motion_->stop();
  // A wheel step of -60 under a parent 600 high adds 0.1 to the size; applySize cuts off what goes
  // past either end.
  applySize(size_ - static_cast<double>(dy) / area->height());
  return true;
}

bool OrdersFormSheet::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Told by pointers alone: the viewport's events keep coming while the
  // area is destroyed, when it is no longer a scroll area to read.
  if (!content_.isNull() && watched == contentViewport_) {
    // True keeps the wheel from the content, so one step never moves both the sheet and the
    // content.
    return type == QEvent::Wheel && moveWithContent(*static_cast<QWheelEvent*>(event));
  }
  if (type == QEvent::MouseMove) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->buttons() & Qt::LeftButton) {
      // Taken from the global position because the header moves along with the sheet, which would
      // shift a position local to it during the drag.
      emit gripDragged(parentWidget() ? parentWidget()->mapFromGlobal(mouse->globalPosition().toPoint()).y() : 0);
      return true;
    }
  } else if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // Also sent after a plain click on the header, with no gripDragged before it.
    emit gripReleased();
    return true;
  } else if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace ravureda

#include "moc_orders_form_sheet.cpp"
