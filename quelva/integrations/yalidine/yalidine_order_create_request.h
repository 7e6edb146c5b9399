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

  QUELVA_RECORD(YalidineOrderCreateRequest, field("order_id", &Self::orderId),
                field("from_wilaya_name", &Self::fromWilayaName), field("firstname", &Self::firstName),
                field("familyname", &Self::familyName), field("contact_phone", &Self::contactPhone), QF(address),
                field("to_commune_name", &Self::toCommuneName), field("to_wilaya_name", &Self::toWilayaName),
                field("product_list", &Self::productList), QF(price), field("do_insurance", &Self::doInsurance),
                field("declared_value", &Self::declaredValue), QF(height), QF(width), QF(length), QF(weight),
                field("freeshipping", &Self::freeShipping), field("is_stopdesk", &Self::isStopDesk),
                field("stopdesk_id", &Self::stopDeskId), field("has_exchange", &Self::hasExchange),
                field("product_to_collect", &Self::productToCollect), field("state_code", &Self::stateCode),
                field("city_code", &Self::cityCode))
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
