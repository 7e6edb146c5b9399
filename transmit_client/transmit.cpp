/*
 * Keeps one event stream open to the service and routes its messages to listeners and per-channel
 * subscriptions. connectToService() closes the old reader, opens a new one, and on success starts
 * the heartbeat and re-sends the created subscriptions. A failed attempt, a stream error or a
 * silent stream goes to handleFailure(), which schedules the next attempt with a growing delay or
 * gives up. The coroutines and callbacks share `status_`, `reader_` and `isReconnecting_`, so
 * after an await the code first checks that the client still exists and, where it matters, that
 * its reader is still the current one.
 */
#include "transmit_client/transmit.h"

#include "transmit_client/event_source_io.h"
#include "transmit_client/transmit_log.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <coroutine>
#include <memory>
#include <stdexcept>
#include <utility>

namespace transmit {

// One of the client's pauses between a connection's steps, on the process
// clock, that ends at once when the client is deleted: the waiting coroutine
// then finds the client gone and ends, where a plain sleep would keep it, and
// its callers' frames, until the clock fires, and for ever when that clock
// goes first (a test's). (Outside the anonymous namespace: the frames of the
// client's coroutines hold it.)
class TransmitPause {
 public:
  TransmitPause(QObject& owner, timing::Duration delay) : owner_(&owner), delay_(delay) {}
  TransmitPause(TransmitPause&&) = default;  // GCC moves the awaited value
  TransmitPause& operator=(TransmitPause&&) = delete;
  // Emptying the handle turns a late call from the timer or the owner into a no-op instead of
  // resuming a frame that has moved on. A moved-from pause has no link, hence the test.
  ~TransmitPause() {
    if (link_) link_->waiting = {};
    QObject::disconnect(gone_);
  }

  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting) {
    link_->waiting = waiting;
    const auto end = [link = link_] {
      // The handle is taken out before resuming: whichever of the timer and the owner's end comes
      // first resumes the coroutine, and the other finds nothing.
      if (const auto waiting = std::exchange(link->waiting, {})) waiting.resume();
    };
    timer_ = timing::clock().singleShot(delay_, nullptr, end);
    gone_ = QObject::connect(owner_, &QObject::destroyed, end);
  }
  void await_resume() const noexcept {}

 private:
  // What the timer and the owner's end share with the pause, which may go first.
  struct Link {
    std::coroutine_handle<> waiting;
  };
  QObject* owner_;
  timing::Duration delay_;
  std::shared_ptr<Link> link_ = std::make_shared<Link>();
  timing::Timer timer_;
  QMetaObject::Connection gone_;
};

namespace {
const QString kServicePrefix = QStringLiteral("$$transmit/");
template <typename F>
void callQuietly(F&& f) {
  try {
    f();
  } catch (...) {
    // A logging hook failing must not break the connection's state machine.
  }
}
}  // namespace

const char* toString(TransmitStatus status) {
  switch (status) {
    case TransmitStatus::Initializing: return "initializing";
    case TransmitStatus::Connecting: return "connecting";
    case TransmitStatus::Connected: return "connected";
    case TransmitStatus::Disconnected: return "disconnected";
    case TransmitStatus::Reconnecting: return "reconnecting";
  }
  return "unknown";
}

Transmit::Transmit(TransmitOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)), hooks_(std::make_shared<Hook>()) {
  if (!options_.randomInt) options_.randomInt = defaultRandomInt();
  // The uid comes before the HTTP client because the factory takes it; the same uid goes into the
  // stream's URL, so requests and stream carry one identity.
  uid_ = options_.uidGenerator ? options_.uidGenerator() : QString();
  if (!options_.httpClientFactory || !options_.streamConnector)
    throw std::invalid_argument("TransmitOptions needs an httpClientFactory and a streamConnector");
  httpClient_ = options_.httpClientFactory(options_.baseUrl, uid_);
  // Wraps an option callback as a hook handler by what it can be called with: no argument, the
  // attempt number, the reply or else the channel. The type must match what the event is fired
  // with, or std::get throws std::bad_variant_access.
  auto adapt = [](auto handler) {
    return [handler](const HookArgument& argument) {
      using Fn = decltype(handler);
      if constexpr (std::is_invocable_v<Fn>) {
        handler();
      } else if constexpr (std::is_invocable_v<Fn, int>) {
        handler(std::get<int>(argument));
      } else if constexpr (std::is_invocable_v<Fn, const TransmitResponse&>) {
        handler(std::get<TransmitResponse>(argument));
      } else {
        handler(std::get<QString>(argument));
      }
    };
  };
  if (options_.onReconnectAttempt) hooks_->registerHandler(HookEvent::OnReconnectAttempt, adapt(options_.onReconnectAttempt));
  if (options_.onReconnectFailed) hooks_->registerHandler(HookEvent::OnReconnectFailed, adapt(options_.onReconnectFailed));
  if (options_.onSubscribeFailed) hooks_->registerHandler(HookEvent::OnSubscribeFailed, adapt(options_.onSubscribeFailed));
  if (options_.onSubscription) hooks_->registerHandler(HookEvent::OnSubscription, adapt(options_.onSubscription));
  if (options_.onUnsubscription) hooks_->registerHandler(HookEvent::OnUnsubscription, adapt(options_.onUnsubscription));

  // Put off to the event loop, so the creator can connect signals and add listeners before the
  // first status change. Bound to `this`, it does not run if the client is deleted first.
  QTimer::singleShot(0, this, &Transmit::startConnecting);
}

Transmit::~Transmit() {
  reconnectTimer_.cancel();
  heartbeatTimer_.cancel();
  // Cut before close(), so that nothing the reader emits can call into a client being destroyed.
  for (const auto& connection : readerConnections_) disconnect(connection);
  if (reader_) reader_->close();
}

// Only these three names are accepted; "connecting" throws as well. The callback runs on each
// emission of the wanted status, and changeStatus() emits even when the status stays the same.
QMetaObject::Connection Transmit::on(const QString& event, std::function<void()> callback) {
  TransmitStatus wanted;
  if (event == u"connected")
    wanted = TransmitStatus::Connected;
  else if (event == u"disconnected")
    wanted = TransmitStatus::Disconnected;
  else if (event == u"reconnecting")
    wanted = TransmitStatus::Reconnecting;
  else
    throw std::invalid_argument(("Unknown event: " + event).toStdString());
  return connect(this, &Transmit::statusChanged, this, [wanted, callback = std::move(callback)](TransmitStatus status) {
    if (status == wanted) callback();
  });
}

std::function<void()> Transmit::onMessage(MessageListener listener) {
  // Removal goes by id because positions shift when other listeners leave. The returned function
  // does nothing once the client is gone.
  const quint64 id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  QPointer<Transmit> self(this);
  return [self, id] {
    if (!self) return;
    auto& listeners = self->listeners_;
    listeners.erase(
        std::remove_if(listeners.begin(), listeners.end(), [id](const auto& entry) { return entry.first == id; }),
        listeners.end());
  };
}

// Gives callers of one channel the same object until it is deleted, then a fresh one. Nothing is
// sent here: the caller still has to call create().
std::shared_ptr<Subscription> Transmit::subscription(const QString& channel) {
  auto found = std::find_if(registry_.begin(), registry_.end(), [&](const auto& entry) { return entry.first == channel; });
  if (found != registry_.end()) {
    if (found->second->status() != SubscriptionStatus::Deleted) return found->second;
    registry_.erase(found);
  }
  QPointer<Transmit> self(this);
  SubscriptionOptions subscriptionOptions;
  subscriptionOptions.channel = channel;
  subscriptionOptions.httpClient = httpClient_;
  // With the client gone this reports Disconnected, so a subscription still waiting in
  // forceCreate() runs to its wait limit and ends as NotConnected.
  subscriptionOptions.getStatus = [self] { return self ? self->status_ : TransmitStatus::Disconnected; };
  subscriptionOptions.hooks = hooks_;
  subscriptionOptions.onDelete = [self](const Subscription& deleted) {
    if (self) self->removeSubscription(deleted);
  };
  subscriptionOptions.pollInterval = options_.subscribePollInterval;
  subscriptionOptions.waitLimit = options_.subscribeWaitLimit;
  auto created = std::make_shared<Subscription>(std::move(subscriptionOptions));
  registry_.emplace_back(channel, created);
  return created;
}

void Transmit::removeSubscription(const Subscription& subscription) {
  // Matched by object, not by channel name, so a newer subscription of the same channel stays.
  // Erasing may drop the last reference, which deleteSubscription() allows for by testing its
  // QPointer afterwards.
  registry_.erase(std::remove_if(registry_.begin(), registry_.end(),
                                 [&](const auto& entry) { return entry.second.get() == &subscription; }),
                  registry_.end());
}

std::vector<QString> Transmit::channels() const {
  std::vector<QString> result;
  result.reserve(registry_.size());
  for (const auto& entry : registry_) result.push_back(entry.first);
  return result;
}

void Transmit::startConnecting() {
  // Dropping the task does not stop the coroutine; it runs on by itself, so it has to notice the
  // client's deletion on its own.
  [](QCoro::Task<void> task) { (void)task; }(connectToService());
}

QCoro::Task<void> Transmit::connectToService() {
  QPointer<Transmit> self(this);
  // Cleared so that a failure of this attempt passes the guard in handleFailure().
  isReconnecting_ = false;
  changeStatus(TransmitStatus::Connecting);
  co_await cleanupConnection();
  if (!self) co_return;
  co_await TransmitPause(*this, options_.connectPause);
  if (!self) co_return;

  QUrl url(options_.baseUrl + QStringLiteral("/__transmit/events"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("uid"), uid_);
  url.setQuery(query);
  // Deleted from the event loop: the last reference may go while the reader
  // is still inside one of its own signals.
  std::shared_ptr<EventSourceIO> reader(new EventSourceIO(url, options_.streamConnector),
                                        [](EventSourceIO* r) { r->deleteLater(); });
  // The local reference keeps this reader alive across the await even when `reader_` moves on, and
  // comparing the two afterwards tells whether this attempt is still the current one.
  reader_ = reader;
  try {
    co_await reader->ready();
  } catch (const std::exception&) {
    // A reader that a newer attempt or reconnect() already replaced is no
    // failure of the connection.
    if (self && reader_ == reader) handleFailure();
    co_return;
  }
  if (!self || reader_ != reader) co_return;

  // Must come before startHeartbeat(), since resetHeartbeat() arms the timer only while Connected.
  // The attempt count is zeroed only here and in reconnect(), so the delays grow over consecutive
  // failures.
  changeStatus(TransmitStatus::Connected);
  attempts_ = 0;
  isReconnecting_ = false;
  // `recovering_` is set by handleFailure(), so neither a first connection that succeeds at once
  // nor a manual reconnect() of a working one calls onReconnected.
  if (std::exchange(recovering_, false) && options_.onReconnected) callQuietly(options_.onReconnected);

  // Listen before the subscriptions are re-sent: the service may already
  // deliver messages of channels this client subscribed before the outage.
  startHeartbeat();
  readerConnections_.push_back(connect(reader.get(), &EventSourceIO::message, this, &Transmit::onReaderMessage));
  readerConnections_.push_back(connect(reader.get(), &EventSourceIO::errorOccurred, this, [this] {
    stopHeartbeat();
    handleFailure();
  }));
  co_await reRegisterSubscriptions();
}

QCoro::Task<void> Transmit::reRegisterSubscriptions() {
  QPointer<Transmit> self(this);
  registry_.erase(std::remove_if(registry_.begin(), registry_.end(),
                                 [](const auto& entry) { return entry.second->status() == SubscriptionStatus::Deleted; }),
                  registry_.end());
  // A snapshot, because the registry may change during the awaits below; the shared pointers keep
  // its entries alive. Pending subscriptions are left out: their own create() polls for the
  // connection.
  std::vector<std::shared_ptr<Subscription>> created;
  for (const auto& entry : registry_)
    if (entry.second->status() == SubscriptionStatus::Created) created.push_back(entry.second);
  for (const auto& subscription : created) {
    try {
      co_await subscription->forceCreate();
    } catch (...) {
      // A failing beforeSubscribe hook must not stop the other channels.
    }
    if (!self) co_return;
  }
}

QCoro::Task<void> Transmit::cleanupConnection() {
  stopHeartbeat();
  for (const auto& connection : readerConnections_) disconnect(connection);
  readerConnections_.clear();
  // `reader_` is emptied before close(), because closing makes a pending ready() fail: the
  // coroutine waiting on it then sees that its reader was replaced and does not report a failure.
  if (auto reader = std::exchange(reader_, nullptr)) reader->close();
  co_await TransmitPause(*this, options_.cleanupPause);
}

void Transmit::handleFailure() {
  // One loss may be told more than once, by the reader and by the heartbeat; only the first
  // schedules a retry.
  if (isReconnecting_) return;
  isReconnecting_ = true;
  recovering_ = true;
  // A failed retry arrives here as Connecting, so each one passes through Disconnected again
  // before Reconnecting.
  if (status_ != TransmitStatus::Reconnecting) changeStatus(TransmitStatus::Disconnected);
  changeStatus(TransmitStatus::Reconnecting);
  // With a maximum of 2, the first two failures schedule attempts 1 and 2 and the third gives up.
  // The old reader stays connected during the delay, and what it still emits is delivered until
  // the next attempt cleans it up.
  if (attempts_ < options_.maxReconnectAttempts) {
    ++attempts_;
    callQuietly([&] { hooks_->onReconnectAttempt(attempts_); });
    const BackoffSettings backoff{options_.initialReconnectDelay, options_.maxReconnectDelay,
                                  options_.reconnectMultiplier, options_.reconnectJitter};
    reconnectTimer_ = timing::clock().singleShot(reconnectDelay(attempts_, backoff, options_.randomInt), this,
                                                 [this] { onReconnectTimer(); });
    return;
  }
  isReconnecting_ = false;
  reconnectTimer_.cancel();
  for (const auto& connection : readerConnections_) disconnect(connection);
  readerConnections_.clear();
  if (auto reader = std::exchange(reader_, nullptr)) reader->close();
  callQuietly([&] { hooks_->onReconnectFailed(); });
  // The status before this is normally Reconnecting, so onDisconnected runs once more, after the
  // onReconnectFailed hook. No timer is left; only reconnect() starts again.
  changeStatus(TransmitStatus::Disconnected);
}

void Transmit::onReconnectTimer() {
  // A manual reconnect() in the meantime has changed the status.
  if (status_ != TransmitStatus::Reconnecting) return;
  isReconnecting_ = false;
  startConnecting();
}

QCoro::Task<void> Transmit::reconnect() {
  QPointer<Transmit> self(this);
  // Cancelled before the pause below, during which the timer could otherwise start a second
  // attempt beside this one.
  reconnectTimer_.cancel();
  co_await cleanupConnection();
  if (!self) co_return;
  attempts_ = 0;
  isReconnecting_ = false;
  // Lets onDisconnected run for a connection that was up; from other states the status goes
  // straight to Connecting.
  if (status_ == TransmitStatus::Connected) changeStatus(TransmitStatus::Disconnected);
  co_await connectToService();
}

void Transmit::changeStatus(TransmitStatus status) {
  // Stored before the signal, so listeners that read the status see the new one. The option
  // callbacks run after the signal and only on a real transition.
  const TransmitStatus previous = std::exchange(status_, status);
  emit statusChanged(status);
  if (status == TransmitStatus::Disconnected && previous != TransmitStatus::Disconnected) {
    if (options_.onDisconnected) callQuietly(options_.onDisconnected);
  } else if (status == TransmitStatus::Reconnecting && previous != TransmitStatus::Reconnecting) {
    if (options_.onReconnecting) callQuietly(options_.onReconnecting);
  }
}

void Transmit::onReaderMessage(const MessageEvent& event) {
  // Keep-alives count too: any event proves the stream alive, so this precedes the test for data.
  lastData_ = timing::clock().steadyNow();
  resetHeartbeat();
  if (!event.data || event.data->isEmpty()) return;

  const QByteArray utf8 = event.data->toUtf8();
  // A message nested beyond any payload is dropped unbuilt: copying and
  // walking such a value recurses once per level and ends the process. Its
  // channel is known once it is read, so it is read to the deepest limit and
  // then held to its channel's.
  const int deepest = std::max(options_.maxMessageDepth, options_.deepChannel ? options_.maxDeepMessageDepth : 0);
  int reached = 0;
  const auto depthCheck = [deepest, &reached](int depth, nlohmann::ordered_json::parse_event_t,
                                              nlohmann::ordered_json&) {
    // `reached` never falls, so once it passes the limit the callback rejects everything that
    // follows. With limits of 4 and 8, a message reaching 6 is built here and later kept only for
    // a deep channel.
    reached = std::max(reached, depth);
    return reached <= deepest;
  };
  // The last argument turns exceptions off: malformed JSON comes back as a discarded value and is
  // dropped below.
  const auto decoded = nlohmann::ordered_json::parse(utf8.constBegin(), utf8.constEnd(), depthCheck, false);
  if (reached > deepest || decoded.is_discarded() || !decoded.is_object()) return;
  const auto channelIt = decoded.find("channel");
  if (channelIt == decoded.end() || channelIt->is_null()) return;
  if (!channelIt->is_string()) return;
  const QString channel = QString::fromStdString(channelIt->get<std::string>());
  if (channel.startsWith(kServicePrefix)) return;
  const bool deep = options_.deepChannel && options_.deepChannel(channel);
  if (reached > (deep ? options_.maxDeepMessageDepth : options_.maxMessageDepth)) return;
  const auto payloadIt = decoded.find("payload");
  // A message without a payload is still delivered, with null.
  const nlohmann::ordered_json payload = payloadIt == decoded.end() ? nlohmann::ordered_json() : *payloadIt;

  QPointer<Transmit> self(this);
  // A copy, so a listener may add or remove listeners while it runs; the change counts from the
  // next message.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) {
    try {
      listener(channel, payload);
    } catch (...) {
      // A listener's failure is its own; the next one still gets the message.
    }
    if (!self) return;
  }

  // Looked up only after the listeners ran, since they may have changed the registry.
  auto found = std::find_if(registry_.begin(), registry_.end(), [&](const auto& entry) { return entry.first == channel; });
  if (found == registry_.end()) return;
  if (found->second->status() == SubscriptionStatus::Deleted) {
    registry_.erase(found);
    return;
  }
  // Holds the subscription while its handlers run, even if one of them causes it to leave the
  // registry.
  const auto subscription = found->second;
  try {
    subscription->runHandler(payload);
  } catch (...) {
    // Handler errors never reach the connection.
  }
}

void Transmit::startHeartbeat() {
  // Counts the opening as data, so a stream that never sends anything times out as well.
  lastData_ = timing::clock().steadyNow();
  resetHeartbeat();
}

void Transmit::resetHeartbeat() {
  heartbeatTimer_.cancel();
  if (status_ == TransmitStatus::Connected)
    heartbeatTimer_ = timing::clock().singleShot(options_.heartbeatTimeout, this, [this] { onHeartbeatTimer(); });
}

void Transmit::stopHeartbeat() {
  heartbeatTimer_.cancel();
  lastData_.reset();
}

void Transmit::onHeartbeatTimer() {
  if (status_ != TransmitStatus::Connected) return;
  // Fired before the full silence has passed: wait a whole timeout again. Without a recorded time
  // the stream counts as silent.
  if (lastData_ && timing::clock().steadyNow() - *lastData_ < options_.heartbeatTimeout) {
    resetHeartbeat();
    return;
  }
  // Whole seconds for the log only: 1500 ms is shown as 1s.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(options_.heartbeatTimeout).count();
  qCInfo(lcTransmit).noquote()
      << QStringLiteral("Heartbeat timeout: No data received for %1s, reconnecting...").arg(seconds);
  stopHeartbeat();
  handleFailure();
}

}  // namespace transmit

#include "moc_transmit.cpp"
