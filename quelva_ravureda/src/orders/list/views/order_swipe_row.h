#pragma once
// The order row dragged sideways in the orders list to show its actions:
// the status moves on the leading side, call, SMS and assignment on the
// trailing side, drawn under the card as it moves aside. One row is open at
// a time; it closes when the list scrolls, when its order changes and after
// one of its actions ran. The sides follow the text direction.

#include "quelva/orders/order_status.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_state.h"

#include <QColor>
#include <QObject>
#include <QRect>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QEvent;
class QListView;
class QPainter;
class QStyleOptionViewItem;

namespace ravureda {

class AnimationController;

struct OrderSwipeAction {
  QString label;
  QColor background;
  QColor foreground;
  std::function<void()> run;
};

enum class OrderSwipeSide { leading, trailing };

class OrderSwipeRow final : public QObject {
  Q_OBJECT

 public:
  // Logical pixels.
  static constexpr double kActionWidth = 80;
  // Dragged past this share of the row's width and let go, the row runs
  // the first action of the side it shows.
  static constexpr double kFullSwipeShare = 0.75;
  static constexpr std::chrono::milliseconds kSettleDuration{400};

  using Actions = std::function<QList<OrderSwipeAction>(const quelva::Order&, OrderSwipeSide)>;
  // Over the rows of `list`'s record list model: an open row closes by
  // itself when its order changes or leaves the list.
  OrderSwipeRow(QListView& list, Actions actions, QObject* parent = nullptr);
  ~OrderSwipeRow() override;

  // The viewport's mouse events; true when the swipe took the event (a
  // drag, or a press on a shown action), so that it is no click on the row.
  bool handleViewportEvent(QEvent* event);

  // The row key of the open row; empty when none.
  [[nodiscard]] const QString& key() const { return key_; }
  [[nodiscard]] bool isOpen() const { return !key_.isEmpty(); }
  // How far the open row is moved, in device pixels; positive to the right.
  [[nodiscard]] double offset() const { return offset_; }
  // Settles the open row back in place.
  void close();
  // Closes without moving (the row changed or left the list).
  void drop();

  // The shown actions of the open row in `cardRect`, each with its place.
  [[nodiscard]] QList<std::pair<QRect, OrderSwipeAction>> shownActions(const QRect& cardRect) const;
  void paintBehind(QPainter* painter, const QRect& cardRect, const QStyleOptionViewItem& option) const;

 signals:
  void moved();

 private:
  // The side that a row moved by `offset` shows.
  [[nodiscard]] OrderSwipeSide sideOf(double offset) const;
  [[nodiscard]] QList<OrderSwipeAction> actionsOn(OrderSwipeSide side) const;
  [[nodiscard]] QRect openCardRect() const;
  void settleTo(double target);
  void setOffset(double offset);

  QListView& list_;
  Actions actions_;
  OrderRef order_;
  QString key_;
  double offset_ = 0;
  // The press that may start a drag.
  std::optional<QPoint> pressAt_;
  QString pressKey_;
  OrderRef pressOrder_;
  double pressOffset_ = 0;
  bool dragging_ = false;
  // A press on a shown action waits for its release.
  std::optional<int> pressedAction_;
  bool swallowRelease_ = false;
  AnimationController* settle_;
  double settleFrom_ = 0;
  double settleTo_ = 0;
};

// The actions of one order: moves to the next status and to cancelled on
// the leading side, "Call", "SMS" and "Assign" on the trailing side.
struct OrderSwipeHandlers {
  std::function<void(const quelva::Order&, quelva::OrderStatus)> moveStatus;
  std::function<void(const quelva::Order&)> call;
  std::function<void(const quelva::Order&)> sms;
  std::function<void(const quelva::Order&)> assign;
};
[[nodiscard]] QList<OrderSwipeAction> orderSwipeActions(const quelva::Order& order, OrderSwipeSide side,
                                                        const OrderSwipeHandlers& handlers);

}  // namespace ravureda
