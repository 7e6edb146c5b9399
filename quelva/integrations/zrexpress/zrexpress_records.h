/*
 * Declares the plain data that passes between callers and the delivery service: a request nests
 * the customer, address and product lines, and the replies hold parcel ids or label links.
 * Optional fields tell "not given" apart from empty, while plain strings use empty for both.
 */
#pragma once
// ZR Express parcels, their replies and their label files. The sends post
// bodies of their own (zrexpress_delivery_service); these writers give every
// field under its own name, absent ones as null.

#include "quelva/core/record.h"

namespace quelva {

// Written "home" and "pickup-point".
QUELVA_ENUM(ZrexpressDeliveryType, home, pickupPoint)

[[nodiscard]] QString zrexpressDeliveryTypeText(ZrexpressDeliveryType type);

// number1 is posted even when empty; number2 is left out when unset.
struct ZrexpressPhone {
  QString number1;
  std::optional<QString> number2;
  QUELVA_RECORD(ZrexpressPhone, QF(number1), QF(number2))
};

struct ZrexpressCustomer {
  std::optional<QString> customerId;  // never set by this system
  QString name;
  ZrexpressPhone phone;
  QUELVA_RECORD(ZrexpressCustomer, QF(customerId), QF(name), QF(phone))
};

// The territory ids are posted beside the names, not in their place.
struct ZrexpressDeliveryAddress {
  QString street;
  QString city;  // empty: not given
  QString district;
  QString postalCode;
  QString country;
  std::optional<QString> cityTerritoryId;
  std::optional<QString> districtTerritoryId;
  QUELVA_RECORD(ZrexpressDeliveryAddress, QF(street), QF(city), QF(district), QF(postalCode), QF(country),
                QF(cityTerritoryId), QF(districtTerritoryId))
};

// stockType is posted with each line and is "none" unless the caller sets it; productSku stays out
// of the posted bodies.
struct ZrexpressOrderedProduct {
  QString productName;
  qint64 quantity = 0;
  double unitPrice = 0;
  QString stockType = QStringLiteral("none");
  std::optional<QString> productSku;
  QUELVA_RECORD(ZrexpressOrderedProduct, QF(productName), QF(quantity), QF(unitPrice), QF(stockType), QF(productSku))
};

// Declared ahead of the request because its record definition below takes this function's address.
[[nodiscard]] Json zrexpressDeliveryTypeJson(const ZrexpressDeliveryType& type);

// The service posts amount as given and does not work it out from the product lines.
struct ZrexpressParcelCreateRequest {
  QString externalId;  // the order id, echoed back to match rows
  ZrexpressCustomer customer;
  ZrexpressDeliveryAddress deliveryAddress;
  QList<ZrexpressOrderedProduct> orderedProducts;
  double amount = 0;
  // Posted as "home" unless the caller changes it; hubId is a separate field that the body builder
  // does not check against this type.
  ZrexpressDeliveryType deliveryType = ZrexpressDeliveryType::home;
  std::optional<QString> hubId;
  std::optional<QString> description;
  QString stateCode;
  std::optional<QString> cityCode;
  QUELVA_RECORD(ZrexpressParcelCreateRequest, QF(externalId), QF(customer), QF(deliveryAddress), QF(orderedProducts),
                QF(amount), QF(deliveryType).writeWith(&zrexpressDeliveryTypeJson), QF(hubId), QF(description),
                QF(stateCode), QF(cityCode))
};

// After a single send, externalId comes from the request, not from the carrier's reply.
struct ZrexpressParcelCreateResponse {
  QString parcelId;
  std::optional<QString> trackingNumber;
  QString externalId;
  bool success = true;
  QUELVA_RECORD(ZrexpressParcelCreateResponse, QF(parcelId), QF(trackingNumber), QF(externalId), QF(success))
};

// failedTrackingNumbers may be missing from the reply and is then empty; fileUrl has no such
// default.
struct ZrexpressLabelsResponse {
  QString fileUrl;
  QStringList failedTrackingNumbers;
  QUELVA_RECORD(ZrexpressLabelsResponse, QF(fileUrl), QF(failedTrackingNumbers).orDefault())
};

struct ZrexpressIndividualLabel {
  QString trackingNumber;
  QString fileUrl;
  QUELVA_RECORD(ZrexpressIndividualLabel, QF(trackingNumber), QF(fileUrl))
};

// Both lists default to empty when the reply lacks them, so a caller should compare them with what
// it asked for.
struct ZrexpressIndividualLabelsResponse {
  QList<ZrexpressIndividualLabel> parcelLabelFiles;
  QStringList failedTrackingNumbers;
  QUELVA_RECORD(ZrexpressIndividualLabelsResponse, QF(parcelLabelFiles).orDefault(),
                QF(failedTrackingNumbers).orDefault())
};

}  // namespace quelva
