#pragma once
// The order form's customer card: name, phone, e-mail and note, with call
// and message buttons while a phone is typed.

#include "quelva_ravureda/src/orders/update/order_form_widgets.h"

#include <memory>
#include <vector>

class QPushButton;

namespace ravureda {

class OrderFormCustomerPanel final : public QWidget {
 public:
  OrderFormCustomerPanel(OrderFormBloc& bloc, FormKey& key, QWidget* parent = nullptr);
  ~OrderFormCustomerPanel() override;
  void render(const OrderFormState& state);

 private:
  OrderFormSection* section_;
  std::vector<std::unique_ptr<OrderFormTextField>> fields_;
  QWidget* callRow_ = nullptr;
  QString phone_;
};

}  // namespace ravureda
