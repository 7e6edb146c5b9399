#pragma once
// The painted rows of the orders list: day separators between order cards.
// A card shows the order's cells, the selection box, the status button, the
// tag chips and the payment or delivery chip; an order that another member
// confirmed is washed over, with the competition badge, for a confirmer.

#include "quelva_ravureda/src/core/record_card_delegate.h"
#include "quelva_ravureda/src/orders/list/models/order_list_item.h"

#include <QSet>

#include <functional>
#include <optional>

namespace quelva {
struct StoreConfigs;
}

namespace ravureda {

class OrderListEffects;
class OrderSwipeRow;
class Translations;

// What the rows need of the screen, read at every paint.
struct OrderRowContext {
  std::function<const Translations&()> texts;
  std::function<std::optional<quelva::StoreConfigs>()> storeConfigs;
  std::function<bool(const QString& orderId)> isSelected;
  std::function<bool(const QString& orderId)> isFocused;
  // The card is covered for the signed-in confirmer.
  std::function<bool(const quelva::Order&)> isCovered;
};

// Where a press on a card landed.
enum class OrderCardPart { none, checkbox, statusButton, body };

class OrderListDelegate final : public RecordCardDelegate<OrderListItem> {
 public:
  explicit OrderListDelegate(OrderRowContext context, QObject* parent = nullptr);

  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The rows' entrance and removal effects and the row dragged aside; both
  // outlive the delegate's use of them, either may be null.
  void setMotionSources(const OrderListEffects* effects, const OrderSwipeRow* swipe);
  // `pos` in the view's viewport, `rowRect` the row's rectangle there.
  [[nodiscard]] OrderCardPart partAt(const QRect& rowRect, const QPoint& pos, Qt::LayoutDirection direction) const;

 protected:
  [[nodiscard]] bool paintsSurface(const QModelIndex& index) const override;
  [[nodiscard]] RowMotion rowMotion(const QModelIndex& index, const QRect& rowRect) const override;
  void paintBehindRow(QPainter* painter, const QRect& rowRect, const QModelIndex& index,
                      const QStyleOptionViewItem& option) const override;
  void paintRecord(QPainter* painter, const RecordCardPaint& card, const OrderListItem& item) const override;

 private:
  void paintSeparator(QPainter* painter, const RecordCardPaint& card, const QString& label) const;
  void paintOrder(QPainter* painter, const RecordCardPaint& card, const quelva::Order& order) const;

  // The row's own height, before any effect.
  [[nodiscard]] int naturalHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  OrderRowContext context_;
  const OrderListEffects* effects_ = nullptr;
  const OrderSwipeRow* swipe_ = nullptr;
};

// The competition badge painted over a covered card: the pulsing mark at
// `pulse` (1.0 to 1.15) with its glow (0.3 to 0.8), the title and the line.
void paintCompetitionBadge(QPainter* painter, const QRect& area, double pulse, double glow, const QString& title,
                           const QString& subtitle);

}  // namespace ravureda
