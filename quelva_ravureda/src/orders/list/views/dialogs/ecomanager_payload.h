#pragma once
// The parcel sent to Ecomanager through the platform: the payload built from
// an order before any edit, the edited records and their payload, and the
// mapping of Ecomanager's validation errors onto payload keys. Pure values.

#include "quelva/core/json.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"

#include <QList>
#include <QString>

#include <optional>

namespace quelva {
struct Order;
}

namespace ravureda {

struct EcomanagerOrderProduct {
  QString sku;
  qint64 quantity = 0;
  qint64 price = 0;  // unit price in whole dinars

  // {"sku", "quantity", "price"}
  [[nodiscard]] quelva::Json toJson() const;
  bool operator==(const EcomanagerOrderProduct&) const = default;
};

struct EcomanagerOrder {
  QString fullName;
  QString telephone;
  std::optional<QString> telephone2;
  std::optional<QString> wilaya;
  std::optional<QString> commune;
  std::optional<QString> address;
  std::optional<QString> note;
  std::optional<QString> email;
  std::optional<QString> refererUrl;
  QList<EcomanagerOrderProduct> products;
  qint64 totalShipping = 0;
  qint64 totalDiscount = 0;
  bool isStopdesk = false;
  QString sourceOrderId;
  QString sourceOrderNumber;

  // Both totals always; the second phone, wilaya, commune, address and note
  // only when not empty; e-mail and referrer whenever present, even empty.
  [[nodiscard]] quelva::Json toPayload() const;
  bool operator==(const EcomanagerOrder&) const = default;
};

// The payload of an order before any edit. Leaves "total_shipping" out
// without a shipping price and "total_discount" out for no discount; a
// numeric wilaya or commune is written with at least two digits.
[[nodiscard]] quelva::Json buildDefaultEcomanagerPayload(const quelva::Order& order);

// Ecomanager's errors keyed by payload key: "orders.N." and "payload." are
// taken off each key ("orders.3.payload.products.1.sku" gives
// "products.1.sku"); anything but an object gives no errors.
[[nodiscard]] LaravelValidationError::FieldErrors mapEcomanagerValidationErrors(const quelva::Json& errors);
[[nodiscard]] LaravelValidationError::FieldErrors mapEcomanagerValidationErrors(const quelva::Json::Raw& errors);

}  // namespace ravureda
