/*
 * Converts a dispatch strategy between JSON, the variant type and text. The three strategy
 * functions hand the work to the shared record codec, which works from the field lists declared in
 * the header. Only the weights of the weighted strategy are read by hand, through
 * dispatchWeightsFromJson, which that record names in its readWith.
 */
#include "quelva/orders/orders_dispatch_strategy.h"

#include "quelva/core/record_codec.h"

#include <cmath>

namespace quelva {

QMap<QString, qint64> dispatchWeightsFromJson(const Json::Raw& value) {
  QMap<QString, qint64> out;
  // A null counts as no weights and gives an empty map; a list or a text is refused below.
  if (value.is_null()) return out;
  if (!value.is_object())
    throw TypeError(QStringLiteral("expected an object, got %1").arg(QString::fromLatin1(value.type_name())));
  for (auto it = value.begin(); it != value.end(); ++it) {
    const QString key = QString::fromStdString(it.key());
    if (!it->is_number())
      throw TypeError(QStringLiteral("%1: expected a number, got %2").arg(key, QString::fromLatin1(it->type_name())));
    // Fractions are cut toward zero, not rounded: 2.9 gives 2 and 0.9 gives 0. Integers skip the
    // double, which could not hold those above 2^53 exactly.
    out.insert(key, it->is_number_integer() ? it->get<qint64>()
                                            : static_cast<qint64>(std::trunc(it->get<double>())));
  }
  return out;
}

}  // namespace quelva

namespace quelva {

QUELVA_DEFINE_RECORD(OrdersDispatchStrategyFirstUpdate)
QUELVA_DEFINE_RECORD(OrdersDispatchStrategyRandom)
QUELVA_DEFINE_RECORD(OrdersDispatchStrategyWeightedRandom)
QUELVA_DEFINE_RECORD(OrdersDispatchStrategyRoundRobin)
QUELVA_DEFINE_RECORD(OrdersDispatchStrategyManualOnly)
QUELVA_DEFINE_RECORD(OrdersDispatchStrategyPriority)

OrdersDispatchStrategy ordersDispatchStrategyFromJson(const Json& json) {
  return record::read<OrdersDispatchStrategy>(json, "OrdersDispatchStrategy");
}

Json ordersDispatchStrategyToJson(const OrdersDispatchStrategy& strategy) { return record::write(strategy); }

QString ordersDispatchStrategyToString(const OrdersDispatchStrategy& strategy) { return record::text(strategy); }

}  // namespace quelva
