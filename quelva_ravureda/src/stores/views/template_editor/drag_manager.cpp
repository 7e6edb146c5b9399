/*
 * Turns the mouse events of registered widgets into drags and drops for the template editor. A
 * press on a source waits in press_ until begin() makes it a drag; from then on the manager
 * filters the whole application, and each pointer move shifts the picture, picks the target under
 * it and is passed on through dragMoved. Release and Escape both go through finish(), which undoes
 * what begin() set up, and a release over an accepting target then hands the payload to the drop
 * handler. DragEdgeScroll follows the same signals to scroll the canvas near its edges.
 */
#include "quelva_ravureda/src/stores/views/template_editor/drag_manager.h"

#include "quelva_ravureda/src/widgets/overlay_layer.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <utility>

namespace ravureda {

TemplateDragManager::TemplateDragManager(QWidget* screen, TemplateEditorController& controller)
    : QObject(screen), screen_(screen), controller_(controller) {
  connect(&drags_, &DragDropSession::countChanged, this, &TemplateDragManager::countChanged);
}

TemplateDragManager::~TemplateDragManager() {
  // A drag may still be under way here, so the application filter has to go. The feedback label is
  // a child of the overlay layer, not of this object, so it is deleted by hand; the QPointer is
  // null if the layer went first.
  qApp->removeEventFilter(this);
  if (feedback_) delete feedback_.data();
}

void TemplateDragManager::addSource(QWidget* widget, TemplateDragSource source) {
  // Registering a widget again only replaces its entry; the filter and the destroyed connection
  // are made once. The destroyed handler uses the pointer just as a key.
  const bool known = sources_.contains(widget);
  sources_.insert(widget, std::move(source));
  if (known) return;
  widget->installEventFilter(this);
  connect(widget, &QObject::destroyed, this, [this, widget] { sources_.remove(widget); });
}

void TemplateDragManager::addTarget(QWidget* widget, TemplateDropTarget target) {
  const bool known = targets_.contains(widget);
  targets_.insert(widget, std::move(target));
  if (known) return;
  connect(widget, &QObject::destroyed, this, [this, widget] { targets_.remove(widget); });
}

void TemplateDragManager::removeTarget(QWidget* widget) {
  // The hover ends while the entry still exists, because setHovered() reads onHover from targets_
  // to tell the target it was left.
  if (hovered_ == widget) setHovered(nullptr);
  targets_.remove(widget);
}

QWidget* TemplateDragManager::feedback() const { return feedback_.data(); }

bool TemplateDragManager::narrow() const { return screen_ && screen_->width() < kNarrowWidth; }

bool TemplateDragManager::eventFilter(QObject* watched, QEvent* event) {
  // During a drag the filter sits on the application, so events sent to other widgets arrive here
  // too and must not be taken for a new press on a source.
  if (drag_) return onDragEvent(event);
  if (auto* source = qobject_cast<QWidget*>(watched); source && sources_.contains(source))
    return onSourceEvent(source, event);
  return false;
}

bool TemplateDragManager::onSourceEvent(QWidget* source, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      press_.emplace();
      press_->source = source;
      press_->global = mouse->globalPosition().toPoint();
      if (narrow()) {
        press_->longPress = timing::clock().singleShot(kLongPress, this, [this] {
          if (press_ && press_->source) begin(press_->source, press_->global, true);
        });
      }
      // The press is passed on, so a plain click still reaches the source.
      return false;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!press_ || press_->source != source || !(mouse->buttons() & Qt::LeftButton)) return false;
      const QPoint global = mouse->globalPosition().toPoint();
      // The distance is the sum of both axes: with a start distance of 10, a move of 6 across and
      // 4 down is enough.
      if ((global - press_->global).manhattanLength() < QApplication::startDragDistance()) return false;
      // Below 600 pixels a moving press scrolls; only a held one drags.
      if (narrow()) {
        press_.reset();
        return false;
      }
      // The drag begins at the press point, which fixes the grab offset, and only then moves to
      // where the pointer is now.
      begin(source, press_->global, false);
      move(global);
      return true;
    }
    case QEvent::MouseButtonRelease:
      press_.reset();
      return false;
    default:
      return false;
  }
}

bool TemplateDragManager::onDragEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
      move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      return true;
    case QEvent::MouseButtonRelease:
      release(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return true;
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancel();
        return true;
      }
      return false;
    default:
      return false;
  }
}

void TemplateDragManager::begin(QWidget* source, QPoint global, bool longPress) {
  press_.reset();
  // value() gives a copy, so the payload callback cannot invalidate it by changing sources_. A
  // widget that is not registered gives an empty spec, whose missing payload ends the attempt on
  // the next line.
  const TemplateDragSource& spec = sources_.value(source);
  if (!spec.payload || drag_) return;
  AnyDragPayload payload = spec.payload();
  const QPoint sourceOrigin = source->mapToGlobal(QPoint(0, 0));
  drag_.emplace(Drag{source, std::move(payload), global - sourceOrigin});

  // The picture of the card follows the pointer, keeping where it was held.
  QWidget* pictured = spec.feedbackOf ? spec.feedbackOf : source;
  QPixmap picture = pictured->grab();
  // The pixmap's width is in device pixels, the limit in logical ones. A widget 600 wide at ratio
  // 2 gives 1200 pixels against a limit of 300 * 2, so it is scaled to 600 pixels, shown 300 wide,
  // and a grab offset of (200, 40) becomes (100, 20).
  if (picture.width() > spec.feedbackWidth * picture.devicePixelRatio()) {
    const double ratio = picture.devicePixelRatio();
    picture = picture.scaledToWidth(int(spec.feedbackWidth * ratio), Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    drag_->grabOffset = drag_->grabOffset * spec.feedbackWidth / std::max(1, pictured->width());
  }
  if (screen_) {
    QWidget* layer = overlayLayerOf(screen_);
    auto* label = new QLabel(layer);
    label->setObjectName(QStringLiteral("templateDragFeedback"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setPixmap(picture);
    label->resize(picture.deviceIndependentSize().toSize());
    auto* fade = new QGraphicsOpacityEffect(label);
    fade->setOpacity(spec.feedbackOpacity);
    label->setGraphicsEffect(fade);
    label->move(layer->mapFromGlobal(global) - drag_->grabOffset);
    label->show();
    label->raise();
    feedback_ = label;
  }
  // The card stays in place, faded.
  auto* dim = new QGraphicsOpacityEffect(source);
  // The picture was grabbed before this effect was set, so it does not carry the fade. The source
  // owns the effect, and finish() removes it by setting none.
  dim->setOpacity(0.4);
  source->setGraphicsEffect(dim);

  qApp->installEventFilter(this);
  drags_.startDrag();
  if (longPress && collapse_) collapse_();
}

void TemplateDragManager::move(QPoint global) {
  if (!drag_) return;
  if (feedback_) feedback_->move(feedback_->parentWidget()->mapFromGlobal(global) - drag_->grabOffset);
  setHovered(targetAt(global));
  emit dragMoved(global);
}

void TemplateDragManager::release(QPoint global) {
  if (!drag_) return;
  // Looked up afresh rather than taken from hovered_: the canvas may have scrolled under a resting
  // pointer since the last move.
  QWidget* target = targetAt(global);
  // Payload and target info are copied out, since finish() clears drag_.
  const AnyDragPayload payload = drag_->payload;
  const std::optional<DropTargetInfo> info =
      target ? std::optional<DropTargetInfo>(targets_.value(target).info) : std::nullopt;
  finish();
  // After the drag has ended: the drop rebuilds the canvas.
  if (info && DragDropValidator::canAccept(payload, *info)) DropHandler(controller_).handleDrop(payload, *info);
}

void TemplateDragManager::cancel() {
  press_.reset();
  finish();
}

// Does nothing without a drag, so repeated calls are harmless. The source may have been destroyed
// meanwhile, hence the null check. drag_ is emptied before endDrag(), so anything that call
// triggers already sees dragging() as false.
void TemplateDragManager::finish() {
  if (!drag_) return;
  qApp->removeEventFilter(this);
  setHovered(nullptr);
  if (drag_->source) drag_->source->setGraphicsEffect(nullptr);
  if (feedback_) delete feedback_.data();
  drag_.reset();
  drags_.endDrag();
}

void TemplateDragManager::setHovered(QWidget* target) {
  const bool accepts = target && drag_ && DragDropValidator::canAccept(drag_->payload, targets_.value(target).info);
  // Called on each pointer move, so an unchanged state returns here and onHover is not repeated.
  // The acceptance is compared too, because addTarget() can replace the info of the target being
  // hovered.
  if (target == hovered_ && accepts == hoveredAccepts_) return;
  if (hovered_ && hovered_ != target) {
    if (const auto& onHover = targets_.value(hovered_).onHover) onHover(false);
  }
  hovered_ = target;
  hoveredAccepts_ = accepts;
  if (target) {
    if (const auto& onHover = targets_.value(target).onHover) onHover(accepts);
  }
}

// An overlay beats a plain target whatever their sizes; between two of a kind the smaller area
// wins. A 100 by 50 target (5000) beats the 400 by 300 tile around it (120000), but an overlay of
// 400 by 300 beats both. A banded target counts only its band as area.
QWidget* TemplateDragManager::targetAt(QPoint global) const {
  QWidget* best = nullptr;
  bool bestOverlay = false;
  qint64 bestArea = std::numeric_limits<qint64>::max();
  for (auto it = targets_.cbegin(); it != targets_.cend(); ++it) {
    QWidget* widget = it.key();
    if (!widget->isVisible() || (screen_ && widget->window() != screen_->window())) continue;
    const QPoint local = widget->mapFromGlobal(global);
    if (it->bandHeight && local.y() >= *it->bandHeight) continue;
    // The visible region is clipped by the parents, so a part scrolled out of view takes no drop.
    if (!widget->visibleRegion().contains(local)) continue;
    const qint64 area = qint64(widget->width()) * (it->bandHeight ? std::min(*it->bandHeight, widget->height())
                                                                  : widget->height());
    // An overlay lies over the tile's own targets; otherwise the innermost wins.
    if (best && bestOverlay && !it->overlay) continue;
    if (best && bestOverlay == it->overlay && area >= bestArea) continue;
    best = widget;
    bestOverlay = it->overlay;
    bestArea = area;
  }
  return best;
}

void TemplateDragManager::setCollapseHook(const QObject* owner, std::function<void()> collapse) {
  collapseOwner_ = owner;
  collapse_ = std::move(collapse);
}

void TemplateDragManager::clearCollapseHook(const QObject* owner) {
  // The owner is only compared, never dereferenced. When one owner has replaced another's hook, a
  // late clear by the first leaves the new hook in place.
  if (owner != collapseOwner_) return;
  collapseOwner_ = nullptr;
  collapse_ = nullptr;
}

DragEdgeScroll::DragEdgeScroll(TemplateDragManager& drags, QAbstractScrollArea* area)
    : QObject(area), drags_(drags), area_(area) {
  connect(&drags, &TemplateDragManager::dragMoved, this, &DragEdgeScroll::onMoved);
  connect(&drags, &TemplateDragManager::countChanged, this, [this](int count) {
    if (count == 0) stop();
  });
}

void DragEdgeScroll::onMoved(QPoint global) {
  if (drags_.count() == 0 || !area_) {
    stop();
    return;
  }
  const int height = area_->height();
  if (height <= 0) return;
  const int y = area_->mapFromGlobal(global).y();
  // y is clamped so that this test judges only the horizontal position; the zone tests below judge
  // y itself. At height 500 the upper zone is 0 to 55 and the lower one 445 to 500. In an area so
  // low that the zones overlap, the upper one wins.
  const bool inside = area_->rect().contains(QPoint(area_->mapFromGlobal(global).x(), std::clamp(y, 0, height - 1)));
  int direction = 0;
  if (inside && y >= 0 && y < kEdge) direction = -1;
  else if (inside && y > height - kEdge && y <= height) direction = 1;
  if (direction == 0) {
    stop();
    return;
  }
  // Every movement inside a zone starts the ticks afresh.
  direction_ = direction;
  timer_ = timing::clock().repeating(kInterval, this, [this] { tick(); });
}

void DragEdgeScroll::tick() {
  if (drags_.count() == 0 || !area_) {
    stop();
    return;
  }
  QScrollBar* bar = area_->verticalScrollBar();
  // The last step is cut to fit: from 995 with a maximum of 1000 it goes to 1000, and later ticks
  // change nothing.
  const int next = std::clamp(bar->value() + direction_ * kStep, 0, bar->maximum());
  if (next != bar->value()) bar->setValue(next);
}

void DragEdgeScroll::stop() {
  timer_.cancel();
  direction_ = 0;
}

}  // namespace ravureda

#include "moc_drag_manager.cpp"
