#pragma once
// What every wallet QR code carries: a versioned, typed id. "uid" codes name
// the user who receives the money (the wallet's receive code), "store" codes
// a store, paid through its owner (the store settings' receive code). The
// scanner reads them back before anything is sent.

#include <QString>

#include <optional>

namespace quelva {
class Json;
}

namespace ravureda {

struct QRCodePayload {
  int version = 1;
  QString type;
  QString data;

  // The receive code of a user.
  [[nodiscard]] static QRCodePayload uid(const QString& userId);
  // The receive code of a store.
  [[nodiscard]] static QRCodePayload store(const QString& storeId);

  // {"version":1,"type":...,"data":...}, the keys in this order.
  [[nodiscard]] quelva::Json toJson() const;
  // The same as compact text (no spaces, no line breaks): what the code holds.
  [[nodiscard]] QString toJsonText() const;

  // Strict: "version" must be a number (its integer part is kept, 1.7 gives
  // 1), "type" and "data" strings; a missing key or another kind throws
  // quelva::TypeError naming the key. Other keys are ignored; the values of
  // "version" and "type" are not checked, callers decide what to do with them.
  [[nodiscard]] static QRCodePayload fromJson(const quelva::Json& json);
  // The text of a code, trimmed, when it is a JSON object wrapped in braces
  // that fromJson accepts; nothing otherwise. Never throws.
  [[nodiscard]] static std::optional<QRCodePayload> fromJsonString(const QString& text);

  friend bool operator==(const QRCodePayload&, const QRCodePayload&) = default;
};

}  // namespace ravureda
