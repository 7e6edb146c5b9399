#pragma once
// Calls to the merchant's own endpoints when the store's orders change. The
// platform makes the calls; the client keeps the list.
#include "quelva/core/kept_entries.h"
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
  // In the order they were added; a webhook this program cannot read is kept
  // as it came and written back unchanged, at its place.
  KeepingList<WebhookConfig> webhooks;
  bool active = true;
  JsonObject metadata;

  QUELVA_RECORD(WebhooksIntegration, QF(webhooks).orDefault(), QF(active).orDefault(), QF(metadata).orDefault())
};

// ---- the settings screen's changes ----------------------------------------
// Each one is applied to the record as the platform holds it just before the
// write, so a webhook that another member added in between stays. The
// operations that name a webhook act on every entry with its id.

// What the merchant typed into the add or edit dialog. The texts are kept as
// typed; an empty secret means none.
struct WebhookDraft {
  QString name;
  QString url;
  QString secret;
  QList<WebhookEvent> events;  // in the order they were ticked
};

// The dialog's list after (un)ticking `event`: ticking appends it, clearing
// removes it.
[[nodiscard]] QList<WebhookEvent> withEventTicked(QList<WebhookEvent> events, WebhookEvent event, bool ticked);

// A new, active webhook without headers or metadata.
[[nodiscard]] WebhookConfig newWebhook(QString id, const WebhookDraft& draft);

struct WebhookOperation {
  enum class Kind {
    add,            // appends `webhook`
    edit,           // `draft` over the entry of `webhook.id`, its id, switch, headers and metadata kept,
                    // and its members this program does not model
    remove,         // drops the entries of `webhook.id`
    setActive,      // one webhook's switch to `active`
    setAllActive,   // the whole integration's switch to `active`
    enable,         // a new, empty and active integration
    removeAll,      // no integration at all
  };
  Kind kind = Kind::add;
  WebhookConfig webhook;
  WebhookDraft draft;
  bool active = true;
};

// The record after `operation`. An operation on a webhook of an integration
// that is gone leaves it gone; an add to it starts a new active one.
[[nodiscard]] std::optional<WebhooksIntegration> applyWebhookOperation(const std::optional<WebhooksIntegration>& current,
                                                                       const WebhookOperation& operation);

// How many of the webhooks are switched on.
[[nodiscard]] qsizetype activeWebhookCount(const WebhooksIntegration& integration);

}  // namespace quelva
