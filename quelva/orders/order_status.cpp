/*
 * Maps the many spellings of a shipping type to the three values of the enum, and writes an
 * optional one back as its text or null.
 */
#include "quelva/orders/order_status.h"

#include "quelva/core/json_raw.h"

#include <QSet>

namespace quelva {

ShippingType shippingTypeFromJson(const Json::Raw& value) {
  if (value.is_null()) return ShippingType::home;
  // A value that is not text is compared by its JSON form instead of being refused: " Stop_Desk "
  // becomes "stop_desk" and gives pickup, while 5 becomes "5" and falls through to home, like any
  // unknown word.
  const QString text =
      QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump()).trimmed().toLower();
  static const QSet<QString> pickup{QStringLiteral("pickup"),       QStringLiteral("desk"),
                                    QStringLiteral("stopdesk"),     QStringLiteral("stop_desk"),
                                    QStringLiteral("relay"),        QStringLiteral("pickup-point"),
                                    QStringLiteral("pickup_point")};
  static const QSet<QString> store{QStringLiteral("store"), QStringLiteral("in_store"), QStringLiteral("instore"),
                                   QStringLiteral("branch")};
  if (pickup.contains(text)) return ShippingType::pickup;
  if (store.contains(text)) return ShippingType::store;
  return ShippingType::home;
}

Json shippingTypeNullableToJson(const std::optional<ShippingType>& value) {
  if (!value) return Json();
  return Json(enumText(*value));
}

}  // namespace quelva
