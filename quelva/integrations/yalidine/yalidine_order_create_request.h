#pragma once
// The parcel asked of Yalidine for one order, and the error of a refused
// Yalidine call.

#include "quelva/core/record.h"

#include <exception>
#include <string>

namespace quelva {

struct YalidineOrderCreateRequest;

// The fields a copy changes; unset ones are kept. The four optional fields
// take a set-but-empty value to clear them.
struct YalidineRequestChanges {
  std::optional<QString> orderId, fromWilayaName, firstName, contactPhone, address, toCommuneName, toWilayaName,
      productList;
  std::optional<qint64> price, declaredValue, height, width, length, weight;
  std::optional<bool> doInsurance, freeShipping, isStopDesk, hasExchange;
  std::optional<std::optional<QString>> stopDeskId, productToCollect, stateCode, cityCode;
};

struct YalidineOrderCreateRequest {
  QString orderId;
  QString fromWilayaName;
  QString firstName;
  QString familyName = QStringLiteral("unknown");  // the carrier gets "unknown" in every request
  QString contactPhone;
  QString address;
  QString toCommuneName;  // empty when none is chosen
  QString toWilayaName;
  QString productList;
  qint64 price = 0;  // DZD collected from the receiver
  bool doInsurance = false;
  qint64 declaredValue = 0;
  qint64 height = 0;  // cm
  qint64 width = 0;
  qint64 length = 0;
  qint64 weight = 0;  // kg
  bool freeShipping = false;
  bool isStopDesk = false;
  std::optional<QString> stopDeskId;  // digits
  bool hasExchange = false;
  std::optional<QString> productToCollect;
  std::optional<QString> stateCode;  // "01" to "58"
  std::optional<QString> cityCode;

  [[nodiscard]] YalidineOrderCreateRequest copyWith(const YalidineRequestChanges& changes) const;

  QUELVA_RECORD(YalidineOrderCreateRequest, QFK("order_id", orderId),
                QFK("from_wilaya_name", fromWilayaName), QFK("firstname", firstName),
                QFK("familyname", familyName), QFK("contact_phone", contactPhone), QF(address),
                QFK("to_commune_name", toCommuneName), QFK("to_wilaya_name", toWilayaName),
                QFK("product_list", productList), QF(price), QFK("do_insurance", doInsurance),
                QFK("declared_value", declaredValue), QF(height), QF(width), QF(length), QF(weight),
                QFK("freeshipping", freeShipping), QFK("is_stopdesk", isStopDesk),
                QFK("stopdesk_id", stopDeskId), QFK("has_exchange", hasExchange),
                QFK("product_to_collect", productToCollect), QFK("state_code", stateCode),
                QFK("city_code", cityCode))
};

// The parcel object of the send bodies: "firstname" "unknown" when empty,
// "familyname" always "unknown", "cityCode" only when given, "stopdesk_id"
// only for a stop desk whose id is a whole number.
[[nodiscard]] Json yalidineParcelBody(const YalidineOrderCreateRequest& request);

class YalidineApiException : public std::exception {
 public:
  explicit YalidineApiException(QString message, std::optional<QString> order = std::nullopt,
                                QMap<QString, QStringList> fieldErrors = {});

  [[nodiscard]] const QString& message() const noexcept { return message_; }
  // The order concerned; none for a whole batch.
  [[nodiscard]] const std::optional<QString>& order() const noexcept { return order_; }
  // A validation refusal's messages by request key ("contact_phone"), so the
  // dialogs can show each under its field.
  [[nodiscard]] const QMap<QString, QStringList>& fieldErrors() const noexcept { return fieldErrors_; }
  // "YalidineApiException: message" and " (order: id)" when an order is named.
  [[nodiscard]] QString toString() const;
  [[nodiscard]] const char* what() const noexcept override { return what_.c_str(); }

 private:
  QString message_;
  std::optional<QString> order_;
  QMap<QString, QStringList> fieldErrors_;
  std::string what_;
};

}  // namespace quelva
