#pragma once
// What the order form's views send to its holder. Edits are values: the
// holder applies them to its working copy in the order they arrive.

#include "quelva/core/json.h"
#include "quelva/orders/order.h"
#include "quelva/products/product.h"

#include <QString>

#include <variant>

namespace ravureda {

struct OrderFormState;

namespace order_form_event {

// One of the working copy's free texts, by its member.
struct SetText {
  QString OrderFormState::*member = nullptr;
  QString text;
};
struct ReplaceItem {
  int index = -1;
  quelva::OrderItem item;
};
struct RemoveItem {
  int index = -1;
};
// A product the merchant picked becomes a line of one at its price.
struct AddProduct {
  quelva::Product product;
};
struct AddItem {
  quelva::OrderItem item;
};
struct SetShippingType {
  quelva::ShippingType type = quelva::ShippingType::home;
};
struct SetCustomField {
  QString id;
  quelva::Json value;
};
// An empty text removes the manual total, which asks for the figures again.
struct SetManualTotal {
  QString text;
};
struct SetOrderStatus {
  quelva::OrderStatus status = quelva::OrderStatus::draft;
};
struct SetPaymentStatus {
  quelva::PaymentStatus status = quelva::PaymentStatus::unpaid;
};
struct SetDeliveryStatus {
  quelva::DeliveryStatus status = quelva::DeliveryStatus::pending;
};
// The platform's address records.
struct ChooseCountry {
  QString code;
};
struct ChooseState {
  QString code;
};
struct ChooseCity {
  QString city;
};
// The built-in table of Algeria: wilaya and commune numbers as text.
struct ChooseWilaya {
  QString code;
};
struct ChooseCommune {
  QString code;
};
struct ChooseShippingPriceTable {
  QString id;
};
// The host gives a newer copy of the order it opened the form with (or the
// form created); a copy of another order is ignored. The working copy stays
// as it is.
struct GiveOrder {
  quelva::Order order;
};
// Prices the working copy now; the outcome comes through the holder's
// recalculated() or recalculationFailed().
struct Recalculate {};
// The view has checked its fields; refused while a save runs.
struct Save {};

}  // namespace order_form_event

using OrderFormEvent =
    std::variant<order_form_event::SetText, order_form_event::ReplaceItem, order_form_event::RemoveItem,
                 order_form_event::AddProduct, order_form_event::AddItem, order_form_event::SetShippingType,
                 order_form_event::SetCustomField, order_form_event::SetManualTotal, order_form_event::SetOrderStatus,
                 order_form_event::SetPaymentStatus, order_form_event::SetDeliveryStatus,
                 order_form_event::ChooseCountry, order_form_event::ChooseState, order_form_event::ChooseCity,
                 order_form_event::ChooseWilaya, order_form_event::ChooseCommune,
                 order_form_event::ChooseShippingPriceTable, order_form_event::GiveOrder, order_form_event::Recalculate,
                 order_form_event::Save>;

}  // namespace ravureda
