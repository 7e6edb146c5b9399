/*
 * Turns order and store metadata into typed records and supplies the record definitions for the
 * structs in order.h. orderHistory() and customOrderTagHistories() look up a key in the order's
 * packed metadata, while customOrderTags() searches the store's tree directly; all three end in
 * the same entriesOf() loop. That loop checks the shape of the list and its entries, and leaves
 * the fields to the record's fromJson().
 */
#include "quelva/orders/order.h"

#include "quelva/core/record_codec.h"

#include <cmath>

namespace quelva {

qint64 colorFromJson(const Json::Raw& value) {
  if (!value.is_number())
    throw TypeError(QStringLiteral("expected a number, got %1").arg(QString::fromLatin1(value.type_name())));
  // Integers leave here before the double step because a double is exact only up to 2^53. A real
  // such as 4278190080.9 goes on and gives 4278190080.
  if (value.is_number_integer()) return value.get<qint64>();
  return static_cast<qint64>(std::trunc(value.get<double>()));
}

namespace {
// The entries of a metadata list (null when the key is absent).
template <typename R>
QList<R> entriesOf(const Json::Raw& list, const char* key) {
  QList<R> out;
  if (list.is_null()) return out;
  if (!list.is_array())
    throw TypeError(QStringLiteral("metadata.%1: expected a list, got %2")
                        .arg(QString::fromLatin1(key), QString::fromLatin1(list.type_name())));
  int index = 0;
  for (const auto& entry : list) {
    if (!entry.is_object())
      throw TypeError(QStringLiteral("metadata.%1[%2]: expected an object, got %3")
                          .arg(QString::fromLatin1(key))
                          .arg(index)
                          .arg(QString::fromLatin1(entry.type_name())));
    // An exception from fromJson() passes through as it is, without the key and index that the
    // shape check puts in its message.
    out.append(R::fromJson(Json(entry)));
    ++index;
  }
  return out;
}

template <typename R>
QList<R> entriesOf(const PackedJsonObject& metadata, const char* key) {
  return entriesOf<R>(metadata.value(QString::fromLatin1(key)).raw(), key);
}
}  // namespace

QList<OrderHistoryEvent> orderHistory(const Order& order) {
  return entriesOf<OrderHistoryEvent>(order.metadata, "history");
}

QList<CustomOrderTagHistory> customOrderTagHistories(const Order& order) {
  return entriesOf<CustomOrderTagHistory>(order.metadata, "customOrderTagHistories");
}

QList<CustomOrderTag> customOrderTags(const JsonObject& storeMetadata) {
  // Read in place: the store's metadata is a tree already.
  static const Json::Raw absent;
  const Json::Raw& raw = storeMetadata.raw();
  // A missing key is replaced by the null value, so it takes the same early return as a stored
  // null: an empty list.
  const auto it = raw.find("customOrderTags");
  return entriesOf<CustomOrderTag>(it == raw.end() ? absent : *it, "customOrderTags");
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
