#pragma once
#include "timing/clock.h"
#include "transmit_client/hook.h"
#include "transmit_client/message_event.h"
#include "transmit_client/subscription.h"
#include "transmit_client/transmit_options.h"
#include "transmit_client/transmit_status.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace transmit {

class EventSourceIO;

// The realtime client: one event-stream connection per process, identified by
// a client id made once, reconnecting with a bounded back-off when the stream
// fails or falls silent, routing each message by its "channel" to the message
// listeners and to that channel's subscription.
class Transmit final : public QObject {
  Q_OBJECT

 public:
  using MessageListener = std::function<void(const QString& channel, const nlohmann::ordered_json& payload)>;

  // Starts connecting on the next turn of the event loop, so that listeners
  // attached right after construction see every status.
  explicit Transmit(TransmitOptions options, QObject* parent = nullptr);
  ~Transmit() override;

  [[nodiscard]] TransmitStatus status() const { return status_; }
  // True while a retry is scheduled and has not started yet.
  [[nodiscard]] bool isReconnecting() const { return isReconnecting_; }
  [[nodiscard]] const QString& uid() const { return uid_; }
  [[nodiscard]] int reconnectAttempts() const { return attempts_; }
  [[nodiscard]] const TransmitOptions& options() const { return options_; }
  [[nodiscard]] Hook& hooks() { return *hooks_; }
  [[nodiscard]] std::shared_ptr<const TransmitHttpClient> httpClient() const { return httpClient_; }

  // "connected", "disconnected" or "reconnecting": calls `callback` on every
  // change to that status; disconnect the returned connection to stop. Any
  // other text throws std::invalid_argument("Unknown event: <text>").
  QMetaObject::Connection on(const QString& event, std::function<void()> callback);

  // Listener of every routed message; the returned function removes it.
  std::function<void()> onMessage(MessageListener listener);

  // Manual reconnection: starts again from attempt 0, also after giving up.
  QCoro::Task<void> reconnect();

  // The registered subscription of the channel, or a new pending one
  // (nothing is sent).
  std::shared_ptr<Subscription> subscription(const QString& channel);
  // Drops that subscription from the registry; a newer one of the same
  // channel (a quick leave and rejoin, whose unsubscribe was answered after
  // the new subscribe) stays and keeps its messages.
  void removeSubscription(const Subscription& subscription);
  // Channels of the registry, in the order first registered.
  [[nodiscard]] std::vector<QString> channels() const;

 signals:
  // Every status change, also to the same status.
  void statusChanged(transmit::TransmitStatus status);

 private:
  QCoro::Task<void> connectToService();
  QCoro::Task<void> cleanupConnection();
  QCoro::Task<void> reRegisterSubscriptions();
  void startConnecting();
  void handleFailure();
  void changeStatus(TransmitStatus status);
  void onReaderMessage(const MessageEvent& event);
  void onReconnectTimer();
  void startHeartbeat();
  void resetHeartbeat();
  void stopHeartbeat();
  void onHeartbeatTimer();

  TransmitOptions options_;
  QString uid_;
  std::shared_ptr<Hook> hooks_;
  std::shared_ptr<TransmitHttpClient> httpClient_;
  TransmitStatus status_ = TransmitStatus::Initializing;
  bool isReconnecting_ = false;
  // A failure happened since the last opening; the next opening is a reconnection.
  bool recovering_ = false;
  int attempts_ = 0;
  std::shared_ptr<EventSourceIO> reader_;
  std::vector<QMetaObject::Connection> readerConnections_;
  std::vector<std::pair<QString, std::shared_ptr<Subscription>>> registry_;
  std::vector<std::pair<quint64, MessageListener>> listeners_;
  quint64 nextListenerId_ = 0;
  // One-shot, each; none while not running.
  timing::Timer reconnectTimer_;
  timing::Timer heartbeatTimer_;
  std::optional<timing::SteadyTime> lastData_;
};

}  // namespace transmit
