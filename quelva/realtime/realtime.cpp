/*
 * Keeps the list of subscribed channels in step with the transmit client and hands out shared
 * event streams. Subscribing first ends an earlier subscription of the channel, then lists the new
 * one and waits for its outcome; unsubscribing waits for the service before it drops the entry.
 * The coroutines can resume after this object is destroyed, so they check a QPointer before they
 * touch members again. Event streams are held weakly, so their callers decide how long they live.
 */
#include "quelva/realtime/realtime.h"

#include "quelva/core/quelva_log.h"
#include "quelva/realtime/order_events.h"
#include "quelva/realtime/image_generation_events.h"
#include "quelva/realtime/landing_page_events.h"
#include "transmit_client/transmit.h"

#include <QDebug>
#include <QPointer>
#include <QStringList>

namespace quelva {

Realtime::Realtime(std::unique_ptr<transmit::Transmit> transmit, QObject* parent)
    : QObject(parent), transmit_(std::move(transmit)) {}

Realtime::~Realtime() {
  // This body runs before the members are destroyed, so a status that transmit_ reports during its
  // own teardown is no longer logged.
  for (const auto& connection : statusConnections_) disconnect(connection);
}

void Realtime::init() {
  // A second call would register the handlers again and log each status twice.
  if (!statusConnections_.empty()) return;
  statusConnections_.push_back(
      transmit_->on(QStringLiteral("connected"), [] { qCInfo(lcQuelva, "Connected to realtime"); }));
  statusConnections_.push_back(
      transmit_->on(QStringLiteral("disconnected"), [] { qCInfo(lcQuelva, "Disconnected from realtime"); }));
  statusConnections_.push_back(
      transmit_->on(QStringLiteral("reconnecting"), [] { qCInfo(lcQuelva, "Reconnecting to realtime"); }));
}

QCoro::Task<std::shared_ptr<transmit::Subscription>> Realtime::subscribe(QString channel) {
  QPointer<Realtime> self(this);
  const auto existing = std::find_if(subscriptions_.begin(), subscriptions_.end(),
                                     [&](const auto& entry) { return entry.first == channel; });
  if (existing != subscriptions_.end()) {
    // The old entry goes before the new one is added, which keeps one entry per channel here.
    // `existing` must not be used after this wait, since the erase invalidates it.
    co_await unsubscribe(channel);
    if (!self) co_return std::shared_ptr<transmit::Subscription>();
  }
  auto subscription = transmit_->subscription(channel);
  // Listed before the request is made, so the channel shows up, and unsubscribe can find it, while
  // the answer is pending. A refused subscription stays listed too.
  subscriptions_.emplace_back(channel, subscription);
  // From here on only locals are used, so no check of `self` is needed after the wait.
  co_await subscription->create();
  switch (subscription->status()) {
    case transmit::SubscriptionStatus::Created:
      QUELVA_CO_INFO(lcQuelva).noquote() << "Subscription created:" << channel;
      break;
    default:
      // Only an accepted channel is logged as created; a refusal or a
      // connection that stayed down is said as such.
      if (subscription->lastOutcome() == transmit::SubscribeOutcome::Refused)
        QUELVA_CO_INFO(lcQuelva).noquote() << "Subscription refused:" << channel;
      else
        QUELVA_CO_INFO(lcQuelva).noquote() << "Subscription pending (realtime not connected):" << channel;
      break;
  }
  co_return subscription;
}

QCoro::Task<void> Realtime::unsubscribe(QString channel) {
  const auto found = std::find_if(subscriptions_.begin(), subscriptions_.end(),
                                  [&](const auto& entry) { return entry.first == channel; });
  if (found == subscriptions_.end()) co_return;
  QPointer<Realtime> self(this);
  // A copy of the pointer, not the iterator: the vector may change during the wait, and the copy
  // keeps the subscription alive until the end.
  const auto subscription = found->second;
  co_await subscription->deleteSubscription();
  // Once this object is gone, so are subscriptions_ and transmit_, and there is nothing left to
  // tidy.
  if (!self) co_return;
  // Matched by subscription, not by name, so an entry added for the same channel during the wait
  // with another subscription is kept.
  subscriptions_.erase(std::remove_if(subscriptions_.begin(), subscriptions_.end(),
                                      [&](const auto& entry) { return entry.second == subscription; }),
                       subscriptions_.end());
  transmit_->removeSubscription(*subscription);
  QUELVA_CO_INFO(lcQuelva).noquote() << "Subscription deleted:" << channel;
}

QCoro::Task<void> Realtime::unsubscribeAll() {
  QPointer<Realtime> self(this);
  // The names are copied first because each unsubscribe erases from subscriptions_, which would
  // break a loop running over it.
  QStringList channels;
  for (const auto& entry : subscriptions_) channels.append(entry.first);
  for (const QString& channel : channels) {
    co_await unsubscribe(channel);
    if (!self) co_return;
  }
}

namespace {

// The stream of `key` that a caller still holds, else a new one.
template <typename Events>
std::shared_ptr<Events> sharedRealtimeEvents(std::map<QString, std::weak_ptr<Events>>& streams, Realtime& realtime,
                                             const QString& key) {
  // A new key gets an empty weak_ptr, whose lock fails just as that of an expired one does, so
  // both cases make a stream and store it in this slot. Map references stay valid when other keys
  // are inserted.
  std::weak_ptr<Events>& held = streams[key];
  if (auto shared = held.lock()) return shared;
  auto made = std::make_shared<Events>(realtime, key);
  // Only a weak reference is kept: the stream dies with its last holder, and the next call makes a
  // fresh one.
  held = made;
  return made;
}

}  // namespace

std::shared_ptr<StoreOrderEvents> Realtime::storeOrderEvents(const QString& storeId) {
  return sharedRealtimeEvents(orderEvents_, *this, storeId);
}

std::shared_ptr<UserImageGenerationEvents> Realtime::userImageGenerationEvents(const QString& userId) {
  return sharedRealtimeEvents(generationEvents_, *this, userId);
}

std::shared_ptr<StoreLandingPageEvents> Realtime::storeLandingPageEvents(const QString& storeId) {
  return sharedRealtimeEvents(landingPageEvents_, *this, storeId);
}

QString Realtime::userChannel(const QString& userId) { return QStringLiteral("users/") + userId; }
QString Realtime::userImageGenerationsChannel(const QString& userId) {
  return userChannel(userId) + QStringLiteral("/image_generations");
}
QString Realtime::storeChannel(const QString& storeId) { return QStringLiteral("stores/") + storeId; }
QString Realtime::storeOrdersChannel(const QString& storeId) { return storeChannel(storeId) + QStringLiteral("/orders"); }
QString Realtime::storeLandingPagesChannel(const QString& storeId) {
  return storeChannel(storeId) + QStringLiteral("/product_landing_pages");
}
bool Realtime::carriesTemplates(const QString& channel) {
  // An empty id leaves the bare prefix "stores/", so this test follows storeChannel if the naming
  // changes.
  const QString prefix = storeChannel(QString());
  if (!channel.startsWith(prefix)) return false;
  const QString storeId = channel.mid(prefix.size()).section(u'/', 0, 0);
  // For "stores/42/orders" the id is "42", and the name equals neither "stores/42" nor
  // "stores/42/product_landing_pages", so the answer is false. Whole names are compared, so deeper
  // paths are not matched by accident. "stores/" alone has an empty id and is turned down.
  return !storeId.isEmpty() && (channel == storeChannel(storeId) || channel == storeLandingPagesChannel(storeId));
}

}  // namespace quelva

#include "moc_realtime.cpp"
