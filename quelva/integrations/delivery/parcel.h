#pragma once
// One parcel described apart from any carrier: what the Ecotrack dialogs
// build from an order and edit before it is mapped to the carrier's request.

#include "quelva/core/record.h"
#include "quelva/orders/order_status.h"

namespace quelva {

struct ParcelContact {
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  QStringList phones;  // the main phone first

  // The trimmed names joined by one blank; "Client" when both are blank.
  [[nodiscard]] QString displayName() const;

  QUELVA_RECORD(ParcelContact, QF(firstName), QF(lastName), QF(phones).orDefault())
};

struct ParcelAddress {
  QString street;
  QString city;  // the commune, as a name or a code
  std::optional<QString> stateCode;
  QString countryCode;  // upper case

  QUELVA_RECORD(ParcelAddress, QF(street), QF(city), QF(stateCode), QF(countryCode))
};

struct ParcelPackage {
  std::optional<double> weight;
  bool fragile = false;

  QUELVA_RECORD(ParcelPackage, QF(weight), QF(fragile).orDefault())
};

struct ParcelLineItem {
  QString name;
  qint64 quantity = 0;

  QUELVA_RECORD(ParcelLineItem, QF(name), QF(quantity))
};

struct ParcelCreate {
  QString storeId;
  QString orderId;  // the carrier's reference of the parcel
  ParcelContact contact;
  ParcelAddress address;
  double codAmount = 0;
  double declaredValue = 0;
  std::optional<ShippingType> shippingType;
  std::optional<double> shippingPrice;
  std::optional<bool> freeShipping;
  std::optional<QString> stopDeskId;
  // None: the parcel does not say.
  std::optional<bool> stock;
  std::optional<bool> canOpen;
  QList<ParcelLineItem> lineItems;
  QString productSummary;
  std::optional<QString> note;
  std::optional<JsonObject> metadata;
  // Carrier extras: "ecotrack" (field overrides), "ecotrackCommuneLabel".
  JsonObject ext;
  std::optional<ParcelPackage> package;
  QString orderType = QStringLiteral("forward");  // "forward", "exchange" or "return"

  // A copy with the note replaced.
  [[nodiscard]] ParcelCreate copyWith(std::optional<QString> note) const;

  QUELVA_RECORD(ParcelCreate, QF(storeId), QF(orderId), QF(contact), QF(address), QF(codAmount),
                QF(declaredValue), QF(shippingType), QF(shippingPrice), QF(freeShipping), QF(stopDeskId), QF(stock),
                QF(canOpen), QF(lineItems), QF(productSummary), QF(note), QF(metadata), QF(ext).orDefault(),
                QF(package), QF(orderType))
};

// The lines' quantities in order, joined by ", "; empty without lines.
[[nodiscard]] QString parcelLineItemsQuantitiesJoin(const QList<ParcelLineItem>& lines);

// Product texts before they go to Ecotrack: emoji and the symbol blocks
// around them (currency signs, arrows, shapes, dingbats, CJK punctuation,
// variation selectors, zero-width joiners, the byte order mark) removed,
// white space runs made one blank, the ends trimmed.
[[nodiscard]] QString removeEmojis(const QString& text);

}  // namespace quelva
