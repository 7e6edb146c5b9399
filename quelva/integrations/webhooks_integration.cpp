#include "quelva/integrations/webhooks_integration.h"

#include "quelva/core/kept_entries_codec.h"
#include "quelva/core/record_codec.h"

#include <algorithm>

namespace quelva {

QUELVA_DEFINE_RECORD(WebhookConfig)
QUELVA_DEFINE_RECORD(WebhooksIntegration)

QList<WebhookEvent> withEventTicked(QList<WebhookEvent> events, WebhookEvent event, bool ticked) {
  if (ticked) {
    if (!events.contains(event)) events.append(event);
  } else {
    events.removeAll(event);
  }
  return events;
}

WebhookConfig newWebhook(QString id, const WebhookDraft& draft) {
  WebhookConfig webhook;
  webhook.id = std::move(id);
  webhook.name = draft.name;
  webhook.url = draft.url;
  webhook.events = draft.events;
  if (!draft.secret.isEmpty()) webhook.secret = draft.secret;
  return webhook;
}

std::optional<WebhooksIntegration> applyWebhookOperation(const std::optional<WebhooksIntegration>& current,
                                                         const WebhookOperation& operation) {
  using Kind = WebhookOperation::Kind;
  switch (operation.kind) {
    case Kind::enable: return WebhooksIntegration{};
    case Kind::removeAll: return std::nullopt;
    case Kind::add: {
      WebhooksIntegration next = current.value_or(WebhooksIntegration{});
      next.webhooks.append(operation.webhook);
      return next;
    }
    default: break;
  }
  if (!current) return std::nullopt;
  WebhooksIntegration next = *current;
  const QString& id = operation.webhook.id;
  switch (operation.kind) {
    case Kind::edit:
      for (WebhookConfig& entry : next.webhooks) {
        if (entry.id != id) continue;
        WebhookConfig edited = newWebhook(entry.id, operation.draft);
        edited.active = entry.active;
        edited.headers = entry.headers;
        edited.metadata = entry.metadata;
        edited.unknownMembers = entry.unknownMembers;
        entry = std::move(edited);
      }
      break;
    case Kind::remove:
      next.webhooks.removeIf([&id](const WebhookConfig& entry) { return entry.id == id; });
      break;
    case Kind::setActive:
      for (WebhookConfig& entry : next.webhooks)
        if (entry.id == id) entry.active = operation.active;
      break;
    case Kind::setAllActive: next.active = operation.active; break;
    default: break;
  }
  return next;
}

qsizetype activeWebhookCount(const WebhooksIntegration& integration) {
  return std::count_if(integration.webhooks.begin(), integration.webhooks.end(),
                       [](const WebhookConfig& webhook) { return webhook.active; });
}

}  // namespace quelva
