#pragma once
// The row of status tabs above the orders list: a back button, "All", then
// the seven order statuses with their counts from the store summary, or,
// when the store works with custom statuses, one tab per enabled custom
// status. A tap hands changed filters to the screen, which reloads.

#include "quelva/orders/order_status.h"
#include "quelva/stores/store.h"
#include "quelva/stores/store_summary.h"
#include "quelva_ravureda/src/orders/list/models/order_list_filters.h"
#include "timing/clock.h"

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QScrollArea;
class QToolButton;

namespace ravureda {

struct OrdersStatusTabsInput {
  OrderListFilters filters;
  std::optional<quelva::Store> store;
  // The stores holder's summary; none: no count badges on the status tabs.
  std::optional<quelva::StoreSummary> summary;
  // The orders holder's total; none: no badge on "All".
  std::optional<qint64> total;
  std::function<void(const OrderListFilters&)> onChange;
  std::function<void()> onBack;
};

// The enabled custom statuses when the store works with them; empty
// otherwise (the standard tabs show).
[[nodiscard]] QList<quelva::CustomStatusMapping> customStatusTabMappings(const std::optional<quelva::Store>& store);

// One painted tab: a rounded box (filled in its colour while selected),
// icon, label, an optional count badge, and an indicator bar under it.
class OrderStatusTab final : public QWidget {
  Q_OBJECT

 public:
  OrderStatusTab(QString name, QColor color, QIcon icon, bool selected, std::optional<qint64> count,
                 std::function<void()> onTap, QWidget* parent = nullptr);

  [[nodiscard]] const QString& name() const { return name_; }
  [[nodiscard]] const QColor& color() const { return color_; }
  [[nodiscard]] bool isSelected() const { return selected_; }
  [[nodiscard]] const std::optional<qint64>& count() const { return count_; }
  [[nodiscard]] bool isHovered() const { return hovered_; }
  void tap();

  // What the indicator bar and the count badge show now, in device pixels;
  // between two looks while the tab moves from one to the other.
  [[nodiscard]] double indicatorWidth() const;
  [[nodiscard]] double badgeWidth() const;
  // The widths the tab moves to.
  [[nodiscard]] double targetIndicatorWidth() const;
  [[nodiscard]] double targetBadgeWidth() const;
  // Carries on the move of `earlier`, the tab of the same name in the last
  // build: the same move when it goes to the same look, else a new one from
  // what it shows now, starting at `now`.
  void continueFrom(const OrderStatusTab& earlier, timing::SteadyTime now);
  // Redraws for `now`; false once the move is over.
  bool advance(timing::SteadyTime now);

  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  [[nodiscard]] QRect boxRect() const;
  [[nodiscard]] double progress() const;

  QString name_;
  QColor color_;
  QIcon icon_;
  bool selected_ = false;
  std::optional<qint64> count_;
  std::function<void()> onTap_;
  bool hovered_ = false;
  double indicatorFrom_ = 0;
  double badgeFrom_ = 0;
  timing::SteadyTime movedFrom_;
  double progress_ = 1;
};

class OrdersStatusTabBar final : public QWidget {
  Q_OBJECT

 public:
  explicit OrdersStatusTabBar(QWidget* parent = nullptr);

  // Rebuilds the tabs from the screen's state as it stands.
  void setInput(OrdersStatusTabsInput input);
  // "All" first, then the status or custom-status tabs.
  [[nodiscard]] QList<OrderStatusTab*> tabs() const;
  [[nodiscard]] QToolButton* backButton() const { return back_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void rebuild();
  void stepMotion();

  OrdersStatusTabsInput input_;
  // The tabs' moves between two builds run on the process clock.
  timing::Timer motionTicker_;
  QToolButton* back_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* row_ = nullptr;
};

}  // namespace ravureda
