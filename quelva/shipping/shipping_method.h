#pragma once
// A store's named delivery offer: a base price and, per state, the desk and
// home prices. Orders may embed the method they were placed with.
#include "quelva/core/record.h"

namespace quelva {

QUELVA_ENUM(ShippingMethodStatus, draft, published, archived)
QUELVA_ENUM(ShippingMethodPolicy, private_, public_)

// One entry per state, in the order of the system's wilaya table; each entry
// the screens write is [desk, home], either price possibly absent. A state
// without rates is a null entry.
using ShippingMethodRates = QList<std::optional<QList<std::optional<Number>>>>;

struct ShippingMethod {
  QString id;
  DateTime createdAt;
  DateTime updatedAt;
  JsonObject metadata;
  QString name;
  std::optional<QString> description;
  std::optional<QString> logoUrl;
  std::optional<QString> ondarkLogoUrl;
  Number price = 0;
  Number forks = 0;
  std::optional<QString> sourceId;
  QString storeId;
  ShippingMethodRates rates;
  ShippingMethodStatus status = ShippingMethodStatus::draft;
  ShippingMethodPolicy policy = ShippingMethodPolicy::private_;
  std::optional<DateTime> verifiedAt;

  QUELVA_RECORD(ShippingMethod, QF(id), QF(createdAt), QF(updatedAt), QF(metadata).orDefault(), QF(name),
                QF(description), QF(logoUrl), QF(ondarkLogoUrl), QF(price).orDefault(), QF(forks).orDefault(),
                QF(sourceId), QF(storeId), QF(rates).orDefault(), QF(status), QF(policy), QF(verifiedAt))
};

// Sent whole, nulls included. The screens create published methods with
// empty metadata and zero price and forks.
struct ShippingMethodCreate {
  std::optional<QString> id;
  JsonObject metadata;
  QString name;
  std::optional<QString> description;
  std::optional<QString> logoUrl;
  std::optional<QString> ondarkLogoUrl;
  Number price = 0;
  Number forks = 0;
  std::optional<QString> sourceId;
  QString storeId;
  ShippingMethodRates rates;
  ShippingMethodStatus status = ShippingMethodStatus::published;
  ShippingMethodPolicy policy = ShippingMethodPolicy::private_;
  std::optional<DateTime> verifiedAt;

  QUELVA_RECORD(ShippingMethodCreate, QF(id), QF(metadata), QF(name), QF(description), QF(logoUrl),
                QF(ondarkLogoUrl), QF(price), QF(forks), QF(sourceId), QF(storeId), QF(rates), QF(status),
                QF(policy), QF(verifiedAt))
};

// `rates` is never null, so every update sends the whole table.
struct ShippingMethodUpdate {
  std::optional<JsonObject> metadata;
  std::optional<QString> name;
  std::optional<QString> description;
  std::optional<QString> logoUrl;
  std::optional<QString> ondarkLogoUrl;
  std::optional<Number> price;
  std::optional<QString> storeId;
  ShippingMethodRates rates;
  std::optional<ShippingMethodStatus> status;
  std::optional<ShippingMethodPolicy> policy;
  QStringList setToNull;

  QUELVA_RECORD(ShippingMethodUpdate, QF(metadata), QF(name), QF(description), QF(logoUrl), QF(ondarkLogoUrl),
                QF(price), QF(storeId), QF(rates), QF(status), QF(policy), QF(setToNull).notInJson())
};

}  // namespace quelva
