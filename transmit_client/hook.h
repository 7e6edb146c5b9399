#pragma once
#include "transmit_client/transmit_http_client.h"

#include <QString>

#include <functional>
#include <map>
#include <variant>
#include <vector>

namespace transmit {

enum class HookEvent {
  BeforeSubscribe,
  OnSubscription,
  OnSubscribeFailed,
  BeforeUnsubscribe,
  OnUnsubscription,
  OnReconnectAttempt,
  OnReconnectFailed,
};

// What a hook is fired with: the request (before*), the reply
// (OnSubscribeFailed), the channel (OnSubscription, OnUnsubscription), the
// attempt number (OnReconnectAttempt) or nothing (OnReconnectFailed).
using HookArgument = std::variant<std::monostate, TransmitRequest, TransmitResponse, QString, int>;
using HookHandler = std::function<void(const HookArgument&)>;

// The connection's hook handlers, called in registration order. A handler's
// exception is not caught here: it reaches whoever fired the hook.
class Hook {
 public:
  Hook& registerHandler(HookEvent event, HookHandler handler);

  Hook& beforeSubscribe(const TransmitRequest& request) { return fire(HookEvent::BeforeSubscribe, request); }
  Hook& onSubscription(const QString& channel) { return fire(HookEvent::OnSubscription, channel); }
  Hook& onSubscribeFailed(const TransmitResponse& response) { return fire(HookEvent::OnSubscribeFailed, response); }
  Hook& beforeUnsubscribe(const TransmitRequest& request) { return fire(HookEvent::BeforeUnsubscribe, request); }
  Hook& onUnsubscription(const QString& channel) { return fire(HookEvent::OnUnsubscription, channel); }
  Hook& onReconnectAttempt(int attempt) { return fire(HookEvent::OnReconnectAttempt, attempt); }
  Hook& onReconnectFailed() { return fire(HookEvent::OnReconnectFailed, std::monostate{}); }

 private:
  Hook& fire(HookEvent event, const HookArgument& argument);

  std::map<HookEvent, std::vector<HookHandler>> handlers_;
};

}  // namespace transmit
