/*
 * Turns the mouse events of a list's viewport into a sideways drag of one row and paints the
 * actions that the drag uncovers. A press remembers the order under it, a move past the slop makes
 * that order the open row, and the release runs an action, leaves the row open or sends it back.
 * The open row is held by its key, and its place is asked of the model and the view each time it
 * is needed, so it stays right when other rows come or go. Drag and settle animation share one
 * offset, and each change of it emits moved(). The end of the code builds the two sides' actions
 * for an order from its status and the caller's handlers.
 */
#include "quelva_ravureda/src/orders/list/views/order_swipe_row.h"

#include "quelva/orders/order.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/record_list_model_base.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/models/order_list_item.h"
#include "quelva_ravureda/src/orders/list/models/order_status_presentation.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <cmath>

namespace ravureda {

namespace {

// Where a drag starts: past this many logical pixels sideways, more
// sideways than up or down.
constexpr double kSwipeSlop = 10;
// The part of a row's rectangle below its card; openCardRect() takes it off, so that the actions
// fill the card's height and not the space under it.
constexpr double kSwipeCardGap = 8;

const QEasingCurve& swipeEaseOutQuart() {
  static const QEasingCurve curve = cubicBezierCurve(0.165, 0.84, 0.44, 1);
  return curve;
}

}  // namespace

OrderSwipeRow::OrderSwipeRow(QListView& list, Actions actions, QObject* parent)
    : QObject(parent), list_(list), actions_(std::move(actions)), settle_(new AnimationController(kSettleDuration, this)) {
  // Each step blends the two ends through the curve: from 200 to 0, a curve value of 0.75 puts the
  // row at 50.
  connect(settle_, &AnimationController::valueChanged, this, [this](double value) {
    offset_ = settleFrom_ + (settleTo_ - settleFrom_) * swipeEaseOutQuart().valueForProgress(value);
    emit moved();
  });
  // A settle that ends at an opened width keeps the row open; one that ends at 0 lets go of its
  // key and order.
  connect(settle_, &AnimationController::finished, this, [this] {
    if (settleTo_ == 0 && !dragging_) drop();
  });
  // A changed order is a new row, and a row that goes takes its actions
  // with it: an open swipe closes.
  if (auto* rows = qobject_cast<RecordListModelBase*>(list.model())) {
    // The row is found by its key and compared with the changed range: with row 4 open, a change
    // of rows 3 to 5 drops it and one of rows 5 to 7 leaves it.
    connect(rows, &QAbstractItemModel::dataChanged, this, [this, rows](const QModelIndex& from, const QModelIndex& to) {
      const int row = isOpen() ? rows->rowOfId(key_) : -1;
      if (row >= 0 && row >= from.row() && row <= to.row()) drop();
    });
    // Asks for the key and not for a position, so an open row survives the removal of others and a
    // reset that still holds its order.
    const auto dropIfGone = [this, rows] {
      if (isOpen() && !rows->contains(key_)) drop();
    };
    connect(rows, &QAbstractItemModel::rowsRemoved, this, dropIfGone);
    connect(rows, &QAbstractItemModel::modelReset, this, dropIfGone);
  }
}

OrderSwipeRow::~OrderSwipeRow() = default;

OrderSwipeSide OrderSwipeRow::sideOf(double offset) const {
  // Moved to the right, the row shows its left side: the leading one in
  // left-to-right text.
  const bool showsLeft = offset > 0;
  const bool leftIsLeading = list_.layoutDirection() == Qt::LeftToRight;
  return showsLeft == leftIsLeading ? OrderSwipeSide::leading : OrderSwipeSide::trailing;
}

QList<OrderSwipeAction> OrderSwipeRow::actionsOn(OrderSwipeSide side) const {
  return order_ && actions_ ? actions_(*order_, side) : QList<OrderSwipeAction>{};
}

// In viewport coordinates, as the mouse positions are. Null when no row is open, its key is no
// longer in the model, or the model is of another type.
QRect OrderSwipeRow::openCardRect() const {
  const auto* model = qobject_cast<const RecordListModelBase*>(list_.model());
  const int row = model && isOpen() ? model->rowOfId(key_) : -1;
  if (row < 0) return {};
  return list_.visualRect(model->index(row, 0)).adjusted(0, 0, 0, -UiScale::instance().px(kSwipeCardGap));
}

QList<std::pair<QRect, OrderSwipeAction>> OrderSwipeRow::shownActions(const QRect& cardRect) const {
  QList<std::pair<QRect, OrderSwipeAction>> shown;
  const int revealed = static_cast<int>(std::lround(std::abs(offset_)));
  if (revealed <= 0 || cardRect.isEmpty()) return shown;
  const QList<OrderSwipeAction> actions = actionsOn(sideOf(offset_));
  if (actions.isEmpty()) return shown;
  // The revealed strip is shared out evenly; the first action is nearest
  // to the edge it comes from.
  const bool onLeft = offset_ > 0;
  const int count = static_cast<int>(actions.size());
  for (int i = 0; i < count; ++i) {
    // Neighbours share a rounded edge, so no gap or overlap appears: 100 pixels for three actions
    // give 0 to 33, 33 to 66 and 66 to 100.
    const int from = revealed * i / count;
    const int to = revealed * (i + 1) / count;
    // QRect::right() is the last pixel inside, hence the 1 added before counting back from the
    // right edge.
    const QRect place = onLeft ? QRect(cardRect.left() + from, cardRect.top(), to - from, cardRect.height())
                               : QRect(cardRect.right() + 1 - to, cardRect.top(), to - from, cardRect.height());
    shown.append({place, actions[i]});
  }
  return shown;
}

void OrderSwipeRow::paintBehind(QPainter* painter, const QRect& cardRect, const QStyleOptionViewItem& option) const {
  const QList<std::pair<QRect, OrderSwipeAction>> shown = shownActions(cardRect);
  if (shown.isEmpty()) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  QFont font = option.font;
  font.setPixelSize(UiScale::instance().px(12));
  font.setWeight(QFont::DemiBold);
  painter->setFont(font);
  const QFontMetrics metrics(font);
  for (const auto& [place, action] : shown) {
    painter->fillRect(place, action.background);
    painter->setPen(action.foreground);
    painter->drawText(place, Qt::AlignCenter | Qt::TextSingleLine,
                      metrics.elidedText(action.label, Qt::ElideRight, std::max(0, place.width() - 4)));
  }
  painter->restore();
}

// Limits the move to one card width either way; with no card to be found the limit is 0 and the
// row stays in place.
void OrderSwipeRow::setOffset(double offset) {
  const QRect card = openCardRect();
  const double limit = card.isEmpty() ? 0 : card.width();
  offset = std::clamp(offset, -limit, limit);
  // A side without actions does not open.
  if (offset != 0 && actionsOn(sideOf(offset)).isEmpty()) offset = 0;
  offset_ = offset;
  emit moved();
}

// Both ends are stored before the animation restarts, because its value handler reads them.
// Starting from the current offset avoids a jump when a drag is let go midway.
void OrderSwipeRow::settleTo(double target) {
  settleFrom_ = offset_;
  settleTo_ = target;
  settle_->setValue(0);
  settle_->forward();
}

void OrderSwipeRow::close() {
  // A row already on its way back is left alone, or a second call would start its animation over.
  if (!isOpen() || (settle_->isAnimating() && settleTo_ == 0)) return;
  settleTo(0);
}

void OrderSwipeRow::drop() {
  settle_->stop();
  dragging_ = false;
  key_.clear();
  order_.reset();
  offset_ = 0;
  emit moved();
}

bool OrderSwipeRow::handleViewportEvent(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint pos = mouse->position().toPoint();
  const UiScale& scale = UiScale::instance();

  if (type == QEvent::MouseButtonPress) {
    if (mouse->button() != Qt::LeftButton) return false;
    // A row on its way back counts as closed: the press may start a drag.
    const bool closing = settle_->isAnimating() && settleTo_ == 0;
    if (isOpen() && !dragging_ && !closing) {
      const auto shown = shownActions(openCardRect());
      for (int i = 0; i < shown.size(); ++i)
        if (shown[i].first.contains(pos)) {
          // The index is kept, and the release looks the action up again in the places shown by
          // then.
          pressedAction_ = i;
          return true;
        }
      // A press anywhere else puts the open row back, and is no click.
      swallowRelease_ = true;
      // This returns before a press position is stored, so the same press cannot start a drag.
      close();
      return true;
    }
    pressAt_ = pos;
    pressKey_.clear();
    pressOrder_.reset();
    const QModelIndex index = list_.indexAt(pos);
    const auto* item = index.data(RecordListModelBase::RecordRole).value<const OrderListItem*>();
    // Other rows, such as day separators, and empty space leave the press key empty, which keeps a
    // drag from starting there.
    if (item && std::holds_alternative<order_list::OrderItem>(*item)) {
      pressOrder_ = std::get<order_list::OrderItem>(*item).order;
      pressKey_ = orderListItemKey(*item);
    }
    return false;
  }

  if (type == QEvent::MouseMove) {
    if (!(mouse->buttons() & Qt::LeftButton) || !pressAt_ || pressKey_.isEmpty()) return false;
    const QPoint moved = pos - *pressAt_;
    if (!dragging_) {
      // At a scale of 1, a move of 12 across and 5 down starts the drag; 12 across and 12 down
      // does not.
      if (std::abs(moved.x()) < scale.px(kSwipeSlop) || std::abs(moved.x()) <= std::abs(moved.y())) return false;
      dragging_ = true;
      // A settle still running would keep writing the offset against the drag, perhaps for another
      // row that was closing.
      settle_->stop();
      key_ = pressKey_;
      order_ = pressOrder_;
    }
    // Measured from the press and not from where the slop ended, so the card stays under the
    // pointer.
    setOffset(moved.x());
    return true;
  }

  // Release.
  pressAt_.reset();
  if (std::exchange(swallowRelease_, false)) return true;
  if (pressedAction_) {
    const int pressed = *pressedAction_;
    pressedAction_.reset();
    const auto shown = shownActions(openCardRect());
    // Letting go away from the pressed action runs nothing, yet the release is still taken and is
    // no click.
    if (pressed < shown.size() && shown[pressed].first.contains(pos)) {
      const std::function<void()> run = shown[pressed].second.run;
      close();
      if (run) run();
    }
    return true;
  }
  if (!dragging_) return false;
  dragging_ = false;
  const QList<OrderSwipeAction> actions = actionsOn(sideOf(offset_));
  const double width = openCardRect().width();
  // With three actions at a scale of 1 the row opens at 240: let go at 120 or more it settles
  // there, below that it closes. On a card 800 wide, 600 or more runs the first action instead,
  // which is why that case is tested first.
  const double opened = actions.size() * scale.scaled(kActionWidth);
  if (!actions.isEmpty() && std::abs(offset_) >= kFullSwipeShare * width) {
    const std::function<void()> run = actions.first().run;
    close();
    if (run) run();
  } else if (!actions.isEmpty() && std::abs(offset_) >= opened / 2) {
    settleTo(offset_ > 0 ? opened : -opened);
  } else {
    close();
  }
  return true;
}

QList<OrderSwipeAction> orderSwipeActions(const quelva::Order& order, OrderSwipeSide side,
                                          const OrderSwipeHandlers& handlers) {
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  QList<OrderSwipeAction> actions;
  if (side == OrderSwipeSide::trailing) {
    const ColorScheme colors = currentTheme().colorScheme;
    const auto& labels = texts.ordersView().ui().swipeActions();
    const auto add = [&](const QString& label, const QColor& back, const QColor& fore,
                         const std::function<void(const quelva::Order&)>& handler) {
      // Handler and order are captured by value, so the action can still run after the row has
      // dropped its order.
      actions.append({label, back, fore, [handler, order] {
                        if (handler) handler(order);
                      }});
    };
    // The order of these calls matters: the first action is the one a full swipe runs.
    add(labels.call(), colors.primaryContainer, colors.onPrimaryContainer, handlers.call);
    add(labels.sms(), colors.primary, colors.onPrimary, handlers.sms);
    add(labels.assign(), colors.secondary, colors.onSecondary, handlers.assign);
    return actions;
  }
  using S = quelva::OrderStatus;
  QList<S> moves;
  // A status without a case here has no next step, which leaves cancelling as its first action and
  // so the one a full swipe runs.
  switch (order.status) {
    case S::draft:
    case S::pending: moves.append(S::review); break;
    case S::review: moves.append(S::accepted); break;
    case S::accepted: moves.append(S::processing); break;
    case S::processing: moves.append(S::completed); break;
    default: break;
  }
  // Added last, so that a full swipe prefers the next step where there is one. A cancelled order
  // gets an empty list, and setOffset() then keeps this side shut.
  if (order.status != S::cancelled) moves.append(S::cancelled);
  for (const S target : moves)
    actions.append({orderStatusText(target, texts), ordersScreenStatusColor(target), currentTheme().roles.onAccent,
                    [move = handlers.moveStatus, order, target] {
                      if (move) move(order, target);
                    }});
  return actions;
}

}  // namespace ravureda

#include "moc_order_swipe_row.cpp"
