#pragma once
// A store's connections to its delivery carriers, one record per carrier, kept
// in the store's integrations. The credentials are the merchant's own, typed
// into the carrier settings; the text forms mask them, and mask the metadata
// too, since Yalidine keeps its webhook secret there.
#include "quelva/core/record.h"

namespace quelva {

// Which of the carrier's two networks serves the store.
QUELVA_ENUM(YalidineAgent, yalidine, guepex)

struct YalidineDeliveryIntegration {
  QString id;  // the account's APP ID
  QString token;
  YalidineAgent agent = YalidineAgent::yalidine;
  bool active = true;
  bool autoSend = false;
  bool forceFreeShipping = false;
  // "state": the wilaya code parcels leave from; "webhook_secret" when given.
  JsonObject metadata;

  QUELVA_RECORD(YalidineDeliveryIntegration, QF(id).credential(), QF(token).credential(), QF(agent).orDefault(),
                QF(active).orDefault(), QF(autoSend).orDefault(), QF(forceFreeShipping).orDefault(),
                QF(metadata).orDefault().credential())
};

struct EcotrackDeliveryIntegration {
  QString baseUrl;
  QString token;
  bool active = true;
  // "parcelStock" (see parcelStockFieldEnabled), "autoSync".
  JsonObject metadata;

  // Whether the send dialog shows and fills the parcel's stock field: only an
  // explicit false under "parcelStock" turns it off.
  [[nodiscard]] bool parcelStockFieldEnabled() const;

  QUELVA_RECORD(EcotrackDeliveryIntegration, QF(baseUrl), QF(token).credential(), QF(active).orDefault(),
                QF(metadata).orDefault().credential())
};

struct EcomanagerDeliveryIntegration {
  QString baseUrl;
  QString token;
  bool active = true;
  bool autoSend = true;  // on unless the merchant turned it off, unlike the other carriers
  JsonObject metadata;

  QUELVA_RECORD(EcomanagerDeliveryIntegration, QF(baseUrl), QF(token).credential(), QF(active).orDefault(),
                QF(autoSend).orDefault(), QF(metadata).orDefault().credential())
};

struct ProcolisDeliveryIntegration {
  QString key;
  QString token;
  bool active = true;
  JsonObject metadata;

  QUELVA_RECORD(ProcolisDeliveryIntegration, QF(key).credential(), QF(token).credential(), QF(active).orDefault(),
                QF(metadata).orDefault().credential())
};

struct NoestDeliveryIntegration {
  QString guid;  // the merchant's user GUID at the carrier
  QString token;
  bool active = true;
  JsonObject metadata;

  QUELVA_RECORD(NoestDeliveryIntegration, QF(guid).credential(), QF(token).credential(), QF(active).orDefault(),
                QF(metadata).orDefault().credential())
};

struct OrderdzDeliveryIntegration {
  std::optional<QString> url;
  QString token;
  bool active = true;
  bool autoSend = false;
  JsonObject metadata;

  QUELVA_RECORD(OrderdzDeliveryIntegration, QF(url), QF(token).credential(), QF(active).orDefault(),
                QF(autoSend).orDefault(), QF(metadata).orDefault().credential())
};

struct ZimouExpressDeliveryIntegration {
  QString id;  // "default" for a connection made by the settings
  QString apiKey;
  bool active = true;
  // The orders screen sends at once with default values instead of opening the dialog.
  bool silentMode = false;
  bool autoSend = false;
  JsonObject metadata;

  QUELVA_RECORD(ZimouExpressDeliveryIntegration, QF(id), QF(apiKey).credential(), QF(active).orDefault(),
                QF(silentMode).orDefault(), QF(autoSend).orDefault(), QF(metadata).orDefault().credential())
};

struct ZrexpressDeliveryIntegration {
  QString id;
  QString apiKey;
  QString tenantId;
  std::optional<QString> webhookSecret;
  bool active = true;
  bool silentMode = false;  // kept for the platform; the client does not act on it
  bool autoSend = false;
  JsonObject metadata;

  QUELVA_RECORD(ZrexpressDeliveryIntegration, QF(id), QF(apiKey).credential(), QF(tenantId).credential(),
                QF(webhookSecret).credential(), QF(active).orDefault(), QF(silentMode).orDefault(),
                QF(autoSend).orDefault(), QF(metadata).orDefault().credential())
};

struct MaystroDeliveryIntegration {
  QString token;  // sent as a bearer token
  std::optional<QString> baseUrl;
  std::optional<QString> webhookSecret;
  bool active = true;
  bool autoSend = false;
  JsonObject metadata;

  QUELVA_RECORD(MaystroDeliveryIntegration, QF(token).credential(), QF(baseUrl), QF(webhookSecret).credential(),
                QF(active).orDefault(), QF(autoSend).orDefault(), QF(metadata).orDefault().credential())
};

}  // namespace quelva
