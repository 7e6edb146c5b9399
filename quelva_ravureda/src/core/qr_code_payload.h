#pragma once
// What a wallet QR code carries: a versioned, typed value that the wallet's
// scanner reads back ("store" codes carry the id of the store that receives
// the money).

#include <QString>

namespace ravureda {

struct QRCodePayload {
  int version = 1;
  QString type;
  QString data;

  // The receive code of a store.
  [[nodiscard]] static QRCodePayload store(const QString& storeId);
  // Compact JSON: {"version":1,"type":"store","data":"<id>"}, in this order.
  [[nodiscard]] QString toJsonText() const;

  friend bool operator==(const QRCodePayload&, const QRCodePayload&) = default;
};

}  // namespace ravureda
