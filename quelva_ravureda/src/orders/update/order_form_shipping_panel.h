#pragma once
// The order form's shipping card: the address, the shipping price table
// when there are several, the country and either the built-in wilaya and
// commune menus or the platform's states and cities, the shipping type and
// the note printed on the shipping bill.

#include "quelva_ravureda/src/orders/update/order_form_widgets.h"

#include <memory>
#include <vector>

class QComboBox;
class QPushButton;

namespace ravureda {

class OrderFormShippingPanel final : public QWidget {
 public:
  OrderFormShippingPanel(OrderFormBloc& bloc, FormKey& key, QWidget* parent = nullptr);
  ~OrderFormShippingPanel() override;
  void render(const OrderFormState& state);

 private:
  QWidget* buildChoosers();
  void renderSummary(const OrderFormState& state);
  void renderChoosers(const OrderFormState& state);

  OrderFormBloc& bloc_;
  OrderFormSection* section_;
  std::vector<std::unique_ptr<OrderFormTextField>> fields_;
  QComboBox* priceTableBox_ = nullptr;
  QComboBox* countryBox_ = nullptr;
  QComboBox* wilayaBox_ = nullptr;
  QComboBox* communeBox_ = nullptr;
  QComboBox* stateBox_ = nullptr;
  QComboBox* cityBox_ = nullptr;
  QList<QPushButton*> shippingTypeCards_;
  QLabel* shippingTypeError_ = nullptr;
};

}  // namespace ravureda
