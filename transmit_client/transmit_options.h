#pragma once
#include "transmit_client/stream_connection.h"
#include "transmit_client/transmit_backoff.h"
#include "transmit_client/transmit_http_client.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace transmit {

using namespace std::chrono_literals;

// How the realtime client is built. The durations are the production values;
// every wait and every reading of the time goes through the process clock
// (timing/clock.h), which tests replace by a test clock.
struct TransmitOptions {
  // Scheme and host of the realtime service, without a path.
  QString baseUrl;
  std::function<QString()> uidGenerator;
  // The network, both required: the subscribe and unsubscribe requests go
  // through the factory's client, the event stream through the connector.
  std::function<std::shared_ptr<TransmitHttpClient>(const QString& baseUrl, const QString& uid)> httpClientFactory;
  StreamConnector streamConnector;

  int maxReconnectAttempts = 20;
  std::chrono::milliseconds initialReconnectDelay = 1s;
  std::chrono::milliseconds maxReconnectDelay = 10s;
  double reconnectMultiplier = 2.0;
  double reconnectJitter = 0.1;
  // A connection that delivers no line at all for this long is dead.
  std::chrono::milliseconds heartbeatTimeout = 30s;

  // Pause after tearing a connection down, and before opening the next one.
  std::chrono::milliseconds cleanupPause = 50ms;
  std::chrono::milliseconds connectPause = 100ms;
  // How often a waiting subscribe looks at the status, and how long it waits.
  std::chrono::milliseconds subscribePollInterval = 100ms;
  std::chrono::milliseconds subscribeWaitLimit = 30s;

  RandomInt randomInt;  // empty: defaultRandomInt()

  // How deep a message's arrays and objects may nest; a deeper one is dropped
  // unbuilt. The channels `deepChannel` names (whose payloads carry documents
  // nested deeper than records) take `maxDeepMessageDepth` instead.
  int maxMessageDepth = 256;
  int maxDeepMessageDepth = 256;
  std::function<bool(const QString& channel)> deepChannel;

  // Hooks, registered at construction.
  std::function<void(int attempt)> onReconnectAttempt;
  std::function<void()> onReconnectFailed;
  std::function<void(const TransmitResponse& response)> onSubscribeFailed;
  std::function<void(const QString& channel)> onSubscription;
  std::function<void(const QString& channel)> onUnsubscription;

  // Status callbacks. onReconnected runs on the first opening after one or
  // more failed attempts.
  std::function<void()> onReconnecting;
  std::function<void()> onDisconnected;
  std::function<void()> onReconnected;
};

}  // namespace transmit
