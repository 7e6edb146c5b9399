/*
 * Models the strategy as a variant with one struct per kind, told apart in JSON by the "type" key.
 * Each struct registers the union's name, that key and its own tag, and
 * ordersDispatchStrategyFromJson reads under the same union name. A new kind needs a struct here,
 * a place in the variant and a QUELVA_DEFINE_RECORD line in the .cpp file.
 */
#pragma once
// How a store hands new orders out among its confirmers. The platform does the
// dispatching; the client only stores and sends the chosen strategy.
#include "quelva/core/record.h"

#include <variant>

namespace quelva {

// The first alternative of the variant, so a default-constructed OrdersDispatchStrategy holds this
// one.
struct OrdersDispatchStrategyFirstUpdate {
  QString type = QStringLiteral("firstUpdate");
  // The tag is written twice, here and as the default of `type`; the two texts must stay equal, or
  // a new object would carry another tag than the one it is registered under.
  QUELVA_UNION_RECORD(OrdersDispatchStrategyFirstUpdate, "OrdersDispatchStrategy", "type", "firstUpdate",
                      QF(type).orDefault().notInValue())
};

struct OrdersDispatchStrategyRandom {
  QString type = QStringLiteral("random");
  QUELVA_UNION_RECORD(OrdersDispatchStrategyRandom, "OrdersDispatchStrategy", "type", "random",
                      QF(type).orDefault().notInValue())
};

// Weights arrive as any JSON number; the platform counts whole shares.
QMap<QString, qint64> dispatchWeightsFromJson(const Json::Raw& value);

struct OrdersDispatchStrategyWeightedRandom {
  // Whole numbers only: a weight sent as 1.5 is held as 1, and goes back out as 1. QMap keeps the
  // entries sorted by key, not in the order they arrived.
  QMap<QString, qint64> weights;
  QString type = QStringLiteral("weightedRandom");
  QUELVA_UNION_RECORD(OrdersDispatchStrategyWeightedRandom, "OrdersDispatchStrategy", "type", "weightedRandom",
                      QF(weights).orDefault().readWith(&dispatchWeightsFromJson), QF(type).orDefault().notInValue())
};

struct OrdersDispatchStrategyRoundRobin {
  std::optional<QString> lastAssignedConfirmerId;
  // A plain text and not an enum, so the type itself does not limit it to a set of known orders.
  QString sortBy = QStringLiteral("name");
  QString type = QStringLiteral("roundRobin");
  QUELVA_UNION_RECORD(OrdersDispatchStrategyRoundRobin, "OrdersDispatchStrategy", "type", "roundRobin",
                      QF(lastAssignedConfirmerId), QF(sortBy).orDefault(), QF(type).orDefault().notInValue())
};

struct OrdersDispatchStrategyManualOnly {
  QString type = QStringLiteral("manualOnly");
  QUELVA_UNION_RECORD(OrdersDispatchStrategyManualOnly, "OrdersDispatchStrategy", "type", "manualOnly",
                      QF(type).orDefault().notInValue())
};

struct OrdersDispatchStrategyPriority {
  // A list, so the order of the ids and any repeated id are kept, which a map like `weights` above
  // would lose.
  QStringList confirmerIds;
  QString type = QStringLiteral("priority");
  QUELVA_UNION_RECORD(OrdersDispatchStrategyPriority, "OrdersDispatchStrategy", "type", "priority",
                      QF(confirmerIds), QF(type).orDefault().notInValue())
};

using OrdersDispatchStrategy =
    std::variant<OrdersDispatchStrategyFirstUpdate, OrdersDispatchStrategyRandom, OrdersDispatchStrategyWeightedRandom,
                 OrdersDispatchStrategyRoundRobin, OrdersDispatchStrategyManualOnly, OrdersDispatchStrategyPriority>;

[[nodiscard]] OrdersDispatchStrategy ordersDispatchStrategyFromJson(const Json& json);
[[nodiscard]] Json ordersDispatchStrategyToJson(const OrdersDispatchStrategy& strategy);
[[nodiscard]] QString ordersDispatchStrategyToString(const OrdersDispatchStrategy& strategy);

}  // namespace quelva
