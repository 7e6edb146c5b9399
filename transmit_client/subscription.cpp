#include "transmit_client/subscription.h"

#include "timing/clock.h"

#include <QPointer>

namespace transmit {

Subscription::Subscription(SubscriptionOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {}

QCoro::Task<void> Subscription::create() {
  if (status_ == SubscriptionStatus::Created) co_return;
  co_await forceCreate();
}

QCoro::Task<void> Subscription::forceCreate() {
  QPointer<Subscription> self(this);
  // Bounded: a connection that has given up must not hold the caller forever.
  const timing::SteadyTime began = timing::clock().steadyNow();
  while (options_.getStatus() != TransmitStatus::Connected) {
    if (timing::clock().steadyNow() - began >= options_.waitLimit) {
      lastOutcome_ = SubscribeOutcome::NotConnected;
      co_return;
    }
    co_await timing::clock().sleep(options_.pollInterval);
    if (!self) co_return;
    if (status_ == SubscriptionStatus::Created) co_return;
  }

  TransmitRequest request = options_.httpClient->createRequest(
      QStringLiteral("/__transmit/subscribe"), {{"channel", options_.channel.toStdString()}});
  options_.hooks->beforeSubscribe(request);
  auto hooks = options_.hooks;
  bool replied = false;
  try {
    const TransmitResponse response = co_await options_.httpClient->send(std::move(request));
    if (!self) co_return;
    replied = true;
    if (!response.isSuccess()) {
      lastOutcome_ = SubscribeOutcome::Refused;
      hooks->onSubscribeFailed(response);
      co_return;
    }
    status_ = SubscriptionStatus::Created;
    lastOutcome_ = SubscribeOutcome::Accepted;
    hooks->onSubscription(options_.channel);
  } catch (...) {
    // The service unreachable (or a hook failing): the status stays as it
    // was; the next opening or create() tries again.
    if (self && !replied) lastOutcome_ = SubscribeOutcome::Unreachable;
  }
}

QCoro::Task<void> Subscription::deleteSubscription() {
  if (status_ != SubscriptionStatus::Created) co_return;
  QPointer<Subscription> self(this);
  TransmitRequest request = options_.httpClient->createRequest(
      QStringLiteral("/__transmit/unsubscribe"), {{"channel", options_.channel.toStdString()}});
  options_.hooks->beforeUnsubscribe(request);
  auto hooks = options_.hooks;
  const QString channel = options_.channel;
  try {
    const TransmitResponse response = co_await options_.httpClient->send(std::move(request));
    if (!self || !response.isSuccess()) co_return;
    status_ = SubscriptionStatus::Deleted;
    hooks->onUnsubscription(channel);
    if (options_.onDelete) options_.onDelete(*this);
    if (self && !streamClosed_) {
      streamClosed_ = true;
      emit streamClosed();
    }
  } catch (...) {
    // Unreachable or a hook failing: the subscription stays created and is
    // re-sent after the next reconnection.
  }
}

std::function<void()> Subscription::onMessage(Handler handler) {
  const quint64 id = nextHandlerId_++;
  handlers_.emplace_back(id, std::move(handler));
  QPointer<Subscription> self(this);
  return [self, id] {
    if (!self) return;
    auto& handlers = self->handlers_;
    handlers.erase(std::remove_if(handlers.begin(), handlers.end(), [id](const auto& h) { return h.first == id; }),
                   handlers.end());
  };
}

void Subscription::runHandler(const nlohmann::ordered_json& payload) {
  // A copy: handlers added or removed while this payload is delivered take
  // effect from the next one.
  const auto handlers = handlers_;
  std::exception_ptr failure;
  try {
    for (const auto& [id, handler] : handlers) handler(payload);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!streamClosed_) emit message(payload);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace transmit

#include "moc_subscription.cpp"
