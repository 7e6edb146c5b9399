#include "quelva/orders/order.h"

#include "quelva/core/record_codec.h"

#include <cmath>

namespace quelva {

qint64 colorFromJson(const Json::Raw& value) {
  if (!value.is_number())
    throw TypeError(QStringLiteral("expected a number, got %1").arg(QString::fromLatin1(value.type_name())));
  if (value.is_number_integer()) return value.get<qint64>();
  return static_cast<qint64>(std::trunc(value.get<double>()));
}

namespace {
template <typename R>
QList<R> entriesOf(const Json& metadata, const char* key) {
  QList<R> out;
  const Json::Raw& raw = metadata.raw();
  if (!raw.is_object()) return out;
  const auto it = raw.find(key);
  if (it == raw.end() || it->is_null()) return out;
  if (!it->is_array())
    throw TypeError(QStringLiteral("metadata.%1: expected a list, got %2")
                        .arg(QString::fromLatin1(key), QString::fromLatin1(it->type_name())));
  int index = 0;
  for (const auto& entry : *it) {
    if (!entry.is_object())
      throw TypeError(QStringLiteral("metadata.%1[%2]: expected an object, got %3")
                          .arg(QString::fromLatin1(key))
                          .arg(index)
                          .arg(QString::fromLatin1(entry.type_name())));
    out.append(R::fromJson(Json(entry)));
    ++index;
  }
  return out;
}
}  // namespace

QList<OrderHistoryEvent> orderHistory(const Order& order) {
  return entriesOf<OrderHistoryEvent>(order.metadata, "history");
}

QList<CustomOrderTagHistory> customOrderTagHistories(const Order& order) {
  return entriesOf<CustomOrderTagHistory>(order.metadata, "customOrderTagHistories");
}

QList<CustomOrderTag> customOrderTags(const JsonObject& storeMetadata) {
  return entriesOf<CustomOrderTag>(storeMetadata, "customOrderTags");
}

}  // namespace quelva

namespace quelva {

QUELVA_DEFINE_RECORD(OrderItem)
QUELVA_DEFINE_RECORD(Order)
QUELVA_DEFINE_RECORD(OrderCreate)
QUELVA_DEFINE_RECORD(OrderUpdate)
QUELVA_DEFINE_RECORD(OrderHistoryEvent)
QUELVA_DEFINE_RECORD(CustomOrderTag)
QUELVA_DEFINE_RECORD(CustomOrderTagHistory)

}  // namespace quelva
