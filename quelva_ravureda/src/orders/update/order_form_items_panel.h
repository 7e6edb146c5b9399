#pragma once
// The order form's lines card: one editable card per line, the "Add" button
// that picks a product, and the pricing area (the lines' sum, shipping,
// discount, the final amount with its manual replacement and the
// recalculation button).

#include "quelva_ravureda/src/orders/update/order_form_widgets.h"

#include <QCoro/QCoroTask>

class QToolButton;
class QVBoxLayout;

namespace ravureda {

class OrderFormItemsPanel final : public QWidget {
 public:
  OrderFormItemsPanel(OrderFormBloc& bloc, QWidget* parent = nullptr);
  void render(const OrderFormState& state);

 private:
  QWidget* buildPricing();
  void renderItems(const OrderFormState& state);
  void renderPricing(const OrderFormState& state);
  // An amount in the one money form with the store's symbol, as one isolated run.
  QCoro::Task<void> pickProduct();
  void editManualTotal();
  void removeManualTotal();

  OrderFormBloc& bloc_;
  OrderFormSection* section_;
  QVBoxLayout* itemsList_ = nullptr;
  QLabel* itemsTotalLabel_ = nullptr;
  QLabel* shippingLabel_ = nullptr;
  QLabel* discountLabel_ = nullptr;
  QLabel* finalAmountLabel_ = nullptr;
  QLabel* finalCaptionLabel_ = nullptr;
  QToolButton* removeTotalButton_ = nullptr;
  QToolButton* recalculateButton_ = nullptr;
  // What the cards were last built from: they are built again only when it
  // changes, so a card being used is not replaced under the pointer.
  QString itemsBuiltFrom_;
  QString manualTotal_;
};

}  // namespace ravureda
