#pragma once
// A store as the API returns it, and the bodies that create and change one.
#include "quelva/categories/category.h"
#include "quelva/core/kept_entries.h"
#include "quelva/core/record.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store_configs.h"
#include "quelva/stores/store_member.h"
#include "quelva/stores/store_parts.h"

namespace quelva {

// One entry per wilaya: [desk price, home price], either of them null, or
// null for the whole entry. Numbers stay as they came (integer or real).
using ShippingRate = std::optional<QList<std::optional<Number>>>;

struct Store {
  QString id;
  DateTime createdAt;
  DateTime updatedAt;
  QString slug;
  std::optional<StoreBanner> banner;
  std::optional<StoreAction> action;
  std::optional<StoreDomain> domain;
  std::optional<StoreDecoration> decoration;
  QString name;
  std::optional<QString> iconUrl;
  std::optional<QString> logoUrl;
  std::optional<QString> ondarkLogoUrl;
  QString userId;
  QList<EmbaddedCategory> categories;
  std::optional<QList<Category>> categoriesRelation;
  std::optional<QString> title;
  std::optional<QString> description;
  QList<EmbaddedAddress> addresses;
  std::optional<EmbaddedAddress> address;
  JsonObject metadata;
  QList<EmbaddedContact> contacts;
  // Sent without the integrations that are not set up.
  StoreIntegrations integrations;
  QList<ShippingRate> defaultShippingRates;
  std::optional<DateTime> verifiedAt;
  std::optional<DateTime> blockedAt;
  std::optional<StoreConfigs> configs;
  std::optional<QString> shippingPriceId;
  std::optional<QStringList> metaPixelIds;
  // By user id; a member this program cannot read is kept as it came and
  // written back unchanged.
  KeepingMap<StoreMember> members;

  QUELVA_RECORD(Store, QF(id), QF(createdAt), QF(updatedAt), QF(slug), QF(banner), QF(action), QF(domain),
                QF(decoration), QF(name), QF(iconUrl), QF(logoUrl), QF(ondarkLogoUrl), QF(userId),
                QF(categories).orDefault(), QF(categoriesRelation), QF(title), QF(description),
                QF(addresses).orDefault(), QF(address), QF(metadata).orDefault(), QF(contacts).orDefault(),
                QF(integrations).orDefault().writeWith(&storeIntegrationsToJson),
                QF(defaultShippingRates).orDefault(), QF(verifiedAt), QF(blockedAt), QF(configs),
                QF(shippingPriceId), QF(metaPixelIds), QF(members).orDefault())
};

struct StoreCreate {
  std::optional<QString> id;
  QString name;
  QString slug;
  StoreBanner banner;
  std::optional<StoreAction> action;
  std::optional<StoreDomain> domain;
  StoreDecoration decoration;
  std::optional<QString> logoUrl;
  std::optional<QString> ondarkLogoUrl;
  QList<EmbaddedCategory> categories;
  std::optional<QString> title;
  std::optional<QString> description;
  QList<EmbaddedAddress> addresses;
  std::optional<EmbaddedAddress> address;
  JsonObject metadata;
  QList<EmbaddedContact> contacts;
  StoreIntegrations integrations;  // always the empty container for a new store
  QList<ShippingRate> defaultShippingRates;
  std::optional<QString> shippingPriceId;

  QUELVA_RECORD(StoreCreate, QF(id), QF(name), QF(slug), QF(banner), QF(action), QF(domain), QF(decoration),
                QF(logoUrl), QF(ondarkLogoUrl), QF(categories).orDefault(), QF(title), QF(description),
                QF(addresses).orDefault(), QF(address), QF(metadata).orDefault(), QF(contacts).orDefault(),
                QF(integrations).orDefault().writeWith(&storeIntegrationsToJson),
                QF(defaultShippingRates).orDefault(), QF(shippingPriceId))
};

// Null means no change; a list or map replaces the store's whole one. Keys
// named in setToNull go out as null so the server clears them.
struct StoreUpdate {
  std::optional<QString> name;
  std::optional<QString> slug;
  std::optional<StoreBanner> banner;
  std::optional<StoreAction> action;
  std::optional<StoreDomain> domain;
  std::optional<StoreDecoration> decoration;
  std::optional<QString> logoUrl;
  std::optional<QString> iconUrl;
  std::optional<QString> ondarkLogoUrl;
  std::optional<QList<EmbaddedCategory>> categories;
  std::optional<QString> title;
  std::optional<QString> description;
  std::optional<QList<EmbaddedAddress>> addresses;
  std::optional<EmbaddedAddress> address;
  std::optional<JsonObject> metadata;
  std::optional<QList<EmbaddedContact>> contacts;
  std::optional<StoreIntegrations> integrations;  // replaces the store's whole container
  std::optional<QList<ShippingRate>> defaultShippingRates;
  QStringList setToNull;
  std::optional<StoreConfigs> configs;
  std::optional<QString> shippingPriceId;

  QUELVA_RECORD(StoreUpdate, QF(name), QF(slug), QF(banner), QF(action), QF(domain), QF(decoration), QF(logoUrl),
                QF(iconUrl), QF(ondarkLogoUrl), QF(categories), QF(title), QF(description), QF(addresses),
                QF(address), QF(metadata), QF(contacts), QF(integrations).writeWith(&storeIntegrationsToJson),
                QF(defaultShippingRates), QF(setToNull).notInJson(), QF(configs), QF(shippingPriceId))
};

}  // namespace quelva
