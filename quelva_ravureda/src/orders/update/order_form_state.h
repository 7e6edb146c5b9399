#pragma once
// The working copy behind the order form: every value the merchant edits,
// the order the form holds, the last save failure, and the rules that turn
// them into the create and update payloads. Plain values, so the rules are
// tested without a window; the form widget owns one and renders it.

#include "quelva/core/quelva_validation_exception.h"
#include "quelva/integrations/custom_fields_integration.h"
#include "quelva/orders/order.h"
#include "quelva/orders/order_repository.h"
#include "quelva/places/country.h"
#include "quelva/places/state.h"
#include "quelva/shipping/shipping_price.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/helpers/fetch_status.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace ravureda {

// A save failure that is not a validation: kept as what failed, worded when
// the form shows it (OrderFormState::saveErrorText), in the language of that
// moment.
struct OrderFormSaveFailure {
  FailureReason reason;
  bool operator==(const OrderFormSaveFailure&) const = default;
};

using OrderFormSaveError = std::variant<quelva::QuelvaValidationException, OrderFormSaveFailure>;

// What the form offers to choose from, as its holder gathered it. A list
// that is none has not arrived; with its `...Failed` mark, its request failed.
struct OrderFormSources {
  std::optional<QList<quelva::Country>> countries;
  std::optional<QList<quelva::places::State>> states;
  bool statesFailed = false;
  std::optional<QList<quelva::places::City>> cities;
  bool citiesFailed = false;
  // The shipping price tables of the lines' products (else the store's).
  QStringList shippingPriceIds;
  std::optional<QString> selectedShippingPriceId;
  // The table in use, and the ones to choose from when there are several.
  std::optional<quelva::ShippingPrice> shippingPrice;
  std::optional<QList<quelva::ShippingPrice>> shippingPriceChoices;
  // The custom fields the order takes: the first line's product's own, else
  // the store's.
  QList<quelva::CustomField> customFieldsConfig;
  bool operator==(const OrderFormSources&) const = default;
};

struct OrderFormState {
  std::optional<quelva::Order> order;
  // The order the host gives the form (its history and discount are shown):
  // the one it was opened with, or a newer copy the host gave since.
  std::optional<quelva::Order> given;
  QString customerName;
  QString customerPhone;
  QString customerEmail;
  QString customerNote;
  QString shippingAddress;
  QString shippingCity;
  QString shippingState;
  QString shippingCountry;
  QString shippingNote;
  QString internalNote;
  QString manualTotal;
  QString storeId;
  quelva::OrderStatus orderStatus = quelva::OrderStatus::draft;
  quelva::PaymentStatus paymentStatus = quelva::PaymentStatus::unpaid;
  quelva::DeliveryStatus deliveryStatus = quelva::DeliveryStatus::pending;
  quelva::ShippingType shippingType = quelva::ShippingType::home;
  QList<quelva::OrderItem> items;
  quelva::JsonObject customFields;
  // The platform's last figures for the working copy, kept while creating
  // too: until the order exists they are the only figures the form has.
  std::optional<quelva::OrderPricing> pricing;
  std::optional<OrderFormSaveError> saveError;
  FutureStatus saveStatus = FutureStatus::initial;
  // A calculation asked for on demand is running.
  bool recalculating = false;
  // Grows when the texts are replaced from outside the fields (a saved
  // order taken in): only then do the views put them into their fields, so
  // typing is never overwritten by its own echo.
  int textsRevision = 0;
  OrderFormSources sources;

  bool operator==(const OrderFormState&) const = default;

  // The first values: from `order` when given, else the defaults.
  [[nodiscard]] static OrderFormState initial(const std::optional<quelva::Order>& order, QString storeId);

  // Takes a saved order in; texts the order lacks keep what was typed,
  // except the phone and e-mail, which follow the order.
  void setOrder(const quelva::Order& saved);

  [[nodiscard]] quelva::OrderCreate toCreate(const QString& id) const;
  // Of the held order; only called while one is held. `storedMetadata` is
  // the order's metadata as the platform has it now: other screens and the
  // carriers write there too (tags, delivery records), so only the form's
  // own key, the note, is changed in it.
  [[nodiscard]] quelva::OrderUpdate toUpdate(const quelva::JsonObject& storedMetadata) const;
  [[nodiscard]] quelva::OrderCalculation calculation() const;
  // Keeps the platform's figures and copies them into the held order.
  void applyPricing(const quelva::OrderPricing& figures);
  // The shipping price and the total to show: the platform's last figures,
  // else the held order's, else 0; a manual total goes before the figures.
  [[nodiscard]] quelva::Number shippingShown() const;
  [[nodiscard]] QString totalShown() const;

  // The trimmed manual total read as a decimal; none when empty or no number.
  [[nodiscard]] std::optional<quelva::Number> manualTotalNumber() const;
  // Price times quantity over the lines; discounts and addons left out.
  [[nodiscard]] double itemsTotal() const;

  // The server's message for one field of the last failed save. A custom
  // field ("customFields.<id>") also matches its bare id, and a violation
  // without a field whose message reads "The <id> field ...".
  [[nodiscard]] std::optional<QString> errorMessageOf(const QString& field) const;
  // Sets (or, for null, removes) a custom field's value and drops the
  // violations about it; the error goes when none remain.
  void setCustomField(const QString& id, const quelva::Json& value);

  // The text form shown in the alert: the violations, or "Exception: " + message.
  [[nodiscard]] QString saveErrorText() const;
};

// The internal note of an order: its own field when not empty, else the
// metadata's "note" text.
[[nodiscard]] QString internalNoteOf(const quelva::Order& order);

}  // namespace ravureda
