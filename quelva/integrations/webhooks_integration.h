#pragma once
// Calls to the merchant's own endpoints when the store's orders change. The
// platform makes the calls; the client keeps the list.
#include "quelva/core/record.h"

namespace quelva {

QUELVA_ENUM(WebhookEvent, orderCreated, orderUpdated, orderDeleted)

struct WebhookConfig {
  QString id;  // a random version 4 UUID when the settings add it
  QString name;
  QString url;
  QList<WebhookEvent> events;  // in the order given, repeats kept
  std::optional<QString> secret;
  bool active = true;
  QMap<QString, QString> headers;  // extra request headers, by header name
  JsonObject metadata;

  QUELVA_RECORD(WebhookConfig, QF(id), QF(name), QF(url), QF(events).orDefault(), QF(secret).credential(),
                QF(active).orDefault(), QF(headers).orDefault(), QF(metadata).orDefault())
};

struct WebhooksIntegration {
  QList<WebhookConfig> webhooks;  // in the order they were added
  bool active = true;
  JsonObject metadata;

  QUELVA_RECORD(WebhooksIntegration, QF(webhooks).orDefault(), QF(active).orDefault(), QF(metadata).orDefault())
};

}  // namespace quelva
