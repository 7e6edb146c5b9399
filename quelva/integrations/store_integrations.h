#pragma once
// Every integration of a store, as it travels inside the store record under
// "integrations": one optional record per integration (null: not set up) and
// three free maps that the client carries unread.
//
// Settings screens change one integration at a time: copy the store's current
// container, replace that one member (std::nullopt removes the integration) and
// send the copy whole in a store update.
#include "quelva/core/record.h"
#include "quelva/integrations/analytics_integrations.h"
#include "quelva/integrations/carrier_integrations.h"
#include "quelva/integrations/custom_fields_integration.h"
#include "quelva/integrations/dispatcher_integration.h"
#include "quelva/integrations/google_sheets_integration.h"
#include "quelva/integrations/payment_integration.h"
#include "quelva/integrations/pixel_integrations.h"
#include "quelva/integrations/security_integration.h"
#include "quelva/integrations/webhooks_integration.h"

namespace quelva {

struct StoreIntegrations {
  JsonObject metadata;
  std::optional<MetaPixelIntegration> metaPixel;
  std::optional<TiktokPixelIntegration> tiktokPixel;
  std::optional<GoogleAnalyticsIntegration> googleAnalytics;
  std::optional<GoogleTagsIntegration> googleTags;
  std::optional<AiIntegration> ai;
  std::optional<YalidineDeliveryIntegration> yalidine;
  std::optional<EcotrackDeliveryIntegration> ecotrack;
  std::optional<EcomanagerDeliveryIntegration> ecomanager;
  std::optional<ProcolisDeliveryIntegration> procolis;
  std::optional<NoestDeliveryIntegration> noest;
  std::optional<OrderdzDeliveryIntegration> orderdz;
  std::optional<ZimouExpressDeliveryIntegration> zimou;
  std::optional<ZrexpressDeliveryIntegration> zrexpress;
  std::optional<MaystroDeliveryIntegration> maystroDelivery;
  std::optional<GoogleSheetsIntegration> googleSheet;
  std::optional<WebhooksIntegration> webhooks;
  std::optional<SecurityIntegration> security;
  std::optional<CustomFieldsIntegration> customFields;
  std::optional<PaymentIntegration> payment;
  std::optional<DispatcherIntegration> dispatcher;
  // Settings of the messaging integrations, opaque to the client; masked in the
  // text form since gateway keys and bot tokens live there.
  JsonObject sms;
  JsonObject telegram;

  // An integration stored as {} reads as not set up instead of failing on the
  // record's required fields.
  QUELVA_RECORD(StoreIntegrations, QF(metadata).orDefault(), QF(metaPixel).emptyObjectAsNull(),
                QF(tiktokPixel).emptyObjectAsNull(), QF(googleAnalytics).emptyObjectAsNull(),
                QF(googleTags).emptyObjectAsNull(), QF(ai).emptyObjectAsNull(), QF(yalidine).emptyObjectAsNull(),
                QF(ecotrack).emptyObjectAsNull(), QF(ecomanager).emptyObjectAsNull(),
                QF(procolis).emptyObjectAsNull(), QF(noest).emptyObjectAsNull(), QF(orderdz).emptyObjectAsNull(),
                QF(zimou).emptyObjectAsNull(), QF(zrexpress).emptyObjectAsNull(),
                QF(maystroDelivery).emptyObjectAsNull(), QF(googleSheet).emptyObjectAsNull(),
                QF(webhooks).emptyObjectAsNull(), QF(security).emptyObjectAsNull(),
                QF(customFields).emptyObjectAsNull(), QF(payment).emptyObjectAsNull(),
                QF(dispatcher).emptyObjectAsNull(), QF(sms).orDefault().credential(),
                QF(telegram).orDefault().credential())
};

// The value under a store's "integrations": null gives the empty container.
[[nodiscard]] StoreIntegrations storeIntegrationsFromJson(const Json& value);
// The same for a store update payload, where null means "no container".
[[nodiscard]] std::optional<StoreIntegrations> storeIntegrationsFromJsonNullable(const Json& value);

// What the store record and its payloads send: the container's object without
// the integrations that are not set up (the three maps are always there); null
// for no container. Nulls inside an integration's own object stay.
// For a store field: QF(integrations).orDefault().writeWith(&storeIntegrationsToJson).
[[nodiscard]] Json storeIntegrationsToJson(const StoreIntegrations& integrations);
[[nodiscard]] Json storeIntegrationsToJson(const std::optional<StoreIntegrations>& integrations);

}  // namespace quelva
