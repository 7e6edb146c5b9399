#pragma once
// A store's shipping price table: per country and state, a rate for home,
// desk and pickup delivery.
#include "quelva/core/record.h"

namespace quelva {

QUELVA_ENUM(ShippingPriceStatus, draft, published)

// The rates of one state; an absent rate means that delivery kind is not
// offered there. Compared by value, so that two readings of the same table
// are equal.
struct ShippingStateRates {
  std::optional<Number> home;
  std::optional<Number> desk;
  std::optional<Number> pickup;

  QUELVA_RECORD(ShippingStateRates, QF(home), QF(desk), QF(pickup))
};

// Country code ("DZ") to state code ("16") to that state's rates.
using ShippingPrices = QMap<QString, QMap<QString, ShippingStateRates>>;

struct ShippingPrice {
  QString id;
  DateTime createdAt;
  DateTime updatedAt;
  JsonObject metadata;
  QString name;
  std::optional<QString> logoUrl;
  QString storeId;
  ShippingPrices prices;
  ShippingPriceStatus status = ShippingPriceStatus::draft;

  QUELVA_RECORD(ShippingPrice, QF(id), QF(createdAt), QF(updatedAt), QF(metadata).orDefault(), QF(name),
                QF(logoUrl), QF(storeId), QF(prices).orDefault(), QF(status).orDefault())
};

// Sent whole, nulls included; the screens send empty metadata.
struct ShippingPriceCreate {
  std::optional<QString> id;
  JsonObject metadata;
  QString name;
  std::optional<QString> logoUrl;
  QString storeId;
  ShippingPrices prices;
  ShippingPriceStatus status = ShippingPriceStatus::published;

  QUELVA_RECORD(ShippingPriceCreate, QF(id), QF(metadata), QF(name), QF(logoUrl), QF(storeId), QF(prices),
                QF(status))
};

// `prices` is never null, so every update sends the whole table.
struct ShippingPriceUpdate {
  std::optional<JsonObject> metadata;
  std::optional<QString> name;
  std::optional<QString> logoUrl;
  std::optional<QString> storeId;
  ShippingPrices prices;
  std::optional<ShippingPriceStatus> status;
  QStringList setToNull;

  QUELVA_RECORD(ShippingPriceUpdate, QF(metadata), QF(name), QF(logoUrl), QF(storeId), QF(prices), QF(status),
                QF(setToNull).notInJson())
};

}  // namespace quelva
