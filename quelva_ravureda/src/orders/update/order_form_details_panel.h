#pragma once
// The order form's lower cards: the custom fields the order takes, the
// history of the order the host gives, and the control card (the
// internal note and the three statuses).

#include "quelva/orders/order.h"
#include "quelva/orders/order_status.h"
#include "quelva_ravureda/src/orders/update/order_form_widgets.h"

#include <map>
#include <memory>

class QComboBox;
class QVBoxLayout;

namespace quelva {
class DateTime;
}  // namespace quelva

namespace ravureda {

class Translations;

// How long ago `when` was, in whole days, hours or minutes, counted the way
// the language counts them.
[[nodiscard]] QString orderFormTimeAgo(const quelva::DateTime& when, const Translations& translations);
// A status's name in the current language, for the summaries and choosers.
[[nodiscard]] QString orderFormStatusText(quelva::OrderStatus status, const Translations& translations);
[[nodiscard]] QString orderFormStatusText(quelva::PaymentStatus status, const Translations& translations);
[[nodiscard]] QString orderFormStatusText(quelva::DeliveryStatus status, const Translations& translations);

class OrderFormDetailsPanel final : public QWidget {
 public:
  OrderFormDetailsPanel(OrderFormBloc& bloc, FormKey& key, QWidget* parent = nullptr);
  ~OrderFormDetailsPanel() override;
  void render(const OrderFormState& state);

 private:
  void renderCustomFields(const OrderFormState& state);
  void renderHistory();
  void renderControl(const OrderFormState& state);

  OrderFormBloc& bloc_;
  FormKey& key_;
  OrderFormSection* customFieldsSection_;
  OrderFormSection* historySection_;
  OrderFormSection* controlSection_;
  QVBoxLayout* customFieldsList_ = nullptr;
  QVBoxLayout* historyList_ = nullptr;
  std::unique_ptr<OrderFormTextField> note_;
  QComboBox* orderStatus_ = nullptr;
  QComboBox* paymentStatus_ = nullptr;
  QComboBox* deliveryStatus_ = nullptr;
  std::map<QString, QWidget*> customFieldInputs_;
  // What the custom field inputs were last built from: they are built again
  // only when it changes, so typing keeps its focus.
  QString customFieldsBuiltFrom_;
  bool customFieldsOpenedOnce_ = false;
  // The entries the history card was last drawn with.
  QList<quelva::OrderHistoryEvent> historyDrawn_;
};

}  // namespace ravureda
