#include "quelva/integrations/yalidine/yalidine_order_create_request.h"

#include "quelva/core/record_codec.h"

namespace quelva {

QUELVA_DEFINE_RECORD(YalidineOrderCreateRequest)

YalidineOrderCreateRequest YalidineOrderCreateRequest::copyWith(const YalidineRequestChanges& c) const {
  YalidineOrderCreateRequest copy = *this;
  auto keep = [](auto& member, const auto& change) {
    if (change) member = *change;
  };
  keep(copy.orderId, c.orderId);
  keep(copy.fromWilayaName, c.fromWilayaName);
  keep(copy.firstName, c.firstName);
  keep(copy.contactPhone, c.contactPhone);
  keep(copy.address, c.address);
  keep(copy.toCommuneName, c.toCommuneName);
  keep(copy.toWilayaName, c.toWilayaName);
  keep(copy.productList, c.productList);
  keep(copy.price, c.price);
  keep(copy.doInsurance, c.doInsurance);
  keep(copy.declaredValue, c.declaredValue);
  keep(copy.height, c.height);
  keep(copy.width, c.width);
  keep(copy.length, c.length);
  keep(copy.weight, c.weight);
  keep(copy.freeShipping, c.freeShipping);
  keep(copy.isStopDesk, c.isStopDesk);
  keep(copy.hasExchange, c.hasExchange);
  keep(copy.stopDeskId, c.stopDeskId);
  keep(copy.productToCollect, c.productToCollect);
  keep(copy.stateCode, c.stateCode);
  keep(copy.cityCode, c.cityCode);
  copy.familyName = QStringLiteral("unknown");
  return copy;
}

Json yalidineParcelBody(const YalidineOrderCreateRequest& r) {
  Json body = Json::object();
  body.set(QStringLiteral("order_id"), r.orderId);
  body.set(QStringLiteral("from_wilaya_name"), r.fromWilayaName);
  body.set(QStringLiteral("firstname"), r.firstName.isEmpty() ? QStringLiteral("unknown") : r.firstName);
  body.set(QStringLiteral("familyname"), QStringLiteral("unknown"));
  body.set(QStringLiteral("contact_phone"), r.contactPhone);
  body.set(QStringLiteral("address"), r.address);
  body.set(QStringLiteral("to_commune_name"), r.toCommuneName);
  body.set(QStringLiteral("to_wilaya_name"), r.toWilayaName);
  body.set(QStringLiteral("product_list"), r.productList);
  body.set(QStringLiteral("price"), r.price);
  body.set(QStringLiteral("do_insurance"), r.doInsurance);
  body.set(QStringLiteral("declared_value"), r.declaredValue);
  body.set(QStringLiteral("height"), r.height);
  body.set(QStringLiteral("width"), r.width);
  body.set(QStringLiteral("length"), r.length);
  body.set(QStringLiteral("weight"), r.weight);
  body.set(QStringLiteral("freeshipping"), r.freeShipping);
  body.set(QStringLiteral("is_stopdesk"), r.isStopDesk);
  body.set(QStringLiteral("has_exchange"), r.hasExchange);
  body.set(QStringLiteral("product_to_collect"), r.productToCollect ? Json(*r.productToCollect) : Json());
  body.set(QStringLiteral("stateCode"), r.stateCode ? Json(*r.stateCode) : Json());
  if (r.cityCode) body.set(QStringLiteral("cityCode"), *r.cityCode);
  if (r.isStopDesk && r.stopDeskId) {
    bool whole = false;
    const qint64 id = r.stopDeskId->toLongLong(&whole, 10);
    if (whole) body.set(QStringLiteral("stopdesk_id"), id);
  }
  return body;
}

YalidineApiException::YalidineApiException(QString message, std::optional<QString> order,
                                           QMap<QString, QStringList> fieldErrors)
    : message_(std::move(message)), order_(std::move(order)), fieldErrors_(std::move(fieldErrors)) {
  what_ = toString().toStdString();
}

QString YalidineApiException::toString() const {
  QString text = QStringLiteral("YalidineApiException: ") + message_;
  if (order_) text += QStringLiteral(" (order: ") + *order_ + QLatin1Char(')');
  return text;
}

}  // namespace quelva
