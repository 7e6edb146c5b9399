#pragma once
// Maystro parcels, their replies and their label files. The sends post
// bodies of their own (maystro_delivery_service); these writers give every
// field under its own name, absent ones as null.

#include "quelva/core/record.h"

namespace quelva {

struct MaystroCustomer {
  QString name;
  QString phone;
  QUELVA_RECORD(MaystroCustomer, QF(name), QF(phone))
};

struct MaystroDeliveryAddress {
  QString street;
  QString city;  // empty: not given
  QString district;
  QString postalCode;
  QString country;
  std::optional<QString> communeId;  // the carrier's ids, from the dialogs' pickers
  std::optional<QString> wilayaId;
  QUELVA_RECORD(MaystroDeliveryAddress, QF(street), QF(city), QF(district), QF(postalCode), QF(country),
                QF(communeId), QF(wilayaId))
};

struct MaystroOrderedProduct {
  QString productName;
  qint64 quantity = 0;
  double unitPrice = 0;
  std::optional<QString> productSku;
  QUELVA_RECORD(MaystroOrderedProduct, QF(productName), QF(quantity), QF(unitPrice), QF(productSku))
};

struct MaystroCreateOrderRequest {
  QString externalId;
  MaystroCustomer customer;
  MaystroDeliveryAddress deliveryAddress;
  QList<MaystroOrderedProduct> orderedProducts;
  double amount = 0;
  std::optional<QString> description;
  QString stateCode;  // two digits
  std::optional<QString> cityCode;
  QUELVA_RECORD(MaystroCreateOrderRequest, QF(externalId), QF(customer), QF(deliveryAddress), QF(orderedProducts),
                QF(amount), QF(description), QF(stateCode), QF(cityCode))
};

struct MaystroCreateOrderResponse {
  QString orderId;
  std::optional<QString> trackingNumber;
  QString externalId;
  bool success = true;
  QUELVA_RECORD(MaystroCreateOrderResponse, QF(orderId), QF(trackingNumber), QF(externalId), QF(success))
};

// Read leniently, unlike ZR Express: a missing "fileUrl" is the empty text.
struct MaystroIndividualLabel {
  std::optional<QString> trackingNumber;
  QString fileUrl;
  QUELVA_RECORD(MaystroIndividualLabel, QF(trackingNumber), QF(fileUrl).orDefault())
};

struct MaystroIndividualLabelsResponse {
  QList<MaystroIndividualLabel> parcelLabelFiles;
  QStringList failedTrackingNumbers;
  QUELVA_RECORD(MaystroIndividualLabelsResponse, QF(parcelLabelFiles).orDefault(),
                QF(failedTrackingNumbers).orDefault())
};

}  // namespace quelva
