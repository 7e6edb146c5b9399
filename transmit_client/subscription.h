#pragma once
#include "transmit_client/hook.h"
#include "transmit_client/transmit_status.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>

namespace transmit {

class Subscription;

enum class SubscriptionStatus { Pending, Created, Deleted };

// How the last subscribe attempt ended, so that callers can tell a refusal
// from a connection that never came up.
enum class SubscribeOutcome { None, Accepted, Refused, Unreachable, NotConnected };

struct SubscriptionOptions {
  QString channel;
  std::shared_ptr<const TransmitHttpClient> httpClient;
  std::function<TransmitStatus()> getStatus;
  std::shared_ptr<Hook> hooks;
  // Called after the service accepted the unsubscribe, with the
  // subscription that was left: a later one of the same channel may be in
  // the registry by then.
  std::function<void(const Subscription& deleted)> onDelete;
  // While the connection is not up, create() looks again every poll interval
  // and gives up after the wait limit, leaving the subscription pending.
  std::chrono::milliseconds pollInterval{100};
  std::chrono::milliseconds waitLimit{std::chrono::seconds(30)};
};

// The client side of one channel: asks the service for it, delivers the
// payloads that the connection routes here, asks the service to stop.
class Subscription final : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<void(const nlohmann::ordered_json& payload)>;

  explicit Subscription(SubscriptionOptions options, QObject* parent = nullptr);

  // Subscribes unless already created. Completes within the wait limit; the
  // status then says whether the service took it.
  QCoro::Task<void> create();
  // Subscribes whatever the status (used to re-send after a reconnection).
  QCoro::Task<void> forceCreate();
  // Only a created subscription sends the unsubscribe; on success the status
  // becomes deleted, the registry drops it and the stream ends.
  QCoro::Task<void> deleteSubscription();

  // Adds a handler; the returned function removes it.
  std::function<void()> onMessage(Handler handler);

  // Called by the connection: handlers first, in the order added, then the
  // message() signal. A handler's exception stops the handlers after it, the
  // signal is still emitted, and the exception is rethrown to the caller.
  void runHandler(const nlohmann::ordered_json& payload);

  [[nodiscard]] const QString& channel() const { return options_.channel; }
  [[nodiscard]] SubscriptionStatus status() const { return status_; }
  [[nodiscard]] SubscribeOutcome lastOutcome() const { return lastOutcome_; }
  [[nodiscard]] bool isStreamClosed() const { return streamClosed_; }

 signals:
  void message(const nlohmann::ordered_json& payload);
  void streamClosed();

 private:
  SubscriptionOptions options_;
  SubscriptionStatus status_ = SubscriptionStatus::Pending;
  SubscribeOutcome lastOutcome_ = SubscribeOutcome::None;
  bool streamClosed_ = false;
  std::vector<std::pair<quint64, Handler>> handlers_;
  quint64 nextHandlerId_ = 0;
};

}  // namespace transmit
